#pragma once

#include "data/PasswordPrompt.h"
#include "data/ServerWait.h"
#include "data/Store.h"

#include <memory>
#include <string_view>

namespace vantrel::data {

// Opens table Strain where location says: a PostgreSQL connection URI
// (postgresql://server/database) or the path of a Strain.mdb file. With
// createFile, a file that does not exist yet is made first, empty.
std::unique_ptr<Store> openStore(std::string_view location, const PasswordPrompt& prompt = {},
                                 bool createFile = false, WaitHook waiting = {});

// Copies every analysis of from into to, in uniqueid order, all or nothing.
// The uniqueids stay as they are when to holds no analysis yet; otherwise to
// gives the copies new ones after its own. Others go on saving in a team
// database meanwhile: it is locked only for the moment it takes to move its
// key sequence past the copies. Returns how many were copied.
std::int64_t copyAnalyses(Store& from, Store& to);

} // namespace vantrel::data
