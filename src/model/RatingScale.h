#pragma once

#include "Columns.h"

#include <array>
#include <optional>
#include <string_view>

namespace vantrel::model {

struct RatingLevel {
    std::string_view name;
    std::string_view description;
    double multiplier;
};

// One of the three five-level scales, mildest level first.
struct RatingScale {
    Column ratingColumn;
    Column multiplierColumn;
    std::array<RatingLevel, 5> levels;

    // The multiplier of the level whose name equals the text exactly (case,
    // blanks and length included), or nothing.
    std::optional<double> multiplierOf(std::string_view levelName) const;
};

const RatingScale& intensityScale();
const RatingScale& postureScale();
const RatingScale& speedScale();

} // namespace vantrel::model
