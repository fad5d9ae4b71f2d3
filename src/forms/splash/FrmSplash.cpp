#include "FrmSplash.h"

#include "forms/shared/AppIcon.h"
#include "forms/shared/AppInfo.h"
#include "forms/shared/Place.h"
#include "forms/shared/Translations.h"
#include "forms/shared/Twips.h"
#include "forms/shared/VersionInfo.h"
#include "forms/shared/WindowPlacement.h"
#include "platform/WindowTitle.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace vantrel::forms {

namespace {

QFont arialFont(qreal pointSize, bool bold) {
    QFont font;
    // Liberation Sans has Arial's metrics where Arial itself is not installed.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QLabel* label(QWidget* frame, const char* name, QRect twipsPlace, const QFont& font,
              const QString& text = {}) {
    auto* widget = place(new QLabel(text), name, frame, twipsPlace);
    widget->setFont(font);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return widget;
}

// An auto-sized label takes the size of its text; a right-aligned one keeps
// its right edge, so the version stays lined up under the platform.
void autoSize(QLabel* widget) {
    const QRect stored = widget->geometry();
    widget->adjustSize();
    if (widget->alignment() & Qt::AlignRight)
        widget->move(stored.right() + 1 - widget->width(), stored.top());
}

} // namespace

FrmSplash::FrmSplash(std::function<QWidget*()> showMain, int timerIntervalMs)
    // A splash screen to the window manager: no title bar, no task-bar
    // button and no place among the windows a task switcher lists.
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_showMain(std::move(showMain)),
      Timer1(new QTimer(this)), Frame1(new QFrame(this)) {
    setObjectName(QStringLiteral("frmSplash"));
    // No caption of its own.
    setWindowTitle(QString());
    setWindowIcon(applicationIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    // With a key or a click the splash goes before the main window is up;
    // its closing must never count as the last window closing.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(twips::toPixels(QSize(kClientWidthTwips, kClientHeightTwips)));
    placeControls();
    load();

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(timerIntervalMs);
    // A coarse timer may end the 3 seconds up to 150 ms early.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &FrmSplash::handOver);
    Timer1->start();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.topLeft() + centredTopLeft(area.size(), size()).toPoint());
    }
}

void FrmSplash::placeControls() {
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame1->setGeometry(twips::toPixels(150, 60, 7080, 4050));

    imgLogo = label(Frame1, "imgLogo", {360, 795, 1455, 1305}, font());
    imgLogo->setPixmap(applicationIcon().pixmap(32, 32));
    imgLogo->setScaledContents(true);

    lblCompanyProduct =
        label(Frame1, "lblCompanyProduct", {1920, 720, 4560, 435}, arialFont(18, true));
    lblProductName =
        label(Frame1, "lblProductName", {1920, 1140, 4485, 765}, arialFont(32.25, true));
    lblPlatform = label(Frame1, "lblPlatform", {5580, 2340, 1275, 360}, arialFont(15.75, true),
                        translated("vantrel::forms::FrmSplash", kPlatformText));
    lblVersion = label(Frame1, "lblVersion", {5970, 2700, 885, 285}, arialFont(12, true));
    lblCopyright = label(Frame1, "lblCopyright", {4560, 3360, 2415, 255}, arialFont(8.25, false),
                         kLegalCopyright);
    lblWarning = label(Frame1, "lblWarning", {480, 3660, 5415, 195}, arialFont(8.25, false),
                       translated("vantrel::forms::FrmSplash", kWarningText));
    lblPlatform->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);

    for (QWidget* child : findChildren<QWidget*>()) {
        child->setFocusPolicy(Qt::NoFocus);
        // Key preview: the window sees every key first, whichever control has it.
        child->installEventFilter(this);
    }
}

void FrmSplash::load() {
    lblCompanyProduct->setText(kCompanyName);
    lblVersion->setText(versionText());
    lblProductName->setText(kApplicationTitle);
    for (QLabel* text : {lblCompanyProduct, lblProductName, lblPlatform, lblVersion})
        autoSize(text);
}

void FrmSplash::handOver() {
    // Only the first trigger counts; the splash answers nothing after it.
    if (m_handedOver)
        return;
    m_handedOver = true;
    Timer1->stop();
    const QPointer<FrmSplash> self(this);
    // The window may be deleted while the main window loads; keep what is needed.
    const std::function<QWidget*()> showMain = m_showMain;
    QWidget* main = showMain();
    if (self)
        leaveOnceShown(main);
}

void FrmSplash::leaveOnceShown(QWidget* main) {
    QWindow* window = main && main->isVisible() ? main->windowHandle() : nullptr;
    if (!window || window->isExposed()) {
        unload();
        return;
    }
    m_awaited = window;
    window->installEventFilter(this);
    // A window manager that never maps the window must not keep the splash up.
    QTimer::singleShot(kLongestWaitMs, this, &FrmSplash::unload);
}

void FrmSplash::unload() {
    if (m_awaited)
        m_awaited->removeEventFilter(this);
    m_awaited.clear();
    m_unloading = true;
    close();
}

void FrmSplash::closeEvent(QCloseEvent* event) {
    // Only a hand-over unloads the splash; it has no close box to close it otherwise.
    if (m_unloading)
        event->accept();
    else
        event->ignore();
}

void FrmSplash::showEvent(QShowEvent* event) {
    // The native window exists by now and is not yet mapped.
    platform::clearWindowTitle(*this);
    QWidget::showEvent(event);
}

void FrmSplash::keyPressEvent(QKeyEvent* event) {
    // Keys without a character (arrows, function keys, Shift alone) do nothing.
    if (event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    handOver();
}

bool FrmSplash::onFrameOwnArea(QPoint framePos) const {
    return Frame1->rect().contains(framePos) && !Frame1->childAt(framePos);
}

bool FrmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_awaited) {
        // Gone once the main window has drawn itself on the screen.
        if (event->type() == QEvent::Expose && m_awaited->isExposed())
            QTimer::singleShot(0, this, &FrmSplash::unload);
        return false;
    }
    if (m_handedOver)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().isEmpty())
            break;
        handOver();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        if (watched != Frame1)
            break;
        // Clicks on the logo and the labels reach the frame too; they do not count.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool own =
            mouse->button() == Qt::LeftButton && onFrameOwnArea(mouse->position().toPoint());
        if (event->type() == QEvent::MouseButtonPress) {
            m_framePressed = own;
        } else if (std::exchange(m_framePressed, false) && own) {
            handOver();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vantrel::forms
