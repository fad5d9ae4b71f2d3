#pragma once

#include <QImage>
#include <QString>

#include <vector>

class QPainter;
class QRectF;

namespace vantrel::report {

// A picture kept from a video, as a report prints it: the picture and the
// line under it (where in the video it was taken).
struct ReportStill {
    QImage image;
    QString caption;
};

// The picture as large as area allows, its proportions kept, at area's
// top-left, with a thin frame round it.
void drawStill(QPainter& painter, const QRectF& area, const QImage& image);

// The width that a picture `height` high has, its proportions kept, but no
// wider than maxWidth; 0 for an empty picture.
double stillWidth(const QImage& image, double height, double maxWidth);

} // namespace vantrel::report
