#pragma once

#include "model/Columns.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

namespace vantrel::tools {

using SampleRow = std::array<std::optional<std::string>, model::kColumnCount>;

// Realistic analyses for tests and benchmarks: departments, job titles,
// tasks, dates and analysts from fixed lists (a few with non-ASCII letters
// and apostrophes), observation data in plausible ranges, ratings from the
// real level names and results from model::Calculate. About one row in
// twelve was never calculated (its results are NULL) and a few descriptive
// fields are NULL. The same seed gives the same rows.
class SampleRows {
public:
    explicit SampleRows(std::uint64_t seed = 1995);
    // uniqueid stays NULL: the store assigns it.
    SampleRow next();

private:
    std::mt19937_64 m_random;
};

// Writes a new Strain.mdb (never over an existing file) holding `rows`
// sample rows, fast: one transaction, the file appearing whole when done.
void generateStrainDatabase(const std::filesystem::path& file, std::uint64_t rows,
                            std::uint64_t seed = 1995);

} // namespace vantrel::tools
