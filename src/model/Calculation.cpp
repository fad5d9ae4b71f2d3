#include "Calculation.h"

#include "Conversions.h"
#include "Multipliers.h"
#include "RatingScale.h"

#include <cmath>

namespace vantrel::model {

namespace {

// One run of the steps over one holder of texts. A value that cannot be had
// (a text that is no number, a division by zero, a result beyond a double)
// marks the run failed; the next write then records which result it was and
// writes nothing, and the run ends there.
class Steps {
public:
    explicit Steps(AnalysisFields& fields) : fields_(fields) {}

    double leading(Column column) {
        return convert([&] { return ParseLeadingNumber(fields_.text(column)); });
    }
    double whole(Column column) {
        return convert([&] { return ParseWholeNumber(fields_.text(column)); });
    }
    double finite(double value) {
        if (!std::isfinite(value))
            failing_ = true;
        return value;
    }
    double divide(double numerator, double denominator) {
        if (denominator == 0.0) {
            failing_ = true;
            return 0.0;
        }
        return finite(numerator / denominator);
    }

    // False, with the result named, when a value this step needed was not had.
    bool write(Column column, double value) {
        if (failing_) {
            result_.failedAt = column;
            return false;
        }
        fields_.setText(column, NumberToText(value));
        result_.written.push_back(column);
        return true;
    }

    // A level that is none of the scale's keeps the stored multiplier.
    bool writeRatingMultiplier(const RatingScale& scale) {
        const auto multiplier = scale.multiplierOf(fields_.text(scale.ratingColumn));
        return !multiplier || write(scale.multiplierColumn, *multiplier);
    }

    CalculationResult result() const { return result_; }

private:
    template <typename Parse> double convert(Parse parse) {
        if (failing_)
            return 0.0;
        try {
            return parse();
        } catch (const ConversionError&) {
            failing_ = true;
            return 0.0;
        }
    }

    AnalysisFields& fields_;
    bool failing_ = false;
    CalculationResult result_;
};

void run(Steps& s) {
    const double minutes =
        s.finite(s.leading(Column::ObsMin) + s.finite(s.leading(Column::ObsSec) / 60));
    if (!s.write(Column::EffortsPerMinute, s.divide(s.leading(Column::Efforts), minutes)))
        return;

    // Percentage duration: the observation time now has to be wholly numeric.
    const double effortSeconds = s.finite(
        100 * s.finite(s.finite(s.leading(Column::EffMin) * 60) + s.leading(Column::EffSec)));
    const double observedSeconds =
        s.finite(s.finite(s.whole(Column::ObsMin) * 60) + s.whole(Column::ObsSec));
    if (!s.write(Column::PercentDuration, s.divide(effortSeconds, observedSeconds)))
        return;

    // The bands read the 15-digit texts just written, not the unrounded values.
    const double effortsMultiplier =
        s.whole(Column::PercentDuration) == 100
            ? 3
            : effortsPerMinuteMultiplier(s.leading(Column::EffortsPerMinute));
    if (!s.write(Column::EffMinMult, effortsMultiplier) ||
        !s.write(Column::DurationMult, durationMultiplier(s.leading(Column::PercentDuration))))
        return;

    if (!s.writeRatingMultiplier(intensityScale()) || !s.writeRatingMultiplier(postureScale()) ||
        !s.writeRatingMultiplier(speedScale()))
        return;

    if (!s.write(Column::HoursMult, hoursPerDayMultiplier(s.leading(Column::HoursPerDay))))
        return;

    double score = s.whole(Column::EffMinMult);
    for (Column c : {Column::DurationMult, Column::IntensityMult, Column::PostureMult,
                     Column::SpeedMult, Column::HoursMult})
        score = s.finite(score * s.whole(c));
    s.write(Column::StrainIndex, score);
}

} // namespace

CalculationResult Calculate(AnalysisFields& fields) {
    Steps steps(fields);
    run(steps);
    return steps.result();
}

} // namespace vantrel::model
