#include "data/CsvExport.h"

#include "data/Database.h"
#include "data/Store.h"
#include "model/Columns.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#define VANTREL_HAS_FSYNC 1
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <system_error>

namespace vantrel::data {

namespace {

constexpr std::size_t kFlushAt = 1u << 20;
// Rows read in one statement: progress is told after each batch.
constexpr std::size_t kBatch = 4096;

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

std::string name(const std::filesystem::path& file) {
    const std::u8string text = file.u8string();
    return {text.begin(), text.end()};
}

[[noreturn]] void cannotWrite(const std::filesystem::path& file, int error) {
    throw CsvExportError("The file \"" + name(file) + "\" could not be written: " +
                         std::generic_category().message(error) + ".");
}

void appendField(std::string& out, const std::optional<std::string>& value) {
    if (!value)
        return;
    const std::string& text = *value;
    if (!text.empty() && text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// The temporary file: removed unless it has been given its name.
class PartFile {
public:
    explicit PartFile(const std::filesystem::path& file) : m_final(file), m_part(file) {
        m_part += ".part";
        m_stream.reset(std::fopen(m_part.c_str(), "wb"));
        if (!m_stream)
            cannotWrite(file, errno);
    }
    ~PartFile() {
        m_stream.reset();
        if (!m_done) {
            std::error_code ignored;
            std::filesystem::remove(m_part, ignored);
        }
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    void write(const std::string& bytes) {
        if (!bytes.empty() &&
            std::fwrite(bytes.data(), 1, bytes.size(), m_stream.get()) != bytes.size())
            cannotWrite(m_final, errno);
    }

    void complete() {
        if (std::fflush(m_stream.get()) != 0)
            cannotWrite(m_final, errno);
#ifdef VANTREL_HAS_FSYNC
        if (::fsync(::fileno(m_stream.get())) != 0)
            cannotWrite(m_final, errno);
#endif
        if (std::fclose(m_stream.release()) != 0)
            cannotWrite(m_final, errno);
        std::error_code error;
        std::filesystem::rename(m_part, m_final, error);
        if (error)
            cannotWrite(m_final, error.value());
        m_done = true;
    }

private:
    std::filesystem::path m_final;
    std::filesystem::path m_part;
    std::unique_ptr<std::FILE, FileCloser> m_stream;
    bool m_done = false;
};

} // namespace

std::optional<std::uint64_t> exportCsv(Database& database, const std::filesystem::path& file,
                                       const CsvProgress& progress) {
    PartFile out(file);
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
                appendField(buffer, row[i]);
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
