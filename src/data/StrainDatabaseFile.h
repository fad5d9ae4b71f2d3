#pragma once

#include <filesystem>

namespace vantrel::data {

// Writes a new Strain.mdb holding the empty table Strain of schema.sql.
// For the tools and the tests only: the application never creates the file.
// Never overwrites: when the file exists it throws DatabaseError
// (AlreadyExists) and leaves it alone. The file appears whole or not at all.
void createStrainDatabase(const std::filesystem::path& file);

} // namespace vantrel::data
