#include "QtPrinter.h"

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
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10);
    return font;
}

void QtPrinter::setPageCoordinates(double left, double top, double right, double bottom) {
    if (left == right || top == bottom)
        throw PrinterError("The page coordinates must span an area.");
    m_coordinates = QRectF(QPointF(left, top), QPointF(right, bottom));
}

void QtPrinter::setFontSize(double points) {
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

double QtPrinter::toDeviceX(double x) const {
    if (!m_coordinates)
        return x * m_device.logicalDpiX();
    return (x - m_coordinates->left()) * m_device.width() / m_coordinates->width();
}

double QtPrinter::lineHeight() const {
    return QFontMetricsF(m_font, &m_device).lineSpacing();
}

void QtPrinter::printLine(const QString& text) {
    m_documentOpen = true;
    const QFontMetricsF metrics(m_font, &m_device);
    m_document.push_back({m_font, QPointF(toDeviceX(m_x), m_deviceY + metrics.ascent()), text});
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

void QtPrinter::draw(QPainter& painter) const {
    for (const TextRun& run : m_document) {
        painter.setFont(run.font);
        painter.drawText(run.baseline, run.text);
    }
}

void QtPrinter::endDocument() {
    if (!m_documentOpen)
        return;
    if (toFile()) {
        if (!m_filePainter.isActive()) {
            if (!m_filePainter.begin(&m_device))
                throw PrinterError("The file could not be written.");
        } else if (!m_device.newPage()) {
            throw PrinterError("The file could not be written.");
        }
        draw(m_filePainter);
    } else {
        QPainter painter;
        if (!painter.begin(&m_device))
            throw PrinterError("The printer could not start the document.");
        draw(painter);
        if (!painter.end() || m_device.printerState() == QPrinter::Error)
            throw PrinterError("The printer could not print the document.");
    }
    m_document.clear();
    m_documentOpen = false;
    m_deviceY = 0;
    m_x = m_coordinates ? m_coordinates->left() : 0;
}

} // namespace vantrel::platform
