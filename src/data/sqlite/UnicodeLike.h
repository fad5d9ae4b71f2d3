#pragma once

namespace vantrel::data::sqlite {

class Connection;

// Replaces SQLite's like() (the LIKE operator, with and without ESCAPE) on
// the connection by one that folds case for every letter, not only ASCII.
// '%' and '_' keep their meaning, and NULL still matches nothing.
void installUnicodeLike(const Connection& connection);

} // namespace vantrel::data::sqlite
