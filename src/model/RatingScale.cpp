/*
 * Holds three fixed five-level rating tables and finds a level's factor by its name. Each accessor
 * builds its table on the first call and from then on returns a reference to that same constant
 * object, which lives until the program ends. A table also carries two Column values, one for the
 * rating and one for its multiplier.
 */
#include "RatingScale.h"

namespace vantrel::model {

std::optional<double> RatingScale::multiplierOf(std::string_view levelName) const {
    for (const RatingLevel& level : levels) {
        // Names are unique within one scale but not across them: "Fair" gives 1.5 for posture and
        // 1 for speed, so the lookup has to go to the right table.
        if (level.name == levelName)
            return level.multiplier;
    }
    return std::nullopt;
}

const RatingScale& intensityScale() {
    // The views in the levels point at string literals, which outlive the table.
    static const RatingScale scale{
        Column::Intensity,
        Column::IntensityMult,
        {{
            {"Light", "Barely noticeable or relaxed effort", 1},
            {"Somewhat Hard", "Noticeable or definite effort", 3},
            {"Hard", "Obvious effort; unchanged facial expression", 6},
            {"Very Hard", "Substantial effort; changes facial expression", 9},
            {"Near Maximal", "Uses shoulder or trunk to generate force", 13},
        }},
    };
    return scale;
}

const RatingScale& postureScale() {
    // The two mildest levels share the factor 1, so a level can't be found back from its
    // multiplier.
    static const RatingScale scale{
        Column::Posture,
        Column::PostureMult,
        {{
            {"Very Good",
             "Perfectly neutral. Wrist extension 0-10 degrees, wrist flexion 0-5 degrees, ulnar "
             "deviation 0-10 degrees.",
             1},
            {"Good",
             "Near neutral. Wrist extension 11-25 degrees, wrist flexion 6-15 degrees, ulnar "
             "deviation 11-15 degrees.",
             1},
            {"Fair",
             "Nonneutral. Wrist extension 26-40 degrees, wrist flexion 16-30 degrees, ulnar "
             "deviation 16-20 degrees.",
             1.5},
            {"Bad",
             "Marked deviation. Wrist extension 41-55 degrees, wrist flexion 31-50 degrees, ulnar "
             "deviation 21-25 degrees.",
             2},
            {"Very Bad",
             "Near extreme. Wrist extension > 60 degrees, wrist flexion >50 degrees, ulnar "
             "deviation > 25 degrees.",
             3},
        }},
    };
    return scale;
}

const RatingScale& speedScale() {
    // The first three levels all give 1; a faster pace starts to count at "Fast".
    static const RatingScale scale{
        Column::Speed,
        Column::SpeedMult,
        {{
            {"Very Slow", "Extremely relaxed pace", 1},
            {"Slow", "Taking one's own time", 1},
            {"Fair", "Normal speed of motion", 1},
            {"Fast", "Rushed, but able to keep up", 1.5},
            {"Very Fast", "Rushed and barely able or unable to keep up", 2},
        }},
    };
    return scale;
}

} // namespace vantrel::model
