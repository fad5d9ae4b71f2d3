#pragma once

class QWidget;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

class DataControl;
class RecordBinding;

// File > Print: the printer dialog, then the report of the main cursor's
// current row in the number of copies chosen there.
//
// The report prints what the analyst sees: the current row, a new analysis
// not saved yet included, holds what the fields show while it is read, and
// nothing is written to the file (the edits are stored, as ever, when the
// cursor leaves the row). Cancel, a failing printer and a row that cannot be
// read end the command without a word.
void printReport(QWidget* owner, DataControl& data1, RecordBinding& binding,
                 platform::Platform& platform);

} // namespace vantrel::forms
