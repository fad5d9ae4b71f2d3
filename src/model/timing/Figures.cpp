/*
 * Cuts one hand's exertions to the observed period, then derives count, durations and rates from
 * what is left and feeds duty cycle and frequency to the level formula.
 */
#include "Figures.h"

#include <algorithm>
#include <cmath>

namespace vantrel::model::timing {

std::optional<double> handActivityLevel(double dutyCyclePercent, double exertionsPerSecond) {
    // The negated comparisons also turn NaN away; an infinite frequency would make the quotient
    // below infinity over infinity.
    if (!(dutyCyclePercent > 0) || !(exertionsPerSecond > 0) || !std::isfinite(exertionsPerSecond))
        return std::nullopt;
    const double d = std::min(dutyCyclePercent, 100.0);
    const double f = std::pow(exertionsPerSecond, 1.31);
    // D = 50 and F = 0.5 give f of about 0.403 and a level of about 4.5.
    return std::max(0.0, 6.56 * std::log(d) * f / (1 + 3.18 * f));
}

HandFigures figuresOf(const std::vector<Exertion>& exertions, double periodFromMs,
                      double periodToMs) {
    HandFigures figures;
    const bool period = periodToMs > periodFromMs;
    if (period)
        figures.observedSeconds = (periodToMs - periodFromMs) / 1000;
    std::vector<double> lengths;
    for (const Exertion& e : exertions) {
        // Ordering the ends first lets a reversed exertion count like a forward one: 2500 to 500
        // ms in a period of 1000 to 5000 ms leaves 1.5 s.
        const double from = std::max(std::min(e.start.ms, e.end.ms), periodFromMs);
        const double to = std::min(std::max(e.start.ms, e.end.ms), periodToMs);
        if (to > from)
            lengths.push_back((to - from) / 1000);
    }
    figures.exertions = static_cast<int>(lengths.size());
    for (double seconds : lengths)
        figures.exertionSeconds += seconds;
    if (!lengths.empty()) {
        figures.meanSecondsPerExertion = figures.exertionSeconds / lengths.size();
        std::sort(lengths.begin(), lengths.end());
        const std::size_t half = lengths.size() / 2;
        figures.medianSecondsPerExertion =
            lengths.size() % 2 ? lengths[half] : (lengths[half - 1] + lengths[half]) / 2;
    }
    if (period) {
        figures.effortsPerMinute = figures.exertions / (figures.observedSeconds / 60);
        // Overlapping exertions each count in full, so this can pass 100; only the level caps it.
        figures.dutyCyclePercent = 100 * figures.exertionSeconds / figures.observedSeconds;
        figures.handActivityLevel = handActivityLevel(*figures.dutyCyclePercent,
                                                      figures.exertions / figures.observedSeconds);
    }
    return figures;
}

} // namespace vantrel::model::timing
