#pragma once

#include <QWidget>

class QTextBrowser;

namespace vantrel::platform {

// The application's help engine: a window that shows a help file, an HTML
// document, from its top, which is its contents page.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitle = QT_TR_NOOP("Vantrel Help");

    explicit HelpWindow(QWidget* owner = nullptr);

    // Shows the file at its contents; a file that cannot be read is reported in the window.
    // The first showing places it beside its owner.
    void showContents(const QString& helpFilePath);

    // Where a window of the given outer size goes on the screen's free area:
    // beside the owner's outer rectangle on the right, else on the left,
    // else centred on the owner; within the free area as far as it fits.
    static QRect besideOwner(const QRect& ownerFrame, const QSize& frameSize,
                             const QRect& available);

    QTextBrowser* browser() const { return m_browser; }

protected:
    // Escape closes the window, as it closes the browser.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeBesideOwner();

    QTextBrowser* m_browser;
    bool m_placed = false;
};

} // namespace vantrel::platform
