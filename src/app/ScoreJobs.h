#pragma once

#include "data/CsvExport.h"

#include <filesystem>
#include <iosfwd>

namespace vantrel::app {

// vantrel --score-jobs IN.csv OUT.csv: the sub-tasks of a spreadsheet scored
// with the Revised Strain Index. IN.csv names its columns in a header row, in
// any order: job, task, task_hours, subtask, intensity (or borg_cr10),
// efforts_per_minute, seconds_per_exertion, posture, posture_degrees; rows of
// one job and task are the sub-tasks of that task: by the optional columns
// job_id and task_id where IN.csv has them (as --export-csv's jobs file
// does), else by the names. OUT.csv repeats every row and column, each text
// guarded as texts says, and adds IM, EM, DM, PM, HM, RSI, the task's COSI
// and the job's CUSI, each number in the shortest text that reads back as
// the same double; score columns IN.csv has already are replaced. A row
// whose sub-task fields are all empty (a job without tasks or a task
// without sub-tasks, as --export-csv writes them) is copied without scores.
// A header row with more semicolons than commas makes IN.csv one of ";"
// and decimal commas (a point is read too), and OUT.csv is written so.
// Figures the messages work out are told with sessionDecimal. IN.csv is a regular file or a pipe
// ("-": standard input), with no line over 1 MiB; a file is read twice rather than held. Every row
// that cannot be scored is named on err with its line and why; then nothing
// is written. OUT.csv appears only complete. Returns the exit status.
int scoreJobsCommand(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                     std::ostream& out, std::ostream& err,
                     data::CsvTexts texts = data::CsvTexts::SpreadsheetSafe,
                     char sessionDecimal = '.');

} // namespace vantrel::app
