#pragma once

#include "model/rsi/Scores.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A job rated with the Revised Strain Index as it is kept: who and what was
// observed, its tasks and their sub-tasks in the order the analyst entered
// them. An id of 0 is one not stored yet.
namespace vantrel::data::jobs {

// How the analyst gave the intensity: as a fraction of maximum strength, or
// on Borg's CR-10 scale (stored as the fraction, CR-10 / 10, all the same).
enum class IntensityScale { Fraction, BorgCR10 };

struct Subtask {
    std::int64_t id = 0;
    std::string name;
    model::rsi::Subtask inputs;
    IntensityScale scale = IntensityScale::Fraction;
    friend bool operator==(const Subtask&, const Subtask&) = default;
};

struct Task {
    std::int64_t id = 0;
    std::string name;
    double hoursPerDay = 0;
    std::vector<Subtask> subtasks;
    friend bool operator==(const Task&, const Task&) = default;
};

struct Job {
    std::int64_t id = 0;
    std::string department;
    std::string title;
    std::string date;
    std::string analyst;
    // Free text: observations, recommendations.
    std::string notes;
    // The 1995 analysis (uniqueid in Strain) it was started from, if any.
    std::optional<std::int64_t> analysis;
    // The job this one proposes to change, if it is a proposal.
    std::optional<std::int64_t> proposalOf;
    std::vector<Task> tasks;
    friend bool operator==(const Job&, const Job&) = default;
};

// One line of the list of stored jobs.
struct JobSummary {
    std::int64_t id = 0;
    std::string department;
    std::string title;
    std::string date;
    std::string analyst;
    friend bool operator==(const JobSummary&, const JobSummary&) = default;
};

// The scores' inputs of a job, as model::rsi takes them.
std::vector<model::rsi::Task> scoreInputs(const Job& job);

// A Borg CR-10 rating as text and as the fraction kept for it: the fraction
// is the double nearest to the decimal rating divided by ten, and the text
// is the fraction's shortest digits with the point moved, so that each reads
// back as the other ("3.33333333333333" and 0.333333333333333).
std::string borgText(double fraction);
// Nothing when `rating` is not one number ("." as the point, an exponent allowed).
std::optional<double> fractionOfBorgText(std::string_view rating);

} // namespace vantrel::data::jobs
