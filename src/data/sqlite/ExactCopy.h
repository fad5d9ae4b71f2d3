#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vantrel::data::sqlite {

class Connection;

// The CREATE TABLE of a table Strain whose columns store values as those of
// from's table Strain do: each column with the type of the same affinity, so
// that a value copied over keeps its storage class and bytes.
std::string strainTableLike(const Connection& from);

// Copies every row of from's table Strain into to's, in uniqueid order,
// inside a write transaction on to that the caller holds; each value goes
// over as it is stored (a REAL with all its bits, -0.0 included, a BLOB as
// its bytes). With keepKeys the uniqueids stay, else to numbers the copies.
// When to would store a value otherwise (its column's type converts it), a
// DatabaseError names the column and the analysis, and the caller rolls back.
// Returns how many rows were copied; without keepKeys, newKeys (when given)
// gets each copy's new key under its old one.
std::int64_t copyRowsExactly(const Connection& from, const Connection& to, bool keepKeys,
                             std::map<std::int64_t, std::int64_t>* newKeys = nullptr);

} // namespace vantrel::data::sqlite
