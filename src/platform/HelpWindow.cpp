#include "HelpWindow.h"

#include <QFileInfo>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace vantrel::platform {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), m_browser(new QTextBrowser) {
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(kTitle));
    if (owner)
        setWindowIcon(owner->windowIcon());
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 560);
}

void HelpWindow::showContents(const QString& helpFilePath) {
    const QFileInfo file(helpFilePath);
    if (file.isFile() && file.isReadable()) {
        // The .hlp name says nothing of the format, so the resource type is given.
        m_browser->setSource(QUrl::fromLocalFile(file.absoluteFilePath()),
                             QTextDocument::HtmlResource);
    } else {
        m_browser->setSource(QUrl());
        m_browser->setHtml(tr("<h3>Help is not available</h3>"
                              "<p>The help file could not be opened:</p><p><tt>%1</tt></p>")
                               .arg(helpFilePath.toHtmlEscaped()));
    }
    m_browser->verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
}

} // namespace vantrel::platform
