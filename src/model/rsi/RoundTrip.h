#pragma once

#include <charconv>
#include <string>

namespace vantrel::model::rsi {

// The shortest text that reads back as the same double ("." as the decimal
// point, whatever the locale).
inline std::string roundTripText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

} // namespace vantrel::model::rsi
