#pragma once

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

class DataControl;
class FrmStrain;
class RecordBinding;

// File > Print: the printer dialog, then the report of the main cursor's
// current row in the number of copies chosen there.
//
// The report prints what the analyst sees: edits of a stored analysis still
// pending in the fields are written back first, as a move would write them
// (when the file refuses them, the data control says so and nothing prints);
// a new analysis not saved yet prints from its pending row, filled from the
// fields but not stored. Cancel, a failing printer and a row that cannot be
// read end the command without a word.
void printReport(FrmStrain& window, DataControl& data1, RecordBinding& binding,
                 platform::Platform& platform);

} // namespace vantrel::forms
