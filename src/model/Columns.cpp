/*
 * Maps columns to table names and back through one array indexed by the enum's value, so the names
 * must stay in the enum's order.
 */
#include "Columns.h"

#include <algorithm>
#include <cctype>

namespace vantrel::model {

const std::array<std::string_view, kColumnCount>& columnNames() {
    static constexpr std::array<std::string_view, kColumnCount> names{
        "uniqueid",    "employer",        "job",          "task",
        "date",        "analyst",         "ObsMin",       "ObsSec",
        "EffMin",      "EffSec",          "Efforts",      "hoursPerDay",
        "intensity",   "posture",         "speed",        "effortsPerMinute",
        "EffMinMult",  "percentduration", "DurationMult", "IntensityMult",
        "PostureMult", "SpeedMult",       "HoursMult",    "strainindex",
    };
    return names;
}

std::string_view columnName(Column column) {
    // A value cast from outside the enum makes at() throw std::out_of_range.
    return columnNames().at(static_cast<int>(column));
}

std::optional<Column> findColumn(std::string_view name) {
    const auto sameLetters = [](char a, char b) {
        // tolower is undefined for negative values other than EOF, which a plain char may hold,
        // hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    const auto& names = columnNames();
    for (int i = 0; i < kColumnCount; ++i) {
        // Lengths must match too, so "Obs" does not find "ObsMin".
        if (std::ranges::equal(names[i], name, sameLetters))
            return static_cast<Column>(i);
    }
    return std::nullopt;
}

} // namespace vantrel::model
