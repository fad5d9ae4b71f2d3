#include "data/CsvExport.h"

#include "data/Database.h"
#include "data/Store.h"
#include "model/Columns.h"

#include "data/OutputFile.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vantrel::data {

namespace {

constexpr std::size_t kFlushAt = 1u << 20;
// Rows read in one statement: progress is told after each batch.
constexpr std::size_t kBatch = 4096;

std::string name(const std::filesystem::path& file) {
    const std::u8string text = file.u8string();
    return {text.begin(), text.end()};
}

[[noreturn]] void cannotWrite(const std::filesystem::path& file, int error) {
    throw CsvExportError("The file \"" + name(file) + "\" could not be written: " +
                         std::generic_category().message(error) + ".");
}

bool isPlainNumber(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa = digits() || mantissa;
    }
    if (!mantissa)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == text.size();
}

// A spreadsheet runs a cell that begins so as a formula (=HYPERLINK(...),
// =cmd|...); a leading apostrophe makes it show the text instead.
bool wouldRunAsFormula(std::string_view text) {
    return !text.empty() &&
           std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos &&
           !isPlainNumber(text);
}

void appendField(std::string& out, const std::optional<std::string>& value, CsvTexts texts) {
    if (!value)
        return;
    const std::string& text = *value;
    const bool guard = texts == CsvTexts::SpreadsheetSafe && wouldRunAsFormula(text);
    if (!guard && !text.empty() && text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += guard ? "\"'" : "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// The file being written, which takes its name only when complete.
class CsvFile {
public:
    CsvFile(const std::filesystem::path& file, const std::filesystem::path& database)
        : m_final(file), m_database(database) {
        refuseDatabase();
        try {
            m_out.emplace(file);
        } catch (const std::system_error& error) {
            cannotWrite(file, error.code().value());
        }
    }

    void write(const std::string& bytes) {
        try {
            m_out->write(bytes);
        } catch (const std::system_error& error) {
            cannotWrite(m_final, error.code().value());
        }
    }

    void complete() {
        // Checked again: the name may have been taken meanwhile.
        refuseDatabase();
        try {
            m_out->publish(OutputFile::Existing::Replace);
        } catch (const std::system_error& error) {
            cannotWrite(m_final, error.code().value());
        }
    }

private:
    void refuseDatabase() const {
        std::string problem = databaseTargetProblem(m_final, m_database);
        std::error_code unknown;
        const auto status = std::filesystem::status(m_final, unknown);
        // A device or a pipe would be replaced by a file, not written to.
        if (problem.empty() && std::filesystem::exists(status) &&
            !std::filesystem::is_regular_file(status))
            problem = "\"" + name(m_final) + "\" is not a file that can be replaced.";
        if (!problem.empty())
            throw CsvExportError("The analyses were not exported: " + problem);
    }

    std::filesystem::path m_final;
    std::filesystem::path m_database;
    std::optional<OutputFile> m_out;
};

} // namespace

std::optional<std::uint64_t> exportCsv(Database& database, const std::filesystem::path& file,
                                       const CsvProgress& progress, CsvTexts texts) {
    CsvFile out(file, database.file());
    std::string buffer = "\xEF\xBB\xBF";
    for (int i = 0; i < model::kColumnCount; ++i) {
        buffer += i == 0 ? "" : ",";
        buffer += model::columnNames()[static_cast<std::size_t>(i)];
    }
    buffer += "\r\n";

    Store& store = database.store();
    // Rows added after the start are left out, so that the count holds.
    const std::optional<std::int64_t> largest = store.largestKey();
    const auto total = largest ? static_cast<std::uint64_t>(store.countRows()) : 0;
    std::uint64_t written = 0;
    if (progress && !progress(0, total))
        return std::nullopt;
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    bool beyond = !largest;
    while (!beyond) {
        const std::size_t read = store.readRows(after, kBatch, [&](const Row& row) {
            after = std::stoll(*row[0]);
            if (after > *largest) {
                beyond = true;
                return;
            }
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i > 0)
                    buffer += ',';
                appendField(buffer, row[i], texts);
            }
            buffer += "\r\n";
            ++written;
        });
        if (read < kBatch)
            beyond = true;
        if (buffer.size() >= kFlushAt) {
            out.write(buffer);
            buffer.clear();
        }
        if (progress && !beyond && !progress(std::min(written, total), total))
            return std::nullopt;
    }
    out.write(buffer);
    out.complete();
    if (progress)
        progress(written, std::max(written, total));
    return written;
}

} // namespace vantrel::data
