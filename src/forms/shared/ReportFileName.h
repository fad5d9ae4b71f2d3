#pragma once

#include <QString>

namespace vantrel::forms {

// The name a file made from one analysis is offered under: department, job
// and task joined by " - ", the empty ones left out, and made safe as a file
// name on every system the analyst may copy it to. "Strain Index analysis"
// when all three are empty.
QString reportFileBaseName(const QString& department, const QString& job, const QString& task);

// The analyst's documents folder, or the home folder where there is none
// or where it does not exist.
QString documentsFolder();

// The documents folder with
// the analysis's file name and the suffix ("pdf", "csv") after a dot.
QString proposedReportPath(const QString& department, const QString& job, const QString& task,
                           const QString& suffix);

} // namespace vantrel::forms
