#pragma once

#include "platform/Printer.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

namespace vantrel::testing {

// A printer that records every call with the settings in effect for it. The
// log outlives the printer, so a test reads it after the code under test has
// released the printer; the log can also be told to fail a call.
class RecordingPrinter : public platform::Printer {
public:
    enum class Call {
        PageCoordinates,
        FontSize,
        Bold,
        CurrentX,
        Line,
        EmptyLine,
        EndDocument,
        Drawing,
        NewPage
    };

    struct Entry {
        Call call = Call::Line;
        QString text;        // the line's text
        double fontSize = 0; // 0 until a size is set
        bool bold = false;
        double x = 0;       // the pen's x when the call was made
        QRectF coordinates; // null until set
        int document = 0;   // zero-based number of the document the call belongs to
        QSizeF size;        // a drawing's width and height, page units
    };

    struct Log {
        QList<Entry> entries;
        int printersOpened = 0;
        int printersReleased = 0;
        // The call with this zero-based index in entries throws PrinterError.
        int failAtCall = -1;
        // What printableInches() answers.
        QSizeF printable{8.0, 10.5};

        QList<Entry> outputs() const; // lines, empty lines and ends of documents
        int documentsEnded() const;
    };

    explicit RecordingPrinter(std::shared_ptr<Log> log);
    ~RecordingPrinter() override;

    void setPageCoordinates(double left, double top, double right, double bottom) override;
    void setFontSize(double points) override;
    void setBold(bool bold) override;
    void setCurrentX(double x) override;
    void printLine(const QString& text) override;
    void printEmptyLine() override;
    void endDocument() override;
    QSizeF printableInches() const override;
    // Recorded; the drawing itself is not made.
    void printDrawing(double width, double height, Drawing draw) override;
    void newPage() override;

private:
    void record(Call call, const QString& text = {});
    void record(Call call, const Entry& settings, const QString& text = {});

    std::shared_ptr<Log> m_log;
    Entry m_state;
};

} // namespace vantrel::testing
