#pragma once

#include "Columns.h"

#include <string>
#include <string_view>

namespace vantrel::model {

inline constexpr std::string_view kCalculationErrorMessage =
    "An error has been detected. Please check entries.";

// Whatever holds the texts of one analysis (the main window's fields, a test
// fixture). A write must be visible to every later read.
class AnalysisFields {
public:
    virtual ~AnalysisFields() = default;
    virtual std::string text(Column column) const = 0;
    virtual void setText(Column column, const std::string& text) = 0;
};

// How a failed calculation reaches the analyst: first the message, then,
// once it has been dismissed, the beep.
class CalculationFeedback {
public:
    virtual ~CalculationFeedback() = default;
    virtual void showError(std::string_view message) = 0;
    virtual void beep() = 0;
};

// Computes efforts per minute, percentage duration, the six multipliers and
// the score, writing each result as soon as it is known. On the first failure
// it stops, reports through the feedback and returns false; results written
// before the failure stay.
bool Calculate(AnalysisFields& fields, CalculationFeedback& feedback);

} // namespace vantrel::model
