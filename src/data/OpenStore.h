#pragma once

#include "data/OpenOptions.h"
#include "data/Store.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace vantrel::data {

// The one way to open table Strain, where location says: a PostgreSQL
// connection URI (postgresql://server/database), checked by the server's
// store, or the path of a Strain.mdb file, checked by the file's store. It
// checks everything a cursor relies on before anything can go wrong
// halfway, creates nothing (but the empty file options.createFile asks for)
// and writes nothing; each failure is a DatabaseError whose text names the
// database and the problem.
std::unique_ptr<Store> openStore(std::string_view location, OpenOptions options = {});

// For reading only: a file that cannot be written opens as well.
inline std::unique_ptr<Store> openStoreForReading(std::string_view location,
                                                  PasswordPrompt prompt = {}) {
    return openStore(location, {.access = Access::ReadOnly, .prompt = std::move(prompt)});
}

// Copies every analysis of from into to, in uniqueid order, all or nothing.
// The uniqueids stay as they are when to holds no analysis yet; otherwise to
// gives the copies new ones after its own. From file to file every value
// keeps its storage class and bytes (a DatabaseError, and nothing copied,
// when to's column types would change one); to or from a server every value
// goes as its text. Others go on saving in a team database meanwhile: it is
// locked only for the moment it takes to move its key sequence past the
// copies. Returns how many were copied.
std::int64_t copyAnalyses(Store& from, Store& to);

// Copies every analysis of from, with its uniqueid, into a new Strain.mdb
// at target, which appears only complete; an existing file there is left as
// it is (AlreadyExists) and nothing is removed. From a file the new table
// takes values as from's does, so that each keeps its storage class and bytes.
std::int64_t copyAnalysesToNewFile(Store& from, const std::filesystem::path& target);

} // namespace vantrel::data
