/*
 * Shows an HTML help file in a window of its own, beside the window that asked for it.
 * showContents() loads the file, or a notice in its place, and on the first call has
 * placeBesideOwner() measure the owner and its screen. The arithmetic is left to besideOwner(),
 * which works on outer rectangles, frames included, and touches no widget.
 */
#include "HelpWindow.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel::platform {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), m_browser(new QTextBrowser) {
    setObjectName(QStringLiteral("helpWindow"));
    // Closing deletes the object, so a pointer kept to it dangles after Escape or the close box.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr(kTitle));
    if (owner)
        setWindowIcon(owner->windowIcon());
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
}

QRect HelpWindow::besideOwner(const QRect& ownerFrame, const QSize& frameSize,
                              const QRect& available) {
    constexpr int kGap = 8;
    // Cut to the free area first: the clamps below need an upper limit that is not under the lower
    // one. With free rows 0 to 1039, a frame 560 high starts at row 480 at the lowest, even when
    // the owner's top is at 700.
    QRect frame(QPoint(), frameSize.boundedTo(available.size()));
    const int top = std::clamp(ownerFrame.top(), available.top(),
                               std::max(available.top(), available.bottom() + 1 - frame.height()));
    if (ownerFrame.right() + kGap + frame.width() <= available.right() + 1) {
        frame.moveTopLeft({ownerFrame.right() + 1 + kGap, top});
    } else if (ownerFrame.left() - kGap - frame.width() >= available.left()) {
        // An owner at x 700 and a frame 600 wide give 92, which leaves columns 692 to 699 as the
        // gap.
        frame.moveTopLeft({ownerFrame.left() - kGap - frame.width(), top});
    } else {
        frame.moveCenter(ownerFrame.center());
        frame.moveLeft(
            std::clamp(frame.left(), available.left(), available.right() + 1 - frame.width()));
        frame.moveTop(
            std::clamp(frame.top(), available.top(), available.bottom() + 1 - frame.height()));
    }
    return frame;
}

void HelpWindow::placeBesideOwner() {
    const QWidget* owner = parentWidget();
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // About eighty characters a line, and as tall as the owner or more.
    const int width = fontMetrics().averageCharWidth() * 80 + 40;
    const int height = std::max(owner ? owner->frameGeometry().height() : 0, 560);
    // The frame is not known before the window manager has drawn one: take the owner's.
    const QMargins frameMargins =
        owner ? QMargins(owner->geometry().left() - owner->frameGeometry().left(),
                         owner->geometry().top() - owner->frameGeometry().top(),
                         owner->frameGeometry().right() - owner->geometry().right(),
                         owner->frameGeometry().bottom() - owner->geometry().bottom())
              : QMargins();
    const QSize outer(width, height);
    const QRect ownerFrame = owner ? owner->frameGeometry() : QRect(available.center(), QSize());
    const QRect frame = besideOwner(ownerFrame, outer, available);
    // setGeometry() takes the area inside the frame, while besideOwner() answered for the outside.
    setGeometry(frame.marginsRemoved(frameMargins));
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::showContents(const QString& helpFilePath) {
    const QFileInfo file(helpFilePath);
    if (file.isFile() && file.isReadable()) {
        // The .hlp name says nothing of the format, so the resource type is given.
        m_browser->setSource(QUrl::fromLocalFile(file.absoluteFilePath()),
                             QTextDocument::HtmlResource);
    } else {
        // setHtml() leaves the source as it was, so the address of a file shown earlier is cleared
        // first. The path is escaped below because a name may hold & or <.
        m_browser->setSource(QUrl());
        m_browser->setHtml(tr("<h3>Help is not available</h3>"
                              "<p>The help file could not be opened:</p><p><tt>%1</tt></p>")
                               .arg(helpFilePath.toHtmlEscaped()));
    }
    // A window that is already open may have been scrolled down.
    m_browser->verticalScrollBar()->setValue(0);
    // Once shown, the window stays where the analyst puts it.
    if (!m_placed) {
        placeBesideOwner();
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

} // namespace vantrel::platform
