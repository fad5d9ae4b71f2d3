#include "ReportCommand.h"

#include "DataControl.h"
#include "RecordBinding.h"
#include "data/Cursor.h"
#include "data/DatabaseError.h"
#include "platform/Platform.h"
#include "report/StrainReport.h"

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
    ~HeldFields() { m_binding.releaseHeldFields(); }
    HeldFields(const HeldFields&) = delete;
    HeldFields& operator=(const HeldFields&) = delete;

private:
    RecordBinding& m_binding;
};

} // namespace

void printReport(QWidget* owner, DataControl& data1, RecordBinding& binding,
                 platform::Platform& platform) {
    try {
        const std::optional<int> copies = platform.choosePrintCopies(owner);
        if (!copies)
            return;
        const HeldFields held(binding);
        const std::unique_ptr<platform::Printer> printer = platform.openPrinter();
        // Without a database the first field read fails, as without a row.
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
