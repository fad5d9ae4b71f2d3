/*
 * Paints a picture centred on black and lets the mouse draw a region over it. The region is kept
 * in pixels of m_size, not of the widget, so it survives resizing. Mouse positions pass through
 * pictureAt() into setRegion(), which bounds, stores and announces them; painting scales the
 * result back through pictureRect().
 */
#include "VideoView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vantrel::forms::timing {

VideoView::VideoView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background, so paintEvent() has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::CrossCursor);
}

void VideoView::setPicture(const QImage& picture, QSize size) {
    m_picture = picture;
    m_size = picture.isNull() ? QSize() : size.isEmpty() ? picture.size() : size;
    update();
}

void VideoView::setMessage(const QString& message) {
    m_message = message;
    update();
}

void VideoView::setRegion(const QRect& region) {
    // Without a picture m_size is empty and intersecting would wipe out the region, so it is kept
    // as given.
    const QRect bounded =
        m_picture.isNull() ? region : region.normalized().intersected(QRect(QPoint(), m_size));
    // An unchanged region emits nothing, so a slot that hands it back starts no loop.
    if (bounded == m_region)
        return;
    m_region = bounded;
    update();
    emit regionChanged(m_region);
}

QRectF VideoView::pictureRect() const {
    if (m_picture.isNull())
        return {};
    // A 1920×1080 video in an 800×600 widget becomes 800×450, with 75 black above and below.
    const QSizeF scaled = QSizeF(m_size).scaled(size(), Qt::KeepAspectRatio);
    return {QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled};
}

QPoint VideoView::pictureAt(QPointF widgetPoint) const {
    const QRectF at = pictureRect();
    if (at.isEmpty())
        return {};
    const double x = (widgetPoint.x() - at.left()) * m_size.width() / at.width();
    const double y = (widgetPoint.y() - at.top()) * m_size.height() / at.height();
    // Dragging outside stops at the edge. A corner may equal the full width; setRegion() trims the
    // excess.
    return {std::clamp(static_cast<int>(x), 0, m_size.width()),
            std::clamp(static_cast<int>(y), 0, m_size.height())};
}

void VideoView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!m_picture.isNull()) {
        const QRectF at = pictureRect();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(at, m_picture);
        if (!m_region.isEmpty()) {
            const double sx = at.width() / m_size.width();
            const double sy = at.height() / m_size.height();
            const QRectF shown(at.left() + m_region.x() * sx, at.top() + m_region.y() * sy,
                               m_region.width() * sx, m_region.height() * sy);
            p.setPen(QPen(QColor(255, 200, 0), 2, Qt::DashLine));
            p.drawRect(shown);
        }
    }
    if (!m_message.isEmpty()) {
        p.setPen(Qt::white);
        p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                   m_message);
    }
}

void VideoView::resizeEvent(QResizeEvent*) {
    // 640×360 at a ratio of 1.5 is reported as 960×540.
    emit resized(size() * devicePixelRatio());
}

void VideoView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_picture.isNull())
        return;
    // Having a value here is what marks a drag as under way.
    m_dragFrom = pictureAt(event->position());
}

void VideoView::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragFrom)
        setRegion(QRect(*m_dragFrom, pictureAt(event->position())).normalized());
}

void VideoView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragFrom)
        return;
    setRegion(QRect(*m_dragFrom, pictureAt(event->position())).normalized());
    m_dragFrom.reset();
}

} // namespace vantrel::forms::timing
