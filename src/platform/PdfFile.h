#pragma once

#include "Printer.h"

#include <QString>

#include <memory>

class QPrinter;

namespace vantrel::platform {

class QtPrinter;

// A PDF file that a report is drawn into as on a printer, on the paper of
// the analyst's locale (localePaper()): written under a temporary name of
// its own beside the file and given its name (replacing a file of that name) only by
// finish(), complete. Dropped before that, it leaves nothing.
class PdfFile {
public:
    explicit PdfFile(QString fileName);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    Printer& printer();
    // Throws PrinterError when the file cannot be written.
    void finish();

private:
    QString m_file;
    QString m_part;
    std::unique_ptr<QPrinter> m_device;
    std::unique_ptr<QtPrinter> m_printer;
    bool m_finished = false;
};

} // namespace vantrel::platform
