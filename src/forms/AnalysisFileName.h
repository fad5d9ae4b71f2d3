#pragma once

#include <QString>

namespace vantrel::forms {

// A file name made from an analysis, for the files it is printed or saved
// to: its department, job and task joined by " - ", each made safe as part of
// a file name on every common system (no path separators, reserved
// characters or names, leading or trailing dots and blanks; at most 120
// characters), followed by the extension ("pdf"). "Analysis" when all three
// are empty.
QString analysisFileName(const QString& employer, const QString& job, const QString& task,
                         const QString& extension);

// The analyst's documents folder (the home folder where there is none)
// joined with the file name.
QString inDocumentsFolder(const QString& fileName);

} // namespace vantrel::forms
