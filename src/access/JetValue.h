#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantrel::access {

// The kinds of column an Access (Jet 3 or Jet 4) table can have.
enum class JetType {
    Boolean,
    Byte,
    Integer,     // 16 bits
    LongInteger, // 32 bits
    Currency,
    Single,
    Double,
    DateTime,
    Binary,
    Text,
    Ole,
    Memo,
    ReplicationId,
    Decimal,
    Other, // attachments and other kinds newer engines added
};

// The name Access gives the kind in its table design ("Long Integer", "Memo").
std::string_view jetTypeName(JetType type);

struct JetColumn {
    std::string name; // UTF-8
    JetType type;
};

// Currency: a count of ten-thousandths, exact.
struct Currency {
    std::int64_t tenThousandths;
    friend bool operator==(const Currency&, const Currency&) = default;
};

// Date/Time as Jet keeps it: days since 30 December 1899, the fraction the
// time of day (for days before that date too, counted forwards).
struct DateTime {
    double days;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Decimal (Jet 4): the exact digits as a decimal text.
struct Decimal {
    std::string text;
    friend bool operator==(const Decimal&, const Decimal&) = default;
};

// Binary and OLE object columns: the bytes.
struct Bytes {
    std::vector<unsigned char> data;
    friend bool operator==(const Bytes&, const Bytes&) = default;
};

struct Null {
    friend bool operator==(const Null&, const Null&) = default;
};

// One field of a row as the file holds it. Texts (Text, Memo, Replication ID)
// are UTF-8; Byte, Integer and Long Integer come as std::int64_t.
using JetValue = std::variant<Null, bool, std::int64_t, float, double, Currency, DateTime, Decimal,
                              std::string, Bytes>;

using JetRow = std::vector<JetValue>;

// ISO 8601 text of a Jet date: "2024-03-15" at midnight, "10:30:00" on day
// zero (a time alone), "2024-03-15T10:30:00" otherwise; to the second.
std::string isoDateTime(DateTime value);

} // namespace vantrel::access
