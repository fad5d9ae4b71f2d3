#pragma once

#include "Printer.h"

#include <QString>

#include <memory>

class QPrinter;

namespace vantrel::data {
class OutputFile;
}

namespace vantrel::platform {

class QtPrinter;

// A PDF file that a report is drawn into as on a printer, on the paper of
// the analyst's locale (localePaper()): written as a data::OutputFile, which
// takes the file's name (replacing a file of that name, keeping its mode) only
// by finish(), complete. Dropped before that, or killed, it leaves nothing; a
// name that is not a regular file (a device, a pipe, a symbolic link) is
// refused.
class PdfFile {
public:
    // Throws PrinterError when fileName cannot be written.
    explicit PdfFile(QString fileName);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    Printer& printer();
    // Throws PrinterError when the file cannot be written.
    void finish();

private:
    QString m_file;
    std::unique_ptr<data::OutputFile> m_output;
    std::unique_ptr<QPrinter> m_device;
    std::unique_ptr<QtPrinter> m_printer;
};

} // namespace vantrel::platform
