#include "forms/AppIcon.h"
#include "forms/AppInfo.h"
#include "forms/FrmSplash.h"
#include "forms/FrmStrain.h"
#include "forms/StartUp.h"
#include "forms/VersionInfo.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QPointer>

#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(vantrel::forms::kApplicationTitle);
    QApplication::setApplicationVersion(vantrel::forms::kApplicationVersion);
    QApplication::setWindowIcon(vantrel::forms::applicationIcon());

    vantrel::platform::QtPlatform platform;
    // The splash loads and shows the main window, which lives until the run ends.
    std::unique_ptr<vantrel::forms::FrmStrain> window;
    QPointer<vantrel::forms::FrmSplash> splash = new vantrel::forms::FrmSplash([&] {
        vantrel::forms::showStrainWindow(window, platform, QCoreApplication::applicationDirPath());
    });
    splash->show();
    splash->activateWindow();
    const int result = QApplication::exec();
    delete splash;
    return result;
}
