#include "Conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vantrel::model {

namespace {

constexpr std::string_view kOverflow = "The number is too large.";
constexpr std::string_view kNotANumber = "The text is not a number.";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The parts of a decimal number as read from a text, digits only.
struct DecimalParts {
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    long long exponent = 0;
};

// Exponents beyond this are certain overflow or underflow; saturating keeps
// the arithmetic below from wrapping on absurd inputs.
constexpr long long kExponentLimit = 100000;

double toDouble(const DecimalParts& parts) {
    const auto firstNonZero = [](const std::string& digits) {
        return digits.find_first_not_of('0');
    };
    const auto intStart = firstNonZero(parts.integerDigits);
    const auto fracStart = firstNonZero(parts.fractionDigits);
    if (intStart == std::string::npos && fracStart == std::string::npos)
        return 0.0; // every digit a zero, whatever the exponent

    std::string text;
    text.reserve(parts.integerDigits.size() + parts.fractionDigits.size() + 24);
    text += parts.integerDigits.empty() ? "0" : parts.integerDigits;
    if (!parts.fractionDigits.empty()) {
        text += '.';
        text += parts.fractionDigits;
    }
    text += 'e';
    text += std::to_string(parts.exponent);

    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                           std::chars_format::scientific);
    if (ec == std::errc::result_out_of_range) {
        // Decimal exponent of the leading significant digit decides which way it fell out.
        const long long lead =
            intStart != std::string::npos
                ? static_cast<long long>(parts.integerDigits.size() - intStart) - 1
                : -static_cast<long long>(fracStart) - 1;
        if (lead + parts.exponent > 0)
            throw ConversionError(std::string(kOverflow));
        return 0.0;
    }
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw ConversionError(std::string(kOverflow));
    return parts.negative ? -value : value;
}

// Reads "E[sign]digits" at text[pos]; returns the position after it, or pos
// when no complete exponent stands there.
std::size_t readExponent(std::string_view text, std::size_t pos, long long& exponent) {
    if (pos >= text.size() || (text[pos] != 'E' && text[pos] != 'e'))
        return pos;
    std::size_t p = pos + 1;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    if (p >= text.size() || !isDigit(text[p]))
        return pos;
    long long value = 0;
    while (p < text.size() && isDigit(text[p])) {
        value = std::min(kExponentLimit, value * 10 + (text[p] - '0'));
        ++p;
    }
    exponent = negative ? -value : value;
    return p;
}

double parseRadix(std::string_view digits, int radix) {
    double value = 0;
    for (char c : digits) {
        int digit = -1;
        if (isDigit(c))
            digit = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
    }
    if (!std::isfinite(value))
        throw ConversionError(std::string(kOverflow));
    return value;
}

// Reads a decimal number from the start of text: a sign, digits, a point
// and digits, and an exponent when a complete one follows. Returns where the
// number ends; parts holds no digit when none stands there.
std::size_t scanDecimal(std::string_view text, DecimalParts& parts) {
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        parts.negative = text[pos] == '-';
        ++pos;
    }
    while (pos < text.size() && isDigit(text[pos]))
        parts.integerDigits += text[pos++];
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && isDigit(text[pos]))
            parts.fractionDigits += text[pos++];
    }
    if (parts.integerDigits.empty() && parts.fractionDigits.empty())
        return pos;
    return readExponent(text, pos, parts.exponent);
}

// Takes one unit off the last mantissa digit of a number text whose mantissa
// ends at ePos, borrowing from the digits before it.
void stepLastDigitDown(std::string& text, std::size_t ePos) {
    for (std::size_t i = ePos; i-- > 0;) {
        if (!isDigit(text[i]))
            continue;
        if (text[i] != '0') {
            --text[i];
            return;
        }
        text[i] = '9';
    }
}

} // namespace

double ParseLeadingNumber(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n')
            compact += c;
    }
    const std::string_view s = compact;

    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h')
            return parseRadix(s.substr(2), 16);
        if (s[1] == 'O' || s[1] == 'o')
            return parseRadix(s.substr(2), 8);
    }

    DecimalParts parts;
    scanDecimal(s, parts);
    if (parts.integerDigits.empty() && parts.fractionDigits.empty())
        return 0.0;
    const double value = toDouble(parts);
    return value == 0.0 ? 0.0 : value; // never a negative zero
}

double ParseWholeNumber(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    DecimalParts parts;
    const std::size_t end = scanDecimal(text, parts);
    if ((parts.integerDigits.empty() && parts.fractionDigits.empty()) || end != text.size())
        throw ConversionError(std::string(kNotANumber));
    const double value = toDouble(parts);
    return value == 0.0 ? 0.0 : value;
}

std::string NumberToText(double value) {
    if (!std::isfinite(value))
        throw ConversionError(std::string(kOverflow));
    if (value == 0.0)
        return "0"; // a negative zero too

    // printf's %.15g: 15 significant digits without trailing zeros, the
    // exponent form below 1e-04 or from 1e+15 on, two exponent digits at least.
    char buffer[32];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (ec != std::errc())
        throw ConversionError(std::string(kOverflow));
    std::string text(buffer, end);
    const std::size_t ePos = text.find('e');
    // Rounding the largest doubles to 15 digits goes beyond the largest
    // double, a text no parse could read back: step the last digit down.
    double check = 0;
    if (ePos != std::string::npos && text.compare(ePos, std::string::npos, "e+308") == 0 &&
        std::from_chars(text.data(), text.data() + text.size(), check).ec ==
            std::errc::result_out_of_range)
        stepLastDigitDown(text, ePos);
    if (ePos != std::string::npos)
        text[ePos] = 'E';
    return text;
}

} // namespace vantrel::model
