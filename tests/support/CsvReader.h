#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// An RFC 4180 reader for checking what the program writes and what other
// tools print: fields separated by commas, records by CRLF (or LF), quoted
// fields with doubled quotes inside. It keeps whether a field was quoted, so
// that an empty quoted field ("") stays apart from an empty unquoted one.
namespace vantrel::testing::csv {

struct Field {
    std::string text;
    bool quoted = false;
    friend bool operator==(const Field&, const Field&) = default;
};

using Record = std::vector<Field>;

class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline std::vector<Record> parse(std::string_view text) {
    std::vector<Record> records;
    Record record;
    Field field;
    std::size_t i = 0;
    bool fieldStarted = false;
    const auto endField = [&] {
        record.push_back(std::move(field));
        field = {};
        fieldStarted = false;
    };
    const auto endRecord = [&] {
        endField();
        records.push_back(std::move(record));
        record.clear();
    };
    while (i < text.size()) {
        const char c = text[i];
        if (!fieldStarted && c == '"') {
            field.quoted = true;
            fieldStarted = true;
            ++i;
            for (;;) {
                if (i >= text.size())
                    throw ParseError("a quoted field is not closed");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.text += text[i++];
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
                throw ParseError("text after a closing quote");
            continue;
        }
        if (c == ',') {
            endField();
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++i;
            endRecord();
            continue;
        }
        if (field.quoted)
            throw ParseError("text after a closing quote");
        if (c == '"')
            throw ParseError("a quote inside an unquoted field");
        fieldStarted = true;
        field.text += c;
        ++i;
    }
    if (fieldStarted || !record.empty())
        endRecord();
    return records;
}

} // namespace vantrel::testing::csv
