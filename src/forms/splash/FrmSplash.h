#pragma once

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <functional>

class QFrame;
class QLabel;
class QTimer;

namespace vantrel::forms {

// The window of every start: title, version, maker and copyright beside the
// logo, until the timer runs out, a key is pressed or the frame is clicked;
// then it hands over to the main window and is gone for good.
//
// Whatever the trigger, the splash stops answering at once and shows the main
// window, but leaves the screen only once the main window is on it: a window
// manager maps a window a moment after it is shown, and the analyst should
// never look at an empty screen in between.
class FrmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidthTwips = 7380;
    static constexpr int kClientHeightTwips = 4245;
    static constexpr int kTimerIntervalMs = 3000;

    inline static const QString kPlatformText =
        QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::FrmSplash", "Platform"));
    inline static const QString kWarningText = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::FrmSplash", " Warning: Do not duplicate"));

    // The longest the splash waits for the main window to reach the screen.
    static constexpr int kLongestWaitMs = 3000;

    // showMain shows the main window, loading it first when it is not loaded,
    // and returns it.
    explicit FrmSplash(std::function<QWidget*()> showMain, int timerIntervalMs = kTimerIntervalMs);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void placeControls();
    void handOver();
    void leaveOnceShown(QWidget* main);
    void unload();
    bool onFrameOwnArea(QPoint framePos) const;

    std::function<QWidget*()> m_showMain;
    QPointer<QWindow> m_awaited;
    QTimer* Timer1;
    QFrame* Frame1;
    QLabel* imgLogo;
    QLabel* lblCompanyProduct;
    QLabel* lblProductName;
    QLabel* lblPlatform;
    QLabel* lblVersion;
    QLabel* lblCopyright;
    QLabel* lblWarning;
    bool m_handedOver = false;
    bool m_unloading = false;
    bool m_framePressed = false;
};

} // namespace vantrel::forms
