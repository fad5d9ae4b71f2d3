#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vantrel::model {

// The 24 columns of one analysis, in the order the table declares them.
enum class Column : int {
    UniqueId,
    Employer,
    Job,
    Task,
    Date,
    Analyst,
    ObsMin,
    ObsSec,
    EffMin,
    EffSec,
    Efforts,
    HoursPerDay,
    Intensity,
    Posture,
    Speed,
    EffortsPerMinute,
    EffMinMult,
    PercentDuration,
    DurationMult,
    IntensityMult,
    PostureMult,
    SpeedMult,
    HoursMult,
    StrainIndex,
};

inline constexpr int kColumnCount = 24;

// Column names as the table spells them.
const std::array<std::string_view, kColumnCount>& columnNames();

std::string_view columnName(Column column);

// Looks a column up by name without regard to case ("StrainIndex" finds strainindex).
std::optional<Column> findColumn(std::string_view name);

} // namespace vantrel::model
