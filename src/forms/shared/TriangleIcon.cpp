/*
 * Paints a triangle, with a bar if asked, on a transparent pixmap; swapping the base and tip edges
 * mirrors it.
 */
#include "TriangleIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace vantrel::forms {

QIcon triangleIcon(int side, QRectF box, Pointing pointing, bool barAtTip) {
    constexpr qreal kBarWidth = 1.5;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const bool right = pointing == Pointing::Right;
    const qreal base = right ? box.left() : box.right();
    const qreal tip = right ? box.right() : box.left();
    painter.drawPolygon(
        QPolygonF({{base, box.top()}, {tip, box.center().y()}, {base, box.bottom()}}));
    // The bar lies outside box: a right tip at 10 puts it from 10 to 11.5, so box must leave that
    // room within side.
    if (barAtTip)
        painter.drawRect(QRectF(right ? tip : tip - kBarWidth, box.top(), kBarWidth, box.height()));
    return QIcon(pixmap);
}

} // namespace vantrel::forms
