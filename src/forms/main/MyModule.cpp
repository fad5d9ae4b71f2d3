#include "MyModule.h"

#include "forms/shared/Translations.h"
#include "platform/Platform.h"

namespace vantrel::forms::MyModule {

bool ConfirmExit(platform::Platform& platform, QWidget* owner,
                 const std::function<bool()>& saveWork, const std::optional<UnsavedJob>& job) {
    if (job) {
        const platform::Answer answer = platform.askYesNoCancel(
            owner, translated("vantrel::forms::MyModule", kExitWithUnsavedJob).arg(job->name),
            platform::Icon::Exclamation, platform::Answer::Yes);
        // Cancel, Escape or the close box: nothing is saved and the window stays.
        if (answer != platform::Answer::Yes && answer != platform::Answer::No)
            return false;
        if (answer == platform::Answer::Yes && !job->save())
            return false;
    } else if (!platform.askYesNo(owner, translated("vantrel::forms::MyModule", kExitQuestion),
                                  platform::Icon::Exclamation, platform::Answer::Yes)) {
        return false;
    }
    if (saveWork && !saveWork())
        return false;
    platform.quit();
    return true;
}

void ShowHelpContents(platform::Platform& platform, QWidget* owner, const QString& helpFile) {
    // The help in the language of the windows, when it ships in that language.
    platform.showHelpContents(owner, translatedFile(helpFile));
}

} // namespace vantrel::forms::MyModule
