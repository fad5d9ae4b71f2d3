#include "MyModule.h"

#include "AppInfo.h"
#include "platform/Platform.h"

namespace vantrel::forms::MyModule {

void ConfirmExit(short& cancel, platform::Platform& platform, QWidget* owner,
                 const std::function<bool()>& saveWork) {
    const platform::Answer answer =
        platform.messageBox(owner, kExitQuestion, kApplicationTitle, platform::Buttons::YesNo,
                            platform::Icon::Exclamation, platform::Answer::Yes);
    if (answer == platform::Answer::Yes && (!saveWork || saveWork()))
        platform.quit();
    else
        cancel = 1;
}

void ShowHelpContents(platform::Platform& platform, QWidget* owner, const QString& helpFile) {
    platform.showHelpContents(owner, helpFile);
}

} // namespace vantrel::forms::MyModule
