#pragma once

#include "access/JetValue.h"
#include "access/TableReader.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vantrel::access {

// The text an analysis field shows for a value of an Access column: texts as
// stored, numbers through NumberToText (a Single by the digits it was typed
// with), Yes/No as "True" or "False", dates and times in ISO 8601, NULL as
// NULL. Throws AccessError (BadValue) for binary data, which has no text.
std::optional<std::string> fieldText(const JetValue& value);

// Told after each analysis written, with the number written so far.
using ImportProgress = std::function<void(std::uint64_t analyses)>;

struct ImportResult {
    std::uint64_t analyses = 0;
    // Where the Access file now is when it was converted in place; empty otherwise.
    std::filesystem::path keptOriginal;
};

// Copies every row of table Strain, read by strain, into a new Vantrel
// database at target, with the same uniqueids and each column as
// fieldText() gives it. All or nothing: target appears only complete.
// source names the Access file in messages. With inPlace, target is that
// file's own name: the Access file is first kept as "<target>.access" (or
// "<target>.access-2", ...), then the new database takes its name in one
// step; it is never modified. Throws AccessError; a failure leaves target
// as it was.
ImportResult importStrainTable(TableReader& strain, const std::filesystem::path& source,
                               const std::filesystem::path& target, bool inPlace,
                               const ImportProgress& progress = {});

// Converts the Access database source into a new Vantrel database target:
// in place when both name the same file, otherwise into a target that must
// not exist yet (source is then left as it is).
ImportResult importAccessDatabase(const std::filesystem::path& source,
                                  const std::filesystem::path& target,
                                  const ImportProgress& progress = {});

} // namespace vantrel::access
