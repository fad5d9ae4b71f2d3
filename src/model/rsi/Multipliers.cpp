/*
 * Five stateless formulas, four of them switching pieces at a break constant, that take their
 * input as given without testing its range. The tests before the logarithms send zero and negative
 * values to the lower piece.
 */
#include "Multipliers.h"

#include <cmath>

namespace vantrel::model::rsi {

double intensityMultiplier(double i) {
    if (i <= kIntensityBreak)
        return 30.0 * i * i * i - 15.6 * i * i + 13.0 * i + 0.4;
    return 36.0 * i * i * i - 33.3 * i * i + 24.77 * i - 1.86;
}

double effortsMultiplier(double e) {
    // Above 90 a power law takes over; it is never zero there.
    if (e <= kEffortsBreak)
        return 0.10 + 0.25 * e;
    return 0.00334 * std::pow(e, 1.96);
}

double durationMultiplier(double d) {
    if (d <= kDurationBreak)
        return 0.45 + 0.31 * d;
    return 19.17 * std::log(d) - 59.44;
}

double postureMultiplier(Posture posture, double degrees) {
    // At 0 degrees this gives 1.2 - 0.2 = 1, the same start as extension.
    if (posture == Posture::Flexion)
        return 1.2 * std::exp(0.009 * degrees) - 0.2;
    if (degrees <= kExtensionBreak)
        return 1.0;
    // Counts from the break: 50 degrees give 1 + 0.00028 * 400 = 1.112.
    const double beyond = degrees - kExtensionBreak;
    return 1.0 + 0.00028 * beyond * beyond;
}

double hoursMultiplier(double h) {
    if (h <= kHoursBreak)
        return 0.20;
    return 0.042 * h + 0.090 * std::log(h) + 0.477;
}

} // namespace vantrel::model::rsi
