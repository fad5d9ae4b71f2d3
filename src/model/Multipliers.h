#pragma once

namespace vantrel::model {

// Efforts per minute: closed at the top of each band.
double effortsPerMinuteMultiplier(double effortsPerMinute);

// Percentage duration of effort: open at the top of each band.
double durationMultiplier(double percentDuration);

// Hours per day at the task: closed at the top of each band.
double hoursPerDayMultiplier(double hoursPerDay);

} // namespace vantrel::model
