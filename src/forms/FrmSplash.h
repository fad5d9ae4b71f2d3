#pragma once

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QTimer;

namespace vantrel::forms {

// The window of every start: title, version, maker and copyright beside the
// logo, until the timer runs out, a key is pressed or the frame is clicked;
// then it hands over to the main window and is gone for good.
class FrmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidthTwips = 7380;
    static constexpr int kClientHeightTwips = 4245;
    static constexpr int kTimerIntervalMs = 3000;

    inline static const QString kPlatformText = QStringLiteral("Platform");
    inline static const QString kWarningText = QStringLiteral(" Warning: Do not duplicate");

    // showMain shows the main window, loading it first when it is not loaded.
    explicit FrmSplash(std::function<void()> showMain, int timerIntervalMs = kTimerIntervalMs);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Order { ShowMainFirst, UnloadFirst };

    void load();
    void placeControls();
    void handOver(Order order);
    void unload();
    bool onFrameOwnArea(QPoint framePos) const;

    std::function<void()> m_showMain;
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
