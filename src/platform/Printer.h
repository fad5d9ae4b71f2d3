#pragma once

#include <QSizeF>
#include <QString>

#include <functional>
#include <stdexcept>

class QPainter;
class QRectF;

namespace vantrel::platform {

// A failure of the printer: it could not start, draw or send a document.
class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The printer a report is drawn on, line by line. Page coordinates cover the
// printable area; a pen position starts at its top-left corner with every
// document and moves down one line height of the font in effect with every
// line. A document begins with the first output and ends with
// endDocument(); one that is not ended when the printer is released is
// discarded, never sent in part. Failures throw PrinterError.
class Printer {
public:
    virtual ~Printer() = default;

    // Gives the printable area the coordinates of its top-left and
    // bottom-right corners; until then one unit is one inch.
    virtual void setPageCoordinates(double left, double top, double right, double bottom) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setBold(bool bold) = 0;
    // Where the next line starts, in page coordinates.
    virtual void setCurrentX(double x) = 0;
    // Draws text from the pen position, then moves to x = left, one line down.
    virtual void printLine(const QString& text) = 0;
    // Moves one line down, drawing nothing.
    virtual void printEmptyLine() = 0;
    // Sends the document to the printer; the pen goes back to the top-left.
    virtual void endDocument() = 0;

    // The printable area of the paper, in inches: what a report that keeps
    // its proportions (a chart, a table) lays itself out on.
    virtual QSizeF printableInches() const = 0;
    // A drawing `width` by `height` page units from the pen position, made
    // when the document is drawn: `draw` gets the painter and the rectangle
    // in the painter's coordinates. The pen moves below it, to x = left.
    using Drawing = std::function<void(QPainter& painter, const QRectF& area)>;
    virtual void printDrawing(double width, double height, Drawing draw) = 0;
    // What follows in this document goes on a new sheet, from its top-left.
    virtual void newPage() = 0;
};

} // namespace vantrel::platform
