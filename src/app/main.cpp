#include "forms/AppIcon.h"
#include "forms/AppInfo.h"
#include "forms/FrmStrain.h"
#include "platform/QtPlatform.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(vantrel::forms::kApplicationTitle);
    QApplication::setApplicationVersion(vantrel::forms::kApplicationVersion);
    QApplication::setWindowIcon(vantrel::forms::applicationIcon());

    vantrel::platform::QtPlatform platform;
    vantrel::forms::FrmStrain window(platform);
    window.show();
    return QApplication::exec();
}
