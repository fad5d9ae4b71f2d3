/*
 * Splits CSV text into records or raw lines, and writes single fields back out with quotes where
 * needed. The three reading methods share one pattern: try with the bytes in m_text and, when
 * these end too soon, call fill() and try again. They share m_at, the first unread byte, and
 * m_line, its line number. Apart from skipping the byte-order mark, both move on only once a whole
 * record or line has been taken, so an attempt that ran out of bytes can be repeated from the same
 * place, whatever the size of the source's pieces.
 */
#include "CsvRecords.h"

#include <algorithm>

namespace vantrel::app {

namespace {

// The length of the UTF-8 sequence at text[i], or 0 when it is not one
// (overlong forms, surrogates and code points above U+10FFFF included).
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // Only the second byte's range depends on the lead byte; later ones are 80 to BF. ED A0 80, a
    // surrogate, fails because high is 9F after ED, and F4 90 80 80 fails because it would be
    // U+110000.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

// line: the line text starts on.
void checkUtf8(std::string_view text, std::size_t line) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8Length(text, i);
        if (length == 0)
            throw CsvSyntaxError(line, "the text is not UTF-8");
        if (text[i] == '\n')
            ++line;
        i += length;
    }
}

} // namespace

CsvRecordReader::CsvRecordReader(std::string_view text) : m_text(text), m_atEnd(true) {
}

CsvRecordReader::CsvRecordReader(Source source) : m_source(std::move(source)) {
}

// Gives the source's next bytes after the unread rest; false when there are none.
bool CsvRecordReader::fill() {
    if (m_atEnd)
        return false;
    // The record goes on beyond what the source gave so far: it is read again
    // from its start once more is there.
    m_buffer.erase(0, m_at);
    m_at = 0;
    // The result is true even when the source had nothing more: the caller must try again with
    // m_atEnd set, which is what completes a last record without a line break.
    m_atEnd = !m_source(m_buffer);
    // The view is set anew because erasing and appending change the buffer and may move its
    // storage.
    m_text = m_buffer;
    return true;
}

bool CsvRecordReader::next(CsvRecord& record) {
    for (;;) {
        // Three bytes are needed to tell a byte-order mark; a shorter text is settled once its end
        // is known. Until then nothing is parsed, or the mark would land in the first field.
        if (!m_started && (m_atEnd || m_text.size() >= 3)) {
            if (m_text.starts_with("\xEF\xBB\xBF"))
                m_at = 3;
            m_started = true;
        }
        const Parsed parsed = m_started ? parse(record) : Parsed::NeedMore;
        if (parsed == Parsed::Record)
            return true;
        // An empty line meets neither condition, so the loop goes on to what follows it.
        if (parsed == Parsed::NeedMore && !fill())
            return false;
    }
}

bool CsvRecordReader::nextLine(std::string_view& line) {
    for (;;) {
        if (m_started) {
            const std::size_t end = m_text.find('\n', m_at);
            if (end != std::string_view::npos || (m_atEnd && m_at < m_text.size())) {
                // A last line without a line feed has end at npos; stop is then the text's size,
                // and m_at is kept from going beyond it.
                const std::size_t stop = std::min(end, m_text.size());
                line = m_text.substr(m_at, stop - m_at);
                if (line.ends_with('\r'))
                    line.remove_suffix(1);
                m_at = std::min(stop + 1, m_text.size());
                ++m_line;
                if (!line.empty())
                    return true;
                continue;
            }
        } else if (m_atEnd || m_text.size() >= 3) {
            if (m_text.starts_with("\xEF\xBB\xBF"))
                m_at = 3;
            m_started = true;
            continue;
        }
        if (!fill())
            return false;
    }
}

char CsvRecordReader::chooseSeparator() {
    for (;;) {
        if (!m_started && (m_atEnd || m_text.size() >= 3)) {
            if (m_text.starts_with("\xEF\xBB\xBF"))
                m_at = 3;
            m_started = true;
        }
        if (m_started) {
            // A position of its own: m_at stays put, so that the first record is still read from
            // its start and blank lines before it are still counted in m_line.
            std::size_t from = m_at;
            while (from < m_text.size() && (m_text[from] == '\r' || m_text[from] == '\n'))
                ++from;
            const std::size_t end = m_text.find('\n', from);
            if (end != std::string_view::npos || m_atEnd) {
                std::size_t commas = 0;
                std::size_t semicolons = 0;
                bool quoted = false;
                for (std::size_t i = from; i < std::min(end, m_text.size()); ++i) {
                    const char c = m_text[i];
                    // A doubled quote flips the state twice and so changes nothing. In "a;b",c,d
                    // the semicolon is not counted and the two commas are.
                    if (c == '"')
                        quoted = !quoted;
                    else if (!quoted && c == ',')
                        ++commas;
                    else if (!quoted && c == ';')
                        ++semicolons;
                }
                m_separator = semicolons > commas ? ';' : ',';
                return m_separator;
            }
        }
        if (!fill()) {
            m_separator = ',';
            return m_separator;
        }
    }
}

// Works on copies of the position and the line, stored back only at the end. NeedMore or a throw
// thus leaves the reader at the record's start, though record may hold half-read fields.
CsvRecordReader::Parsed CsvRecordReader::parse(CsvRecord& record) {
    const std::string_view text = m_text;
    std::size_t i = m_at;
    std::size_t line = m_line;
    if (i >= text.size())
        return Parsed::NeedMore;
    const auto more = [&] { return !m_atEnd; };
    record.line = line;
    record.quoted = false;
    std::size_t count = 0;
    for (;;) {
        if (count == record.fields.size())
            record.fields.emplace_back();
        std::string& field = record.fields[count++];
        field.clear();
        if (i < text.size() && text[i] == '"') {
            record.quoted = true;
            const std::size_t opened = line;
            ++i;
            for (;;) {
                const std::size_t quote = text.find('"', i);
                if (quote == std::string_view::npos) {
                    if (more())
                        return Parsed::NeedMore;
                    throw CsvSyntaxError(opened, "a quoted field is not closed");
                }
                const std::string_view piece = text.substr(i, quote - i);
                for (const char c : piece)
                    line += c == '\n';
                field += piece;
                i = quote + 1;
                // A quote at the end of the buffer may be the first half of a doubled one. When
                // one piece ends in "a" and the next begins with "b", the field is a"b.
                if (i >= text.size() && more())
                    return Parsed::NeedMore;
                if (i < text.size() && text[i] == '"') {
                    field += '"';
                    ++i;
                    continue;
                }
                break;
            }
            if (i < text.size() && text[i] != m_separator && text[i] != '\r' && text[i] != '\n')
                throw CsvSyntaxError(line, "text follows a closing quote");
        } else {
            // By hand: find_first_of looks each byte up in the set with a call.
            std::size_t stop = i;
            while (stop < text.size() && text[stop] != m_separator && text[stop] != '\r' &&
                   text[stop] != '\n')
                ++stop;
            if (stop == text.size() && more())
                return Parsed::NeedMore;
            field.assign(text.substr(i, stop - i));
            i = stop;
        }
        // A separator at the very end of the text still opens one more field: a, gives two fields,
        // the second empty.
        if (i < text.size() && text[i] == m_separator) {
            ++i;
            continue;
        }
        // The end of the record: CRLF, LF, or the end of the text.
        if (i < text.size() && text[i] == '\r') {
            // The line feed may be the first byte of the next piece.
            if (i + 1 >= text.size() && more())
                return Parsed::NeedMore;
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                throw CsvSyntaxError(line, "a carriage return stands alone");
            ++i;
        }
        if (i < text.size() && text[i] == '\n') {
            ++i;
            ++line;
        }
        break;
    }
    // Drops what a longer record before left behind; it was kept until here so that its storage
    // could be reused.
    record.fields.resize(count);
    // Checked record by record: bad bytes further on do not keep earlier records from being read.
    checkUtf8(text.substr(m_at, i - m_at), record.line);
    m_at = i;
    m_line = line;
    return count == 1 && record.fields[0].empty() ? Parsed::EmptyLine : Parsed::Record;
}

std::vector<CsvRecord> readCsvRecords(std::string_view text) {
    CsvRecordReader reader(text);
    std::vector<CsvRecord> records;
    CsvRecord record;
    while (reader.next(record))
        records.push_back(record);
    return records;
}

void appendCsvField(std::string& out, std::string_view field, data::CsvTexts texts,
                    char separator) {
    const bool guard = texts == data::CsvTexts::SpreadsheetSafe && data::wouldRunAsFormula(field);
    const bool plain = std::none_of(field.begin(), field.end(), [separator](char c) {
        return c == separator || c == '"' || c == '\r' || c == '\n';
    });
    if (!guard && plain) {
        out += field;
        return;
    }
    // The apostrophe goes inside the quotes, as the field's first character, so a guarded field is
    // quoted even when it is plain. Without the guard, a"b is written as "a""b".
    out += guard ? "\"'" : "\"";
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace vantrel::app
