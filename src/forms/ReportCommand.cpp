#include "ReportCommand.h"

#include "DataControl.h"
#include "FrmStrain.h"
#include "RecordBinding.h"
#include "data/Cursor.h"
#include "data/DatabaseError.h"
#include "platform/Platform.h"
#include "report/StrainReport.h"

#include <stdexcept>

namespace vantrel::forms {

namespace {

// Makes the cursor's current row hold what the fields show; false when the
// file refused the pending edits (the data control has said so).
bool takeFieldsIntoRow(DataControl& data1, RecordBinding& binding) {
    const data::Cursor* cursor = data1.recordset();
    if (cursor && cursor->isAddingNew()) {
        // Storing it is Save Task's business, which also moves to it.
        binding.fillPendingRow();
        return true;
    }
    return data1.writeBack();
}

} // namespace

void printReport(FrmStrain& window, DataControl& data1, RecordBinding& binding,
                 platform::Platform& platform) {
    try {
        const std::optional<int> copies = platform.choosePrintCopies(&window);
        if (!copies || !takeFieldsIntoRow(data1, binding))
            return;
        const std::unique_ptr<platform::Printer> printer = platform.openPrinter();
        report::printStrainReport(
            *printer,
            [&data1](std::string_view name) {
                const data::Cursor* cursor = data1.recordset();
                if (!cursor)
                    throw data::DatabaseError(data::DatabaseError::Kind::NoCurrentRecord, 0,
                                              "No database is open.");
                return cursor->field(name);
            },
            *copies);
    } catch (const std::runtime_error&) {
        // Every failure of the command ends it silently; documents already
        // ended stay printed, the one in progress is dropped with the printer.
    }
}

} // namespace vantrel::forms
