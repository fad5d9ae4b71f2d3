#include "MyModule.h"

#include "platform/Platform.h"

namespace vantrel::forms::MyModule {

bool ConfirmExit(platform::Platform& platform, QWidget* owner,
                 const std::function<bool()>& saveWork) {
    const bool yes =
        platform.askYesNo(owner, kExitQuestion, platform::Icon::Exclamation, platform::Answer::Yes);
    if (!yes || (saveWork && !saveWork()))
        return false;
    platform.quit();
    return true;
}

void ShowHelpContents(platform::Platform& platform, QWidget* owner, const QString& helpFile) {
    platform.showHelpContents(owner, helpFile);
}

} // namespace vantrel::forms::MyModule
