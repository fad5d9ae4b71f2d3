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
    explicit PartFile(const std::filesystem::path& file) : final_(file), part_(file) {
        part_ += ".part";
        stream_.reset(std::fopen(part_.c_str(), "wb"));
        if (!stream_)
            cannotWrite(file, errno);
    }
    ~PartFile() {
        stream_.reset();
        if (!done_) {
            std::error_code ignored;
            std::filesystem::remove(part_, ignored);
        }
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    void write(const std::string& bytes) {
        if (!bytes.empty() &&
            std::fwrite(bytes.data(), 1, bytes.size(), stream_.get()) != bytes.size())
            cannotWrite(final_, errno);
    }

    void complete() {
        if (std::fflush(stream_.get()) != 0)
            cannotWrite(final_, errno);
#ifdef VANTREL_HAS_FSYNC
        if (::fsync(::fileno(stream_.get())) != 0)
            cannotWrite(final_, errno);
#endif
        if (std::fclose(stream_.release()) != 0)
            cannotWrite(final_, errno);
        std::error_code error;
        std::filesystem::rename(part_, final_, error);
        if (error)
            cannotWrite(final_, error.value());
        done_ = true;
    }

private:
    std::filesystem::path final_;
    std::filesystem::path part_;
    std::unique_ptr<std::FILE, FileCloser> stream_;
    bool done_ = false;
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
