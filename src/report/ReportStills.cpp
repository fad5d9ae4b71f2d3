/*
 * Sizes and draws the video stills of a report. A caller asks stillWidth() for the room to
 * reserve, then drawStill() fits the picture into the area it is given.
 */
#include "ReportStills.h"

#include "report/Log.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>

namespace vantrel::report {

double stillWidth(const QImage& image, double height, double maxWidth) {
    if (image.isNull() || image.height() <= 0)
        return 0;
    // A 1920 by 1080 picture 2.4 high comes out about 4.27 wide.
    return std::min(maxWidth, height * image.width() / image.height());
}

void drawStill(QPainter& painter, const QRectF& area, const QImage& image) {
    if (image.isNull() || area.isEmpty()) {
        // A still whose picture could not be read leaves its place empty.
        qCDebug(lcReport) << "a still is left out of the report:"
                          << (image.isNull() ? "it has no picture" : "it has no room");
        return;
    }
    // The smaller ratio wins, so neither side leaves the area.
    const double scale = std::min(area.width() / image.width(), area.height() / image.height());
    const QRectF target(area.topLeft(), QSizeF(image.width() * scale, image.height() * scale));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    QPen frame(QColor(120, 120, 120));
    // Width 0 makes a cosmetic pen, one device pixel wide at any scale.
    frame.setWidthF(0);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(target);
    painter.restore();
}

} // namespace vantrel::report
