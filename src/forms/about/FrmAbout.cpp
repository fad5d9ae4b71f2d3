#include "FrmAbout.h"

#include "SysInfo.h"
#include "forms/shared/AppIcon.h"
#include "forms/shared/AppInfo.h"
#include "forms/shared/LegacyFont.h"
#include "forms/shared/Place.h"
#include "forms/shared/Translations.h"
#include "forms/shared/Twips.h"
#include "forms/shared/VersionInfo.h"
#include "platform/Platform.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vantrel::forms {

namespace {

QLabel* label(QWidget* parent, const char* name, QRect twipsPlace) {
    auto* widget = place(new QLabel, name, parent, twipsPlace);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
    return widget;
}

// A line drawn from (x1, y) to (x2, y) in twips, width pixels thick.
QWidget* line(QWidget* parent, const char* name, int x1, int x2, int y, int width, QColor colour) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    const int left = twips::toPixels(x1);
    // Both end pixels belong to the line, hence the 1 added: at 15 twips per pixel, 90 to 5654
    // becomes pixels 6 to 377, a width of 372.
    widget->setGeometry(left, twips::toPixels(y), twips::toPixels(x2) - left + 1, width);
    // A plain child widget paints no background of its own, so without this the line would not
    // show.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    return widget;
}

} // namespace

FrmAbout::FrmAbout(platform::Platform& platform, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_platform(platform) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowIcon(applicationIcon());
    setFont(legacyFont());
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    // The stored position counts from a screen's top-left corner; adding the origin of the owner's
    // screen opens the box on the same monitor as its owner.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QPoint screenOrigin = screen ? screen->geometry().topLeft() : QPoint();
    const QSize client = twips::toPixels(QSize(kClientWidthTwips, kClientHeightTwips));
    setFixedSize(client);
    // This places the inner area, so the title bar and frame lie outside the stored position and
    // size.
    setGeometry(
        QRect(screenOrigin + twips::toPixels(QPoint(kClientLeftTwips, kClientTopTwips)), client));

    placeControls();
    load();
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdSysInfo, &QPushButton::clicked, this, &FrmAbout::StartSysInfo);
}

void FrmAbout::placeControls() {
    picIcon = place(new QLabel, "picIcon", this, {240, 240, 480, 480});
    picIcon->setPixmap(applicationIcon().pixmap(32, 32));
    picIcon->adjustSize(); // sized to its picture

    lblTitle = label(this, "lblTitle", {1050, 240, 3885, 480});
    lblTitle->setFont(legacyFont(9.75, true));
    lblVersion = label(this, "lblVersion", {1050, 780, 3885, 225});
    lblVersion->setFont(legacyFont(9.75, false));
    lblDescription = label(this, "lblDescription", {1050, 1125, 4005, 1290});
    lblDescription->setWordWrap(true);

    // Grey above white, one pixel apart: an etched separator.
    Line1_1 = line(this, "Line1_1", 90, 5654, 2445, 1, QColor(0x80, 0x80, 0x80));
    // The tops 2445 and 2460 become pixels 163 and 164, so the white line, two pixels thick,
    // starts directly under the grey one.
    Line1_0 = line(this, "Line1_0", 105, 5654, 2460, 2, Qt::white);

    lblDisclaimer = label(this, "lblDisclaimer", {255, 2625, 3150, 345});

    cmdOK = place(new QPushButton(tr("OK")), "cmdOK", this, {4245, 2625, 1260, 345});
    cmdOK->setDefault(true);
    cmdSysInfo =
        place(new QPushButton(tr("&System Info...")), "cmdSysInfo", this, {4260, 3075, 1245, 345});
    setTabOrder(cmdOK, cmdSysInfo);
    cmdOK->setFocus();
}

QString FrmAbout::description() {
    // The adjacent literals join into one source text, which is also the key for its translation:
    // after any change to the wording, an existing translation no longer matches.
    return tr("A progam for the calculation of job risk for upper extremity"
              " work related musculoskeletal disorders, based on"
              " the Strain Index equation."
              " (Moore JS, Garg A. Am Ind Hyg Assoc J, May 1995)");
}

void FrmAbout::load() {
    const QString text = description();
    setWindowTitle(tr("About %1").arg(kApplicationTitle));
    lblVersion->setText(versionText());
    lblTitle->setText(kApplicationTitle);
    lblDescription->setText(text);
    lblDisclaimer->setText(tr("Copyright: %1").arg(kLegalCopyright));
}

// Reuses a visible box of the same owner, so that repeated calls bring one box to the front;
// without an owner there is nothing to search, and each call creates another.
FrmAbout* FrmAbout::showModeless(platform::Platform& platform, QWidget* owner) {
    FrmAbout* box = nullptr;
    if (owner) {
        // A box closed a moment ago is still waiting for its deletion.
        for (FrmAbout* open : owner->findChildren<FrmAbout*>(QString(), Qt::FindDirectChildrenOnly))
            if (open->isVisible())
                box = open;
    }
    if (!box)
        box = new FrmAbout(platform, owner);
    box->show();
    box->raise();
    box->activateWindow();
    return box;
}

namespace {

// Windows' own tool in its system folder, for a system whose registry names none.
QString systemFolderTool() {
#ifdef Q_OS_WIN
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // The call returns 0 on failure and the size it needs when the buffer is too small, so only a
    // length between the two means that the folder was filled in.
    if (length > 0 && length < MAX_PATH)
        return QDir(QDir::fromNativeSeparators(QString::fromWCharArray(folder, int(length))))
            .filePath(QStringLiteral("msinfo32.exe"));
#endif
    return {};
}

} // namespace

void FrmAbout::StartSysInfo() {
    using platform::RegistryRoot;
    QString path;
    try {
        // A lookup that returns false passes the search on to the next source, while a
        // RegistryValueError ends it with the message. The first value is taken as the program's
        // whole path.
        if (!GetKeyValue(m_platform, RegistryRoot::LocalMachine, kSysInfoKey1, kSysInfoValue1,
                         path)) {
            if (!GetKeyValue(m_platform, RegistryRoot::LocalMachine, kSysInfoKey2, kSysInfoValue2,
                             path)) {
                const QString tool = systemFolderTool();
                if (tool.isEmpty() || !m_platform.fileExists(tool) ||
                    !m_platform.startProgram(tool))
                    sysInfoUnavailable();
                return;
            }
            const QString program = path + QDir::separator() + kSysInfoFileName;
            if (!m_platform.fileExists(program)) {
                sysInfoUnavailable();
                return;
            }
            // Handed on through the same variable, so that a path built from a relative folder is
            // still refused by the absolute path test below.
            path = program;
        }
    } catch (const RegistryValueError&) {
        sysInfoUnavailable();
        return;
    }
    // Only the very file the value names: a name without a folder would be
    // looked for along the search path, and could start anything there.
    if (!QDir::isAbsolutePath(path) || !m_platform.fileExists(path)) {
        sysInfoUnavailable();
        return;
    }
    // The whole text is the program's path: no shell, no arguments.
    if (!m_platform.startProgram(path))
        sysInfoUnavailable();
}

void FrmAbout::sysInfoUnavailable() {
    m_platform.inform(this, translated("vantrel::forms::FrmAbout", kUnavailableMessage));
}

} // namespace vantrel::forms
