#pragma once

#include <optional>
#include <string>

namespace vantrel::forms {

// The grid's "Standard" number format: digit grouping with ",", at least one
// digit before the "." and exactly two after it, rounded half away from zero
// on the value's 15 significant digits (so 2.675 shows "2.68", as typed).
// A stored text that is not wholly a number (see ParseWholeNumber) is shown
// as stored, so that nothing the analyst typed is hidden; NULL shows empty.
std::string formatStandard(const std::optional<std::string>& stored);

// The format of a number; a value that rounds to zero shows no minus sign.
std::string formatStandard(double value);

} // namespace vantrel::forms
