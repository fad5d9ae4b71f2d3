/*
 * Writes a PDF under a temporary name and renames it when it is complete, so a failed report
 * leaves an earlier file of that name as it was. The caller draws through printer(), then calls
 * finish(); without that the destructor removes the part.
 */
#include "PdfFile.h"

#include "LocalePaper.h"
#include "QtPrinter.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace vantrel::platform {

namespace {

// A name beside file that no other file has, made exclusively, so that
// nobody's "report.pdf.part" is ever written over.
QString uniquePartBeside(const QString& file) {
    QTemporaryFile part(file + QStringLiteral(".XXXXXX.part"));
    part.setAutoRemove(false);
    if (!part.open())
        return file + QStringLiteral(".part");
    return part.fileName();
}

} // namespace

PdfFile::PdfFile(QString fileName)
    : m_file(std::move(fileName)), m_part(uniquePartBeside(m_file)),
      m_device(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    m_device->setOutputFormat(QPrinter::PdfFormat);
    m_device->setPageSize(localePaper());
    m_device->setOutputFileName(m_part);
    m_device->setCreator(QStringLiteral("Vantrel"));
    m_printer = std::make_unique<QtPrinter>(*m_device);
}

PdfFile::~PdfFile() {
    // Released before the removal, since releasing still writes to the part.
    m_printer.reset();
    if (!m_finished)
        QFile::remove(m_part);
}

// Not to be called after finish(), which has released the printer.
Printer& PdfFile::printer() {
    return *m_printer;
}

void PdfFile::finish() {
    // Releasing the printer writes the pages.
    m_printer.reset();
    const QString cannot = QStringLiteral("The file \"%1\" could not be written").arg(m_file);
    // uniquePartBeside() has already created the part empty, so its existence alone does not show
    // that pages were written.
    if (!QFileInfo(m_part).isFile() || QFileInfo(m_part).size() == 0 ||
        m_device->printerState() == QPrinter::Error)
        throw PrinterError((cannot + QStringLiteral(".")).toStdString());
    std::error_code error;
    std::filesystem::rename(m_part.toStdString(), m_file.toStdString(), error);
    if (error)
        throw PrinterError(
            (cannot + QStringLiteral(": %1.").arg(QString::fromStdString(error.message())))
                .toStdString());
    // Set last: after a throw above, the destructor still removes the part.
    m_finished = true;
}

} // namespace vantrel::platform
