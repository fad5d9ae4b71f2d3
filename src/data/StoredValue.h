#pragma once

#include <cstdint>
#include <string>

namespace vantrel::data {

// A column's value exactly as the store holds it, beside its text: in the
// file its storage class and its number or bytes (another program may have
// stored the number 5, the text "5" or the bytes x'35', which all read as
// "5"), on the server its text. Given back to the store's optimistic write,
// it compares equal only to that same value.
struct StoredValue {
    enum class Type { Null, Integer, Real, Text, Blob };
    Type type = Type::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes; // Text and Blob
    friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

} // namespace vantrel::data
