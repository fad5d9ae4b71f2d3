#include "MyModule.h"

#include "forms/shared/Translations.h"
#include "platform/Platform.h"

namespace vantrel::forms::MyModule {

bool ConfirmExit(platform::Platform& platform, QWidget* owner,
                 const std::function<bool()>& saveWork) {
    const bool yes = platform.askYesNo(owner, translated("MyModule", kExitQuestion),
                                       platform::Icon::Exclamation, platform::Answer::Yes);
    if (!yes || (saveWork && !saveWork()))
        return false;
    platform.quit();
    return true;
}

void ShowHelpContents(platform::Platform& platform, QWidget* owner, const QString& helpFile) {
    // The help in the language of the windows, when it ships in that language.
    platform.showHelpContents(owner, translatedFile(helpFile));
}

} // namespace vantrel::forms::MyModule
