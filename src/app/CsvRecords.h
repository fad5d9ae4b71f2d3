#pragma once

#include "data/CsvExport.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::app {

// A record of a CSV text and the line it starts on (1 for the first), so that
// a message can point the analyst at it in a text editor or a spreadsheet.
struct CsvRecord {
    std::size_t line = 0;
    std::vector<std::string> fields;
    bool quoted = false; // a field of it is in quotes
};

// The text is not CSV as RFC 4180 writes it; what() says why, line() where.
class CsvSyntaxError : public std::runtime_error {
public:
    CsvSyntaxError(std::size_t line, const std::string& what)
        : std::runtime_error(what), m_line(line) {}
    std::size_t line() const { return m_line; }

private:
    std::size_t m_line;
};

// Reads RFC 4180: fields separated by commas, records by CRLF (or a bare LF),
// quoted fields with doubled quotes and line breaks inside. A byte-order mark
// at the start is skipped; the text must be UTF-8. Empty lines are no
// records. Reads one record at a time, from a text held whole (which must
// outlive the reader) or from a source that gives it piece by piece, so that
// a large text is never held twice.
class CsvRecordReader {
public:
    // Appends the next bytes of the text to its argument; false at the end.
    using Source = std::function<bool(std::string&)>;

    explicit CsvRecordReader(std::string_view text);
    explicit CsvRecordReader(Source source);
    // The next record into record, its fields' storage reused; false at the
    // end of the text. Throws CsvSyntaxError, and what the source throws.
    bool next(CsvRecord& record);
    // ',' or ';', from the first line of the text (the header row): ';' when
    // it holds more semicolons than commas outside quotes, as a spreadsheet
    // set to a decimal comma writes CSV. The reader then splits by it.
    // Call before the first record. Throws what the source throws.
    char chooseSeparator();
    void setSeparator(char separator) { m_separator = separator; }
    // The next line that is not empty, as it is, without its line break;
    // valid until the next call. For a record known to be one line without
    // quotes, whose fields need no reading. false at the end of the text.
    bool nextLine(std::string_view& line);

private:
    bool fill();
    enum class Parsed { Record, EmptyLine, NeedMore };
    Parsed parse(CsvRecord& record);

    Source m_source;
    std::string m_buffer;    // what the source gave and is not read yet
    std::string_view m_text; // the text, or m_buffer
    bool m_atEnd = false;    // m_text holds the rest of the text
    bool m_started = false;  // the byte-order mark is behind
    std::size_t m_at = 0;
    std::size_t m_line = 1;
    char m_separator = ',';
};

// Every record of the text at once. Throws CsvSyntaxError.
std::vector<CsvRecord> readCsvRecords(std::string_view text);

// One field as RFC 4180 writes it: quoted when it holds the separator, a
// quote or a line break, quotes doubled. SpreadsheetSafe: a text a
// spreadsheet would run as a formula gets a leading apostrophe, as
// --export-csv writes it.
void appendCsvField(std::string& out, std::string_view field, data::CsvTexts texts,
                    char separator = ',');

} // namespace vantrel::app
