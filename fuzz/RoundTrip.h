#pragma once

#include "FuzzCheck.h"
#include "model/Conversions.h"

#include <cmath>
#include <limits>
#include <string>

namespace vantrel::fuzz {

// A finite number written as a field shows it reads back through both parses
// to a number that is written alike, within the rounding to 15 digits.
inline void checkRoundTrip(double value) {
    if (!std::isfinite(value))
        return;
    const std::string text = model::NumberToText(value);
    FUZZ_CHECK(!text.empty());
    for (const char c : text)
        FUZZ_CHECK((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E');
    const double whole = model::ParseWholeNumber(text);
    const double leading = model::ParseLeadingNumber(text);
    FUZZ_CHECK(whole == leading);
    FUZZ_CHECK(model::NumberToText(whole) == text);
    if (std::fabs(value) >= std::numeric_limits<double>::min())
        FUZZ_CHECK(std::fabs(whole - value) <= std::fabs(value) * 1e-14);
}

} // namespace vantrel::fuzz
