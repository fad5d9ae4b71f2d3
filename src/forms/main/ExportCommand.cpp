/*
 * Walks the user through writing the analyses to a CSV file. Each step of exportAnalyses can end
 * the command early: no open database, pending edits that could not be stored, no file chosen, or
 * a target that is refused. Only after these does the export run, under an hourglass pointer and a
 * progress dialog whose Cancel button reaches the export through the callback's return value. The
 * result is either a row count, nothing, or an exception, and a message follows for the count and
 * the exception.
 */
#include "ExportCommand.h"

#include "DatabaseSession.h"
#include "data/CsvExport.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/OutputFile.h"
#include "forms/shared/AppInfo.h"
#include "forms/shared/ErrorText.h"
#include "forms/shared/ReportFileName.h"
#include "forms/shared/Translations.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>

#include <optional>

namespace vantrel::forms {

namespace {

// These constants hold the source texts, marked for translation; the lookup happens at each use
// through translated().
const QString kCaption =
    QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::ExportCommand", "Export Analyses"));
const QString kFilter =
    QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::ExportCommand", "CSV files (*.csv)"));
const QString kProposedName =
    QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::ExportCommand", "Strain analyses.csv"));
const QString kExporting = QStringLiteral(
    QT_TRANSLATE_NOOP("vantrel::forms::ExportCommand", "Exporting the analyses to \"%1\"..."));
const QString kExported = QStringLiteral(
    QT_TRANSLATE_NOOP("vantrel::forms::ExportCommand", "%1 analyses were exported to \"%2\"."));
// Here %1 is the path, whereas in kExported %1 is the count and %2 the path.
const QString kExportedOne = QStringLiteral(
    QT_TRANSLATE_NOOP("vantrel::forms::ExportCommand", "1 analysis was exported to \"%1\"."));
const QString kNotExported = QStringLiteral(
    QT_TRANSLATE_NOOP("vantrel::forms::ExportCommand",
                      "The analyses could not be exported; no file was written.\n\n%1"));

// Restores the arrow however the export ends.
class Hourglass {
public:
    explicit Hourglass(platform::Platform& platform) : m_platform(platform) {
        m_platform.setMousePointer(platform::MousePointer::Hourglass);
    }
    ~Hourglass() { m_platform.setMousePointer(platform::MousePointer::Default); }
    // A copy would restore the pointer a second time, while the first object still wants the
    // hourglass.
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    platform::Platform& m_platform;
};

} // namespace

void exportAnalyses(QWidget* owner, DatabaseSession& session, platform::Platform& platform) {
    if (!session.isOpen()) {
        session.reportNotOpen();
        return;
    }
    // The export reads from the database and not from the fields, so edits still on show have to
    // be stored first or the file would lack them.
    if (!session.writeBack())
        return;
    std::optional<QString> file = platform.chooseSaveFile(
        owner, translated("vantrel::forms::ExportCommand", kCaption),
        QDir(documentsFolder())
            .filePath(translated("vantrel::forms::ExportCommand", kProposedName)),
        translated("vantrel::forms::ExportCommand", kFilter));
    if (!file)
        return;
    // "strain" becomes "strain.csv", while "strain.txt" stays as typed. This precedes the refusal
    // check so that the check sees the final name.
    if (QFileInfo(*file).suffix().isEmpty())
        *file += QStringLiteral(".csv");
    // The save dialog has only asked whether to replace the file.
    const std::optional<data::Text> problem = data::databaseTargetRefusal(
        std::filesystem::path(file->toStdU16String()), session.database()->file());
    if (problem) {
        platform.inform(owner,
                        QCoreApplication::translate("vantrel::forms::ExportCommand",
                                                    "The analyses were not exported: %1\n\n"
                                                    "Choose another name for the CSV file.")
                            .arg(translatedText(*problem)),
                        platform::Icon::Exclamation);
        return;
    }

    // The bar counts thousandths, because setValue takes an int while the row counts have 64 bits.
    QProgressDialog progress(QString(),
                             QCoreApplication::translate("vantrel::forms::ExportCommand", "Cancel"),
                             0, 1000, owner);
    progress.setObjectName(QStringLiteral("exportProgress"));
    // The file's name is shown as it is, never read as markup.
    auto* label = new QLabel(
        translated("vantrel::forms::ExportCommand", kExporting).arg(QFileInfo(*file).fileName()));
    label->setTextFormat(Qt::PlainText);
    // The dialog takes ownership of the label.
    progress.setLabel(label);
    progress.setWindowTitle(kApplicationTitle);
    // For a modal dialog setValue also processes events, which lets a click on Cancel show up in
    // wasCanceled.
    progress.setWindowModality(Qt::WindowModal);
    // Shown only when the export lasts long enough to want it.
    progress.setMinimumDuration(400);
    // Otherwise reaching 1000 would reset and hide the dialog by itself; it is closed explicitly
    // on both ways out.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    std::optional<std::uint64_t> written;
    try {
        // Lives inside the try block, so the arrow is back before the handler shows its message.
        const Hourglass hourglass(platform);
        written =
            data::exportCsv(*session.database(), std::filesystem::path(file->toStdU16String()),
                            [&progress](std::uint64_t done, std::uint64_t total) {
                                // 250 of 2000 rows gives 125; an empty table counts as finished,
                                // which avoids dividing by zero.
                                progress.setValue(total == 0 ? 1000 : int(done * 1000 / total));
                                return !progress.wasCanceled();
                            });
    } catch (const std::runtime_error& error) {
        progress.close();
        platform.inform(
            owner, translated("vantrel::forms::ExportCommand", kNotExported).arg(errorText(error)),
            platform::Icon::Exclamation);
        return;
    }
    progress.close();
    // Without a count there is nothing to announce, so the command ends silently.
    if (!written)
        return;
    const QString shown = QDir::toNativeSeparators(*file);
    // Zero rows use the plural text. Both values go into one arg call, so a "%1" within the file
    // name is left alone.
    platform.inform(
        owner, *written == 1 ? translated("vantrel::forms::ExportCommand", kExportedOne).arg(shown)
                             : translated("vantrel::forms::ExportCommand", kExported)
                                   .arg(QString::number(*written), shown));
}

} // namespace vantrel::forms
