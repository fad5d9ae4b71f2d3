/*
 * Puts the strain report of the analysis on show on paper or into a PDF file. Both commands settle
 * everything with the user first, then hold the fields in the cursor's row through HeldFields, and
 * let printStrainReport() pull the values through the reader from currentRowOf() and the pictures
 * from stillsOf(). The hold must be in place before the first field is read and last until the
 * report is done. The two differ in how they fail: printing only logs the reason, saving shows it.
 */
#include "ReportCommand.h"

#include "DatabaseSession.h"
#include "RecordBinding.h"
#include "StrainFields.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/OutputFile.h"
#include "forms/shared/ErrorText.h"
#include "forms/shared/Log.h"
#include "forms/shared/ReportFileName.h"
#include "forms/shared/Translations.h"
#include "forms/timing/StudyKeeper.h"
#include "platform/PdfFile.h"
#include "platform/Platform.h"
#include "report/StrainReport.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <stdexcept>

namespace vantrel::forms {

namespace {

// The cursor's row holds what the fields show while the report reads it;
// nothing is stored by printing.
class HeldFields {
public:
    explicit HeldFields(RecordBinding& binding) : m_binding(binding) {
        m_binding.holdFieldsInRow();
    }
    // Runs when the report throws as well, so the row is released on every way out.
    ~HeldFields() { m_binding.releaseHeldFields(); }
    HeldFields(const HeldFields&) = delete;
    HeldFields& operator=(const HeldFields&) = delete;

private:
    RecordBinding& m_binding;
};

// The returned reader keeps a reference to the session, which must outlive it, and asks for the
// recordset anew at each field. Without one it throws while the report is being made, not when the
// reader is created.
report::FieldReader currentRowOf(DatabaseSession& session) {
    return [&session](std::string_view name) {
        const data::Cursor* cursor = session.recordset();
        if (!cursor)
            throw data::DatabaseError(
                data::DatabaseError::Kind::NoCurrentRecord, 0,
                VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "No database is open."));
        return cursor->field(name);
    };
}

// The stills kept beside the analysis shown. A still that cannot be read
// is not worth a report not printed: without them, then.
std::vector<report::ReportStill> stillsOf(DatabaseSession& session) {
    // Catches std::exception, wider than the callers' std::runtime_error: std::stoll() throws a
    // std::logic_error for a key that is not a number, and that would pass through both of them.
    try {
        data::Database* database = session.database();
        const data::Cursor* cursor = session.recordset();
        // A new analysis still being added goes without stills, even if the cursor has a current
        // row.
        if (!database || !cursor || !cursor->hasCurrentRow() || cursor->isAddingNew())
            return {};
        const std::optional<std::string> key = cursor->field(model::Column::UniqueId);
        const auto keeper = StudyKeeper::beside(database->store());
        if (!key || !keeper)
            return {};
        return keeper->reportStills(data::timing::Link::Analysis, std::stoll(*key));
    } catch (const std::exception& failure) {
        qCDebug(lcForms).noquote() << "the report goes without its stills, which could not be read:"
                                   << failureForLog(failure);
        return {};
    }
}

// These constants hold the source text, as QT_TRANSLATE_NOOP only marks it for translation. It is
// looked up when shown, by translated(), whose context must be the one marked here or the
// translation is not found.
const QString kSavePdfCaption =
    QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::ReportCommand", "Save Report as PDF"));
const QString kPdfFilter =
    QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::ReportCommand", "PDF files (*.pdf)"));
const QString kNoAnalysisToSave = QStringLiteral(QT_TRANSLATE_NOOP(
    "vantrel::forms::ReportCommand", "There is no analysis to save: move to an analysis first."));
const QString kPdfNotSaved = QStringLiteral(QT_TRANSLATE_NOOP(
    "vantrel::forms::ReportCommand", "The report could not be saved as PDF.\n\n%1"));

} // namespace

void printReport(QWidget* owner, const StrainFields& fields, DatabaseSession& session,
                 RecordBinding& binding, platform::Platform& platform) {
    try {
        // The employer, job and task for the proposed name come from the fields on the screen, not
        // from the stored row.
        platform.proposePrintFile(proposedReportPath(
            fields.qText(model::Column::Employer), fields.qText(model::Column::Job),
            fields.qText(model::Column::Task), QStringLiteral("pdf")));
        // No number of copies means the user gave up; at that point no field is held and no
        // printer is open.
        const std::optional<int> copies = platform.choosePrintCopies(owner);
        if (!copies)
            return;
        // Taken only after the dialog, so the row is not held while the user decides. Being
        // declared before the printer, it is also released after it, on success and on failure.
        const HeldFields held(binding);
        const std::unique_ptr<platform::Printer> printer = platform.openPrinter();
        report::printStrainReport(*printer, currentRowOf(session), *copies, stillsOf(session));
    } catch (const std::runtime_error& failure) {
        // Every failure of the command ends it silently; documents already
        // ended stay printed, the one in progress is dropped with the printer.
        // The log says why.
        qCWarning(lcForms).noquote() << "printing the report failed:" << failureForLog(failure);
    }
}

void saveReportAsPdf(QWidget* owner, const StrainFields& fields, DatabaseSession& session,
                     RecordBinding& binding, platform::Platform& platform) {
    const data::Cursor* cursor = session.recordset();
    // A new analysis not yet stored can be saved as PDF too, so a cursor without a current row is
    // turned away only if it is not adding one.
    if (!cursor || (!cursor->hasCurrentRow() && !cursor->isAddingNew())) {
        platform.inform(owner, translated("vantrel::forms::ReportCommand", kNoAnalysisToSave));
        return;
    }
    const QString proposed =
        proposedReportPath(fields.qText(model::Column::Employer), fields.qText(model::Column::Job),
                           fields.qText(model::Column::Task), QStringLiteral("pdf"));
    std::optional<QString> file =
        platform.chooseSaveFile(owner, translated("vantrel::forms::ReportCommand", kSavePdfCaption),
                                proposed, translated("vantrel::forms::ReportCommand", kPdfFilter));
    if (!file)
        return;
    // Only a name with no suffix at all gets one: "report" becomes "report.pdf", while "report.v2"
    // stays as typed.
    if (QFileInfo(*file).suffix().isEmpty())
        *file += QStringLiteral(".pdf");
    // The save dialog has only asked whether to replace the file.
    const std::optional<data::Text> problem = data::databaseTargetRefusal(
        std::filesystem::path(file->toStdU16String()),
        session.database() ? session.database()->file() : std::filesystem::path());
    if (problem) {
        platform.inform(owner,
                        QCoreApplication::translate("vantrel::forms::ReportCommand",
                                                    "The report was not saved: %1\n\n"
                                                    "Choose another name for the PDF file.")
                            .arg(translatedText(*problem)),
                        platform::Icon::Exclamation);
        return;
    }
    try {
        const HeldFields held(binding);
        platform::PdfFile pdf(*file);
        report::printStrainReport(pdf.printer(), currentRowOf(session), 1, stillsOf(session));
        // Reached only when the whole report was drawn, since an exception from
        // printStrainReport() skips it. Its own runtime errors end in the same message to the
        // user.
        pdf.finish();
    } catch (const std::runtime_error& error) {
        platform.inform(
            owner, translated("vantrel::forms::ReportCommand", kPdfNotSaved).arg(errorText(error)),
            platform::Icon::Exclamation);
    }
}

} // namespace vantrel::forms
