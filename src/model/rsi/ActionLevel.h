#pragma once

#include <string_view>

// The score at which an organisation wants a job looked at: a screening
// level it decides for itself, not a diagnosis. RSI, COSI and CUSI are
// coloured against it.
namespace vantrel::model::rsi {

inline constexpr double kDefaultActionLevel = 10.0;

// The level a setting's text names: one number above 0, blanks around it
// allowed; anything else (no setting, a typing error) leaves the default.
double actionLevelFrom(std::string_view settingText);

// A score above the level calls for action; one at the level does not yet.
inline bool exceedsActionLevel(double score, double level) {
    return score > level;
}

} // namespace vantrel::model::rsi
