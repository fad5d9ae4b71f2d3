#pragma once

#include "report/ReportStills.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::platform {
class Printer;
}

namespace vantrel::report {

// The value of a field of the analysis being printed, by the name the report
// spells (letter case aside); nullopt is NULL. Throws when it cannot be read.
using FieldReader = std::function<std::optional<std::string>(std::string_view name)>;

// The one-page report of an analysis, printed as copies separate documents
// (none when copies is below 1). A failure of the printer or of a field read
// propagates at once: the document in progress is neither ended nor drawn
// further, the ones ended before stay printed. The first of the stills (the
// pictures kept from the task's video) goes under the line to sign on,
// where the page has room for it; the others follow on sheets of their own.
void printStrainReport(platform::Printer& printer, const FieldReader& field, int copies,
                       const std::vector<ReportStill>& stills = {});

} // namespace vantrel::report
