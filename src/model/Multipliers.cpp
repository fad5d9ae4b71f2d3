/*
 * Three step functions that turn a measurement into a factor by testing ascending limits, so the
 * first match wins and the tests must keep their order.
 */
#include "Multipliers.h"

namespace vantrel::model {

double effortsPerMinuteMultiplier(double e) {
    // Here 4 itself already gives 1, while 8, 14 and 19 stay in the band below.
    if (e < 4)
        return 0.5;
    if (e <= 8)
        return 1;
    if (e <= 14)
        return 1.5;
    if (e <= 19)
        return 2;
    return 3;
}

double durationMultiplier(double d) {
    if (d < 10)
        return 0.5;
    if (d < 30)
        return 1;
    if (d < 50)
        return 1.5;
    if (d < 80)
        return 2;
    return 3;
}

double hoursPerDayMultiplier(double h) {
    if (h <= 1)
        return 0.25;
    if (h <= 2)
        return 0.5;
    if (h <= 4)
        return 0.75;
    if (h <= 8)
        return 1;
    return 1.5;
}

} // namespace vantrel::model
