#pragma once

#include "Printer.h"

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

class QPrinter;

namespace vantrel::platform {

// The printer layer on a QPrinter, the one the printer dialog chose.
//
// A document is kept until endDocument() and only then drawn on the device,
// the way a print spooler holds a job: a document that a failure interrupts
// never reaches the printer, and no half-written job or file is left behind.
// On a printer every document is a job of its own. Output to a file (the
// dialog's "Print to File") cannot be several files under one name, so there
// every document becomes the next page of that one file, written when the
// printer is released.
class QtPrinter : public Printer {
public:
    // device must outlive the printer. Its own copy count is set to 1:
    // copies are printed as documents of their own.
    explicit QtPrinter(QPrinter& device);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    // The face of every line: the reports never choose one.
    static QFont defaultFont();

    void setPageCoordinates(double left, double top, double right, double bottom) override;
    void setFontSize(double points) override;
    void setBold(bool bold) override;
    void setCurrentX(double x) override;
    void printLine(const QString& text) override;
    void printEmptyLine() override;
    void endDocument() override;
    QSizeF printableInches() const override;
    void printDrawing(double width, double height, Drawing draw) override;
    void newPage() override;

private:
    // A line of text, or a drawing when draw is set; page is the sheet
    // within the document, from 0.
    struct TextRun {
        QFont font;
        QPointF baseline; // device pixels
        QString text;
        int page = 0;
        Drawing draw;
        QRectF area; // device pixels, for a drawing
    };

    double toDeviceX(double x) const;
    double toDeviceY(double height) const;
    double lineHeight() const;
    // False when the device refused the next sheet.
    bool draw(QPainter& painter) const;
    bool toFile() const;

    QPrinter& m_device;
    QPainter m_filePainter;
    std::optional<QRectF> m_coordinates;
    QFont m_font;
    double m_x = 0;       // page coordinates
    double m_deviceY = 0; // device pixels below the top of the printable area
    bool m_documentOpen = false;
    int m_page = 0;
    std::vector<TextRun> m_document;
};

} // namespace vantrel::platform
