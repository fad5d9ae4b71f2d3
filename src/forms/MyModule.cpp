/*
 * Asks before quitting and opens the help file, both through the platform object.
 */
#include "MyModule.h"

#include "platform/Platform.h"

#include <QDir>

namespace vantrel::forms::MyModule {

bool ConfirmExit(platform::Platform& platform, QWidget* owner,
                 const std::function<bool()>& saveWork) {
    const bool yes =
        platform.askYesNo(owner, kExitQuestion, platform::Icon::Exclamation, platform::Answer::Yes);
    // Work is saved only after a yes. An empty saveWork counts as success; one that returns false
    // keeps the program running.
    if (!yes || (saveWork && !saveWork()))
        return false;
    platform.quit();
    return true;
}

QString helpFilePath(const QString& applicationDir) {
    return QDir(applicationDir).filePath(kHelpFileName);
}

void ShowHelpContents(platform::Platform& platform, QWidget* owner, const QString& applicationDir) {
    platform.showHelpContents(owner, helpFilePath(applicationDir));
}

} // namespace vantrel::forms::MyModule
