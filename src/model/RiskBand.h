#pragma once

#include <string_view>

namespace vantrel::model {

enum class RiskBand { White, Red, Green, Yellow };

struct Rgb {
    int red;
    int green;
    int blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The score field's colour before its text has ever changed.
inline constexpr Rgb kUncalculatedScoreColour{192, 192, 192};

// Empty text is white; otherwise the leading number decides: >= 7 red,
// <= 3 green, yellow between. A number beyond a double's range counts by sign.
RiskBand riskBandOf(std::string_view scoreText);

Rgb bandColour(RiskBand band);

} // namespace vantrel::model
