#pragma once

#include <QWidget>

class QTextBrowser;

namespace vantrel::platform {

// The application's help engine: a window that shows a help file, an HTML
// document, from its top, which is its contents page.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Vantrel Help";

    explicit HelpWindow(QWidget* owner = nullptr);

    // Shows the file at its contents; a file that cannot be read is reported in the window.
    void showContents(const QString& helpFilePath);

    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

} // namespace vantrel::platform
