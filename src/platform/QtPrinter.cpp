/*
 * Records each line and drawing as a run placed in device pixels, then replays the runs through a
 * QPainter when the document ends. Page units are converted while recording, with the font and
 * coordinates then in effect, so later changes leave earlier runs as they are. A printer gets a
 * new painter for every document, while a file keeps one painter open across documents until the
 * destructor ends it.
 */
#include "QtPrinter.h"

#include "platform/Log.h"

#include <QFontMetricsF>
#include <QPrinter>

namespace vantrel::platform {

QtPrinter::QtPrinter(QPrinter& device) : m_device(device), m_font(defaultFont()) {
    m_device.setCopyCount(1);
    // The coordinates cover the printable area, not the sheet.
    m_device.setFullPage(false);
}

QtPrinter::~QtPrinter() {
    // Completes the file with the documents that were ended; one still open
    // was interrupted and is dropped with m_document.
    if (m_filePainter.isActive())
        m_filePainter.end();
}

QFont QtPrinter::defaultFont() {
    QFont font(QStringLiteral("Arial"));
    // Where Arial is not installed, the hint steers Qt to another sans-serif face.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10);
    return font;
}

void QtPrinter::setPageCoordinates(double left, double top, double right, double bottom) {
    // Equal edges would make toDeviceX() or toDeviceY() divide by zero.
    if (left == right || top == bottom)
        throw PrinterError("The page coordinates must span an area.");
    m_coordinates = QRectF(QPointF(left, top), QPointF(right, bottom));
}

void QtPrinter::setFontSize(double points) {
    // Written as a negation so that NaN is refused too.
    if (!(points > 0))
        throw PrinterError("The font size must be above zero.");
    m_font.setPointSizeF(points);
}

void QtPrinter::setBold(bool bold) {
    m_font.setBold(bold);
}

void QtPrinter::setCurrentX(double x) {
    m_x = x;
}

// Converts a position, so the left edge is subtracted: with x from -10 to 190 on 1000 pixels, 40
// becomes 50 * 1000 / 200 = 250.
double QtPrinter::toDeviceX(double x) const {
    if (!m_coordinates)
        return x * m_device.logicalDpiX();
    return (x - m_coordinates->left()) * m_device.width() / m_coordinates->width();
}

// Converts a length, not a position, so the top edge plays no part.
double QtPrinter::toDeviceY(double height) const {
    if (!m_coordinates)
        return height * m_device.logicalDpiY();
    return height * m_device.height() / m_coordinates->height();
}

double QtPrinter::lineHeight() const {
    return QFontMetricsF(m_font, &m_device).lineSpacing();
}

void QtPrinter::printLine(const QString& text) {
    m_documentOpen = true;
    const QFontMetricsF metrics(m_font, &m_device);
    // The pen marks the top of the line but drawText() wants the baseline: a pen at 100 with an
    // ascent of 40 gives 140.
    m_document.push_back(
        {m_font, QPointF(toDeviceX(m_x), m_deviceY + metrics.ascent()), text, m_page, {}, {}});
    printEmptyLine();
}

void QtPrinter::printEmptyLine() {
    m_documentOpen = true;
    m_deviceY += lineHeight();
    m_x = m_coordinates ? m_coordinates->left() : 0;
}

bool QtPrinter::toFile() const {
    return !m_device.outputFileName().isEmpty();
}

QSizeF QtPrinter::printableInches() const {
    return m_device.pageRect(QPrinter::Inch).size();
}

void QtPrinter::printDrawing(double width, double height, Drawing draw) {
    if (!(width > 0) || !(height > 0) || !draw)
        throw PrinterError("A drawing must have an area.");
    m_documentOpen = true;
    const double left = toDeviceX(m_x);
    // The right edge is converted as a position; passing the width alone to toDeviceX() would
    // subtract the left edge from it.
    const double right = toDeviceX(m_x + width);
    const QRectF area(QPointF(left, m_deviceY), QPointF(right, m_deviceY + toDeviceY(height)));
    m_document.push_back({m_font, area.topLeft(), {}, m_page, std::move(draw), area});
    m_deviceY = area.bottom();
    m_x = m_coordinates ? m_coordinates->left() : 0;
}

void QtPrinter::newPage() {
    m_documentOpen = true;
    // Only the number changes here; draw() turns the device's sheets.
    ++m_page;
    m_deviceY = 0;
    m_x = m_coordinates ? m_coordinates->left() : 0;
}

bool QtPrinter::draw(QPainter& painter) const {
    int page = 0;
    for (const TextRun& run : m_document) {
        // Page numbers never fall along the list, so one pass is enough. A run on page 2 straight
        // after one on page 0 turns two sheets and leaves page 1 blank.
        for (; page < run.page; ++page)
            if (!m_device.newPage())
                return false;
        if (run.draw) {
            painter.save();
            run.draw(painter, run.area);
            painter.restore();
            continue;
        }
        painter.setFont(run.font);
        painter.drawText(run.baseline, run.text);
    }
    // A sheet asked for after the last output stays blank: it is not printed.
    return true;
}

void QtPrinter::endDocument() {
    if (!m_documentOpen)
        return;
    if (toFile()) {
        // begin() already provides the first sheet, so only later documents ask for one: documents
        // of two sheets and one fill pages 1 to 2 and 3.
        if (!m_filePainter.isActive()) {
            if (!m_filePainter.begin(&m_device))
                throw PrinterError("The file could not be written.");
        } else if (!m_device.newPage()) {
            throw PrinterError("The file could not be written.");
        }
        if (!draw(m_filePainter))
            throw PrinterError("The file could not be written.");
    } else {
        QPainter painter;
        if (!painter.begin(&m_device)) {
            qCDebug(lcPlatform) << "the printer" << m_device.printerName()
                                << "did not start the document; its state:"
                                << m_device.printerState();
            throw PrinterError("The printer could not start the document.");
        }
        const bool drawn = draw(painter);
        // end() comes first in the condition so that it runs even when drawing failed, and the
        // printer's state is read after it.
        if (!painter.end() || !drawn || m_device.printerState() == QPrinter::Error) {
            qCDebug(lcPlatform) << "the printer" << m_device.printerName()
                                << "did not print the document of" << m_page
                                << "pages; drawn:" << drawn
                                << "its state:" << m_device.printerState();
            throw PrinterError("The printer could not print the document.");
        }
    }
    // Font, weight and page coordinates carry over to the next document.
    m_document.clear();
    m_documentOpen = false;
    m_page = 0;
    m_deviceY = 0;
    m_x = m_coordinates ? m_coordinates->left() : 0;
}

} // namespace vantrel::platform
