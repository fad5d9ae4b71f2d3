#include "Calculation.h"

#include "Conversions.h"
#include "Multipliers.h"
#include "RatingScale.h"

#include <cmath>

namespace vantrel::model {

namespace {

// Any failure of a step ends the calculation; this carries it to the one handler.
struct StepFailed {};

double leading(const AnalysisFields& fields, Column column) {
    try {
        return ParseLeadingNumber(fields.text(column));
    } catch (const ConversionError&) {
        throw StepFailed{};
    }
}

double whole(const AnalysisFields& fields, Column column) {
    try {
        return ParseWholeNumber(fields.text(column));
    } catch (const ConversionError&) {
        throw StepFailed{};
    }
}

double finite(double value) {
    if (!std::isfinite(value))
        throw StepFailed{};
    return value;
}

double divide(double numerator, double denominator) {
    if (denominator == 0.0)
        throw StepFailed{};
    return finite(numerator / denominator);
}

void write(AnalysisFields& fields, Column column, double value) {
    fields.setText(column, NumberToText(value));
}

void writeRatingMultiplier(AnalysisFields& fields, const RatingScale& scale) {
    if (const auto multiplier = scale.multiplierOf(fields.text(scale.ratingColumn)))
        write(fields, scale.multiplierColumn, *multiplier);
}

void runSteps(AnalysisFields& f) {
    // Efforts per minute.
    {
        const double obsMin = leading(f, Column::ObsMin);
        const double obsSec = leading(f, Column::ObsSec);
        const double efforts = leading(f, Column::Efforts);
        const double minutes = finite(obsMin + finite(obsSec / 60));
        write(f, Column::EffortsPerMinute, divide(efforts, minutes));
    }
    // Percentage duration: the observation time now has to be wholly numeric.
    {
        const double effMin = leading(f, Column::EffMin);
        const double effSec = leading(f, Column::EffSec);
        const double effortSeconds = finite(100 * finite(finite(effMin * 60) + effSec));
        const double observedSeconds =
            finite(finite(whole(f, Column::ObsMin) * 60) + whole(f, Column::ObsSec));
        write(f, Column::PercentDuration, divide(effortSeconds, observedSeconds));
    }
    // The bands read the 15-digit texts just written, not the unrounded values.
    if (whole(f, Column::PercentDuration) == 100)
        write(f, Column::EffMinMult, 3);
    else
        write(f, Column::EffMinMult,
              effortsPerMinuteMultiplier(leading(f, Column::EffortsPerMinute)));
    write(f, Column::DurationMult, durationMultiplier(leading(f, Column::PercentDuration)));

    writeRatingMultiplier(f, intensityScale());
    writeRatingMultiplier(f, postureScale());
    writeRatingMultiplier(f, speedScale());

    write(f, Column::HoursMult, hoursPerDayMultiplier(leading(f, Column::HoursPerDay)));

    double score = whole(f, Column::EffMinMult);
    for (Column c : {Column::DurationMult, Column::IntensityMult, Column::PostureMult,
                     Column::SpeedMult, Column::HoursMult})
        score = finite(score * whole(f, c));
    write(f, Column::StrainIndex, score);
}

} // namespace

bool Calculate(AnalysisFields& fields, CalculationFeedback& feedback) {
    try {
        runSteps(fields);
        return true;
    } catch (const StepFailed&) {
    } catch (const ConversionError&) {
    }
    feedback.showError(kCalculationErrorMessage);
    feedback.beep();
    return false;
}

} // namespace vantrel::model
