#pragma once

// The five multipliers of the Revised Strain Index. Each is continuous in its
// input apart from where the published pieces do not quite meet (see the
// tests); the breakpoint belongs to the lower piece.
namespace vantrel::model::rsi {

enum class Posture { Flexion, Extension };

inline constexpr double kIntensityBreak = 0.4;  // fraction of maximum strength
inline constexpr double kEffortsBreak = 90.0;   // efforts per minute
inline constexpr double kDurationBreak = 60.0;  // seconds per exertion
inline constexpr double kExtensionBreak = 30.0; // degrees of wrist extension
inline constexpr double kHoursBreak = 0.05;     // hours per day

// IM, of the intensity as a fraction of maximum strength (0 to 1).
double intensityMultiplier(double intensity);

// EM, of the efforts per minute (above 0).
double effortsMultiplier(double effortsPerMinute);

// DM, of the seconds per exertion (above 0).
double durationMultiplier(double secondsPerExertion);

// PM, of the hand/wrist angle in degrees (0 to 90) of flexion or extension.
double postureMultiplier(Posture posture, double degrees);

// HM, of the hours per day at the task (above 0).
double hoursMultiplier(double hoursPerDay);

} // namespace vantrel::model::rsi
