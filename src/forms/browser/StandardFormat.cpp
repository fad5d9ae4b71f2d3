/*
 * Turns a number into grouped text with two decimals by working on its decimal digits, not by
 * binary arithmetic. formatStandard(double) prints 15 significant digits, cuts them at the
 * hundredths, lets increment() carry a round-up, and joins the grouped whole part to the fraction.
 * The overload for stored text parses first and falls back to the text itself.
 */
#include "StandardFormat.h"

#include "model/Conversions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vantrel::forms {

namespace {

constexpr int kDecimals = 2;
constexpr int kSignificantDigits = 15;

// Adds one to a string of decimal digits, growing it on a carry out.
void increment(std::string& digits) {
    // Runs from the last digit while it meets nines: "199" becomes "200", and "999" becomes "000"
    // and then "1000". An empty string becomes "1".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string grouped(const std::string& integerDigits) {
    std::string text;
    const std::size_t n = integerDigits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits is left: "1234567" has six left at i
        // = 1 and three at i = 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            text += ',';
        text += integerDigits[i];
    }
    return text;
}

} // namespace

std::string formatStandard(double value) {
    if (!std::isfinite(value))
        return {};
    const bool negative = std::signbit(value);
    // "d.dddddddddddddde+XX": the 15 significant digits the rest of the program works with.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, kSignificantDigits - 1);
    const std::string scientific(buffer, result.ptr);
    const std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    const int exponent = std::atoi(scientific.c_str() + e + 1);

    // The value is 0.<digits> x 10^(exponent + 1); keep the digits down to the hundredths.
    const int kept = exponent + 1 + kDecimals;
    std::string whole; // the value in hundredths
    bool roundUp = false;
    if (kept <= 0) {
        // 0.005 keeps no digit, but its leading 5 rounds the empty string up to "1", one
        // hundredth.
        roundUp = kept == 0 && digits[0] >= '5';
    } else if (kept >= int(digits.size())) {
        whole = digits + std::string(std::size_t(kept) - digits.size(), '0');
    } else {
        whole = digits.substr(0, std::size_t(kept));
        roundUp = digits[std::size_t(kept)] >= '5';
    }
    if (roundUp)
        increment(whole);
    // Pads 0.05, held as "5", to "005", so that a digit is left before the point.
    if (whole.size() < kDecimals + 1)
        whole.insert(whole.begin(), kDecimals + 1 - whole.size(), '0');

    const std::string integerPart = whole.substr(0, whole.size() - kDecimals);
    const std::string fraction = whole.substr(whole.size() - kDecimals);
    const bool zero = whole.find_first_not_of('0') == std::string::npos;
    std::string text = negative && !zero ? "-" : "";
    text += grouped(integerPart);
    text += '.';
    text += fraction;
    return text;
}

std::string formatStandard(const std::optional<std::string>& stored) {
    if (!stored)
        return {};
    try {
        return formatStandard(model::ParseWholeNumber(*stored));
    } catch (const model::ConversionError&) {
        return *stored;
    }
}

} // namespace vantrel::forms
