/*
 * Prints a report into a work file and gives it its final name only after the pages are written.
 * The constructor chains the output file, the QPrinter and the QtPrinter; the caller draws through
 * printer(), then finish() ends the drawing, checks the result and publishes it. System errors
 * from the output file reach the caller as PrinterError.
 */
#include "PdfFile.h"

#include "LocalePaper.h"
#include "QtPrinter.h"
#include "data/OutputFile.h"

#include <QPageSize>
#include <QPrinter>

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace vantrel::platform {

namespace {

[[noreturn]] void cannotWrite(const QString& file, const QString& why) {
    throw PrinterError(
        QStringLiteral("The file \"%1\" could not be written%2")
            .arg(file, why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": %1.").arg(why))
            .toStdString());
}

std::unique_ptr<data::OutputFile> outputFor(const QString& file) {
    try {
        return std::make_unique<data::OutputFile>(std::filesystem::path(file.toStdU16String()));
    } catch (const std::system_error& error) {
        cannotWrite(file, QString::fromStdString(error.code().message()));
    }
}

} // namespace

// m_file must stay declared before m_output: fileName has been moved from by then, so outputFor()
// reads the member.
PdfFile::PdfFile(QString fileName)
    : m_file(std::move(fileName)), m_output(outputFor(m_file)),
      m_device(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    m_device->setOutputFormat(QPrinter::PdfFormat);
    m_device->setPageSize(localePaper());
    // The printer opens the file being written by this path, with no name of
    // its own yet where the file system allows.
    m_device->setOutputFileName(QString::fromStdU16String(m_output->workPath().u16string()));
    m_device->setCreator(QStringLiteral("Vantrel"));
    m_printer = std::make_unique<QtPrinter>(*m_device);
}

PdfFile::~PdfFile() = default;

Printer& PdfFile::printer() {
    return *m_printer;
}

// Call this once and last, since printer() has no object to return afterwards.
void PdfFile::finish() {
    // Releasing the printer writes the pages.
    m_printer.reset();
    // Measured through the descriptor, as the work file may have no name; an empty file counts as
    // a failure and is not published.
    struct stat written {};
    if (::fstat(m_output->descriptor(), &written) != 0 || written.st_size == 0 ||
        m_device->printerState() == QPrinter::Error)
        cannotWrite(m_file, {});
    try {
        m_output->publish(data::OutputFile::Existing::Replace);
    } catch (const std::system_error& error) {
        cannotWrite(m_file, QString::fromStdString(error.code().message()));
    }
}

} // namespace vantrel::platform
