#pragma once

class QWidget;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

class DatabaseSession;
class RecordBinding;
class StrainFields;

// File > Print: the printer dialog, then the report of the main cursor's
// current row in the number of copies chosen there.
//
// The report prints what the analyst sees: the current row, a new analysis
// not saved yet included, holds what the fields show while it is read, and
// nothing is written to the file (the edits are stored, as ever, when the
// cursor leaves the row). Cancel, a failing printer and a row that cannot be
// read end the command without a word.
void printReport(QWidget* owner, const StrainFields& fields, DatabaseSession& session,
                 RecordBinding& binding, platform::Platform& platform);

// File > Save Report as PDF...: the same page as File > Print, for the same
// row as the fields show it, written to the PDF file the analyst names in the
// save dialog (proposed: the documents folder and a name made from the
// analysis). The file appears only complete; a failure is said, and so is
// a file that is the open database, another database or a journal of one.
void saveReportAsPdf(QWidget* owner, const StrainFields& fields, DatabaseSession& session,
                     RecordBinding& binding, platform::Platform& platform);

} // namespace vantrel::forms
