#pragma once

#include "JobDraft.h"
#include "report/ReportStills.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace vantrel::platform {
class Printer;
}

namespace vantrel::forms::jobs {

// A job beside its proposal, field by field: the field, the job's text, the
// proposal's text, and for a score the change ("CUSI 14.20 → 8.10, −43 %").
QList<QStringList> comparisonRows(const JobDraft& before, const JobDraft& after);

// "14.20 → 8.10, −43 %": a score of a job beside that of its proposal.
QString scoreChange(std::optional<double> before, std::optional<double> after);

// The latest proposal made from a job, and how many the job has.
struct LatestProposal {
    JobDraft draft;
    int count = 1;
};

// The printed job, one document on as few sheets as it needs: who and what,
// each task with its sub-tasks' inputs in their units, the multipliers and
// RSI, the COSI of each task and the CUSI of the job; for a proposal, the
// job it changes beside it with the change in every score, and for a job
// with proposals, its latest proposal beside it the same way; then the
// charts; then the stills kept from the sub-tasks' videos. `original` is the
// job a proposal changes, or nothing; `proposal` is left out of a
// proposal's report. Failures of the printer propagate (PrinterError); the
// document is then not ended.
void printJobReport(platform::Printer& printer, const JobDraft& job,
                    const std::optional<JobDraft>& original, double actionLevel,
                    const std::optional<LatestProposal>& proposal = std::nullopt,
                    const std::vector<report::ReportStill>& stills = {});

} // namespace vantrel::forms::jobs
