/*
 * Turns a score's text into a band and a band into a colour. The text goes through the tolerant
 * parse, so words after the number are ignored and a non-empty text without a number counts as 0
 * and comes out green.
 */
#include "RiskBand.h"

#include "Conversions.h"

namespace vantrel::model {

namespace {

bool startsNegative(std::string_view text) {
    for (char c : text) {
        // Skips the blanks that ParseLeadingNumber drops, so the sign seen here is that of the
        // number that overflowed.
        if (c == ' ' || c == '\t' || c == '\n')
            continue;
        return c == '-';
    }
    return false;
}

} // namespace

RiskBand riskBandOf(std::string_view scoreText) {
    if (scoreText.empty())
        return RiskBand::White;
    double value = 0;
    try {
        value = ParseLeadingNumber(scoreText);
    } catch (const ConversionError&) {
        // Beyond a double's range: as far from the bands as a number can be.
        return startsNegative(scoreText) ? RiskBand::Green : RiskBand::Red;
    }
    if (value >= 7)
        return RiskBand::Red;
    if (value <= 3)
        return RiskBand::Green;
    return RiskBand::Yellow;
}

Rgb bandColour(RiskBand band) {
    switch (band) {
    case RiskBand::White:
        return {255, 255, 255};
    case RiskBand::Red:
        return {255, 0, 0};
    case RiskBand::Green:
        return {0, 255, 0};
    case RiskBand::Yellow:
        return {255, 255, 0};
    }
    return {255, 255, 255};
}

} // namespace vantrel::model
