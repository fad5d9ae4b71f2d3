#include "ActionLevel.h"

#include "Inputs.h"

#include <cmath>

namespace vantrel::model::rsi {

double actionLevelFrom(std::string_view settingText) {
    // Read as strictly as a score input; the range of efforts per minute,
    // above 0, is the one a level needs.
    const NumberReading reading = readNumber(Field::EffortsPerMinute, settingText);
    if (!reading.ok() || !std::isfinite(reading.value))
        return kDefaultActionLevel;
    return reading.value;
}

} // namespace vantrel::model::rsi
