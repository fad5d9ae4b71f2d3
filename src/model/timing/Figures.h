#pragma once

#include "TimingStudy.h"

#include <optional>
#include <vector>

namespace vantrel::model::timing {

// The figures of one hand over an observed period, in seconds of the video or
// the clock. Only the part of an exertion inside the period counts: one that
// starts before In counts from In, one that runs past Out counts up to Out, and
// one wholly outside (or of no length once cut) is not counted at all. An
// exertion cut so is still one exertion.
struct HandFigures {
    double observedSeconds = 0;
    int exertions = 0;
    double exertionSeconds = 0;
    // None while the period has no length.
    std::optional<double> effortsPerMinute;
    std::optional<double> dutyCyclePercent;
    // None without an exertion.
    std::optional<double> meanSecondsPerExertion;
    std::optional<double> medianSecondsPerExertion;
    // For reference; none where the level is not defined (see handActivityLevel).
    std::optional<double> handActivityLevel;
};

// periodFromMs..periodToMs: the observed period; an empty or reversed one
// gives figures of no period (no rates, no level).
HandFigures figuresOf(const std::vector<Exertion>& exertions, double periodFromMs,
                      double periodToMs);

// The Hand Activity Level from the duty cycle D (% of the observed time) and
// the frequency F (exertions per second), after Radwin et al. (2015):
// 6.56 ln(D) F^1.31 / (1 + 3.18 F^1.31). None when D <= 0 or F <= 0, where the
// logarithm or the frequency leaves no level; D above 100 is taken as 100, and
// a level below 0 (D under 1 %) as 0, the bottom of the scale.
std::optional<double> handActivityLevel(double dutyCyclePercent, double exertionsPerSecond);

} // namespace vantrel::model::timing
