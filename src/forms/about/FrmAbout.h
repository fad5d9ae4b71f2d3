#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

// The About box: title, version, description and copyright, and the button
// that starts the system-information tool. Modeless; one at a time.
class FrmAbout : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientLeftTwips = 2340;
    static constexpr int kClientTopTwips = 1935;
    static constexpr int kClientWidthTwips = 5730;
    static constexpr int kClientHeightTwips = 3555;

    inline static const QString kUnavailableMessage = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::FrmAbout", "System Information Is Unavailable At This Time"));
    inline static const QString kSysInfoKey1 =
        QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    inline static const QString kSysInfoValue1 = QStringLiteral("PATH");
    inline static const QString kSysInfoKey2 =
        QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
    inline static const QString kSysInfoValue2 = QStringLiteral("MSINFO");
    // The tool's file in the directory of the second location.
#ifdef Q_OS_WIN
    inline static const QString kSysInfoFileName = QStringLiteral("MSINFO32.EXE");
#else
    inline static const QString kSysInfoFileName = QStringLiteral("hardinfo");
#endif

    FrmAbout(platform::Platform& platform, QWidget* owner);

    // Help > About: the open box of owner comes to the front, else a new one opens.
    static FrmAbout* showModeless(platform::Platform& platform, QWidget* owner);

    static QString description();

    // Finds the system-information tool through the registry and starts it,
    // or says that it is unavailable. The box stays open either way.
    void StartSysInfo();

private:
    void placeControls();
    void load();
    void sysInfoUnavailable();

    platform::Platform& m_platform;
    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QWidget* Line1_1;
    QWidget* Line1_0;
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};

} // namespace vantrel::forms
