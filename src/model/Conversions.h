#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vantrel::model {

// A text that cannot become a number, or a number that cannot become a text.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The tolerant parse: the leading number of the text, 0 when there is none.
// Blanks, tabs and line feeds are skipped anywhere; "&H1F" and "&O17" are
// hexadecimal and octal. Throws ConversionError only when the number is
// beyond the range of a double.
double ParseLeadingNumber(std::string_view text);

// The strict conversion: the whole text, less surrounding blanks, must be one
// number with "." as decimal point and no digit grouping. Throws
// ConversionError otherwise.
double ParseWholeNumber(std::string_view text);

// A double as a field shows it: 15 significant digits, shortest form, exponent
// form below 1E-04 or from 1E+15 on (printf's %.15G). Throws ConversionError for infinity or NaN.
// Both parses read every text it writes back, to a number it writes alike:
// near the largest double, where rounding would leave the range, the last
// digit is rounded down instead (1.79769313486231E+308).
std::string NumberToText(double value);

} // namespace vantrel::model
