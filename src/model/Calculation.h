#pragma once

#include "Columns.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::model {

// Whatever holds the texts of one analysis (the main window's fields, a test
// fixture). A write must be visible to every later read.
class AnalysisFields {
public:
    virtual ~AnalysisFields() = default;
    virtual std::string text(Column column) const = 0;
    virtual void setText(Column column, const std::string& text) = 0;
};

// What a calculation did: the results it wrote, in the order written, and,
// when it stopped early, the result it was computing when a step failed.
struct CalculationResult {
    std::vector<Column> written;
    std::optional<Column> failedAt;

    bool succeeded() const { return !failedAt; }
};

// Computes efforts per minute, percentage duration, the six multipliers and
// the score, writing each result as soon as it is known. It stops at the
// first step that fails; results written before it stay.
[[nodiscard]] CalculationResult Calculate(AnalysisFields& fields);

} // namespace vantrel::model
