/*
 * Reads a Jet database through libmdb and turns the rows of its tables into typed values. open()
 * checks the file, reads its catalog and returns an object that owns the libmdb handle;
 * openTable() looks a name up in that catalog and gives a reader, whose next() fetches one row,
 * splits it into fields and converts each by its column type. The reader borrows the handle and
 * reads fields straight from its page buffer, so the handle must stay open as long as the reader
 * lives. A row that cannot be split, or a field that does not fit its page, ends in an AccessError
 * instead of a partial row.
 */
#include "access/AccessFile.h"

#include "access/AccessError.h"
#include "access/AccessFileKind.h"
#include "access/Log.h"
#include "data/FileKind.h"

#include <mdbtools.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <clocale>
#include <cstring>
#include <fstream>
#include <locale.h>

namespace vantrel::access {

namespace {

using Kind = AccessError::Kind;

// Texts and memos arrive through buffers of this size; a longer one would
// come back cut short, so it is refused instead. libmdb allocates one for
// every text it converts, which the fuzz build makes smaller to run faster.
#ifndef VANTREL_ACCESS_BIND_SIZE
#define VANTREL_ACCESS_BIND_SIZE (4u << 20)
#endif
constexpr std::size_t kBindSize = VANTREL_ACCESS_BIND_SIZE;

// What libmdb reads of a Replication ID (a GUID) and of a Decimal (a sign
// byte and four 32-bit words).
constexpr int kReplicationIdSize = 16;
constexpr int kDecimalSize = 17;

constexpr data::Text::Source kUnreadable = VANTREL_TRANSLATE_NOOP(
    "vantrel::access::AccessError",
    "cannot be read: it is damaged, or encrypted in a way Vantrel cannot read.");

// Never returns, and is marked so, which lets a function such as openTable() end in it without a
// return value. The problem is the second half of a sentence that accessMessage() begins with the
// file's name.
[[noreturn]] void fail(const std::filesystem::path& file, Kind kind, data::Text problem) {
    throw AccessError(kind, accessMessage(file, std::move(problem)));
}

// libmdb opens the file by its name, and would wait on a named pipe put in
// its place since it was looked at: it gets the name of a descriptor of ours
// instead, once that shows a regular file.
class OpenedByUs {
public:
    // O_NONBLOCK makes the open of a pipe return at once instead of waiting for a writer. The type
    // is then asked of the descriptor, not of the path, so the answer holds for what was really
    // opened. A failed open leaves m_regular false.
    explicit OpenedByUs(const std::filesystem::path& file)
        : m_fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
        struct stat status {};
        m_regular = m_fd >= 0 && ::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode);
        // Descriptor 7 gives "/proc/self/fd/7", which leads to the file already checked even if
        // the path has come to mean another one. Where /proc is not mounted the path itself is
        // used.
        m_name = m_regular && ::access("/proc/self/fd", X_OK) == 0
                     ? "/proc/self/fd/" + std::to_string(m_fd)
                     : file.native();
    }
    // The name holds the descriptor's number, so it is of use only while this object lives; open()
    // keeps it until libmdb has opened the file.
    ~OpenedByUs() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    OpenedByUs(const OpenedByUs&) = delete;
    OpenedByUs& operator=(const OpenedByUs&) = delete;

    bool regular() const noexcept { return m_regular; }
    const std::string& name() const noexcept { return m_name; }

private:
    int m_fd;
    bool m_regular = false;
    std::string m_name;
};

// Compares byte by byte, so names of different length in bytes never match. openTable() calls it
// under the C locale, where only ASCII letters fold: "STRAIN" finds "Strain", but an accented
// capital does not find its small letter. The casts matter because tolower is undefined for a
// negative char.
bool equalsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

JetType jetType(int mdbType) {
    switch (mdbType) {
    case MDB_BOOL:
        return JetType::Boolean;
    case MDB_BYTE:
        return JetType::Byte;
    case MDB_INT:
        return JetType::Integer;
    case MDB_LONGINT:
        return JetType::LongInteger;
    case MDB_MONEY:
        return JetType::Currency;
    case MDB_FLOAT:
        return JetType::Single;
    case MDB_DOUBLE:
        return JetType::Double;
    case MDB_DATETIME:
        return JetType::DateTime;
    case MDB_BINARY:
        return JetType::Binary;
    case MDB_TEXT:
        return JetType::Text;
    case MDB_OLE:
        return JetType::Ole;
    case MDB_MEMO:
        return JetType::Memo;
    case MDB_REPID:
        return JetType::ReplicationId;
    case MDB_NUMERIC:
        return JetType::Decimal;
    // A type without a case of its own still gets a column; value() hands its fields on as raw
    // bytes.
    default:
        return JetType::Other;
    }
}

// Little-endian fields of a row, whatever the machine.
template <typename T> T readLittleEndian(const unsigned char* bytes) {
    // A field can start at any offset in the page, so its bytes are copied out instead of being
    // read through a cast pointer, which could be misaligned. The bytes 2C 01 read as a 16-bit
    // integer give 300. The caller must have made sure that sizeof(T) bytes are there.
    std::array<unsigned char, sizeof(T)> ordered{};
    std::copy_n(bytes, sizeof(T), ordered.begin());
    if constexpr (std::endian::native == std::endian::big)
        std::ranges::reverse(ordered);
    T value;
    std::memcpy(&value, ordered.data(), sizeof(T));
    return value;
}

// libmdb formats some values with printf; the analyst's locale must not
// change a decimal point on the way.
class CLocaleScope {
public:
    // uselocale changes the locale of the calling thread only, so other threads keep theirs.
    CLocaleScope() : m_c(newlocale(LC_ALL_MASK, "C", nullptr)), m_previous(uselocale(m_c)) {}
    ~CLocaleScope() {
        // The old locale goes back first: one still in use by a thread must not be freed.
        uselocale(m_previous);
        freelocale(m_c);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    // Must stay declared before m_previous, whose initializer already uses it.
    locale_t m_c;
    locale_t m_previous;
};

struct GFree {
    void operator()(void* p) const noexcept { g_free(p); }
};
using GText = std::unique_ptr<char, GFree>;

// The rows of one table, straight from its data pages.
class MdbTableReader : public TableReader {
public:
    // Takes over the table definition, which the destructor frees, but only borrows the handle.
    // Entry i of m_columns describes libmdb's column i, and next() relies on that order.
    MdbTableReader(const std::filesystem::path& file, MdbHandle* mdb, MdbTableDef* table)
        : m_file(file), m_mdb(mdb), m_table(table) {
        for (unsigned i = 0; i < m_table->num_cols; ++i) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, i));
            m_columns.push_back({column->name, jetType(column->col_type)});
            // OLE objects are read through their bound header.
            if (column->col_type == MDB_OLE) {
                m_oleBuffers.emplace_back(kBindSize);
                // libmdb counts bound columns from 1. The address stays good when m_oleBuffers
                // grows, since moving an inner vector keeps its storage where it is.
                mdb_bind_column(m_table, int(i) + 1, m_oleBuffers.back().data(), nullptr);
            }
        }
        // mdb_crack_row fills this array without being told its length, so it has room for the
        // most columns a table can have.
        m_fields.resize(std::max<std::size_t>(m_table->num_cols, MDB_MAX_COLS));
        mdb_rewind_table(m_table);
    }

    ~MdbTableReader() override { mdb_free_tabledef(m_table); }

    const std::vector<JetColumn>& columns() const override { return m_columns; }

    // Returns false after the last row and then leaves the caller's row as it was.
    bool next(JetRow& row) override {
        const CLocaleScope cLocale;
        if (!mdb_fetch_row(m_table))
            return false;
        int start = 0;
        std::size_t length = 0;
        // mdb_fetch_row has already stepped past the row it fetched: after the first row of a page
        // cur_row is 1, while the row itself is number 0. The row is located again here because
        // value() needs the position and size of its raw fields.
        if (mdb_find_row(m_mdb, int(m_table->cur_row) - 1, &start, &length) != 0 ||
            mdb_crack_row(m_table, start, length, m_fields.data()) == 0) {
            logDebug(kLog, "Access database ", m_file, ": row ", m_table->cur_row,
                     " of its table could not be located or split into fields");
            fail(m_file, Kind::Unreadable, kUnreadable);
        }
        // The caller may pass the same row again and again; each element is overwritten below, so
        // nothing of the previous row remains.
        row.resize(m_columns.size());
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, i));
            row[i] = value(*column, m_fields[i]);
        }
        return true;
    }

private:
    JetValue value(MdbColumn& column, const MdbField& field) {
        // A Yes/No field keeps its value in the row's null mask.
        if (column.col_type == MDB_BOOL)
            return JetValue(std::in_place_type<bool>, !field.is_null);
        // Has to come after the Yes/No test, or every No would turn into Null.
        if (field.is_null)
            return Null{};
        const unsigned char* bytes = m_mdb->pg_buf + field.start;
        // The reads below and libmdb's conversions take this many bytes from
        // the page at the field's start, whatever the column says its size is.
        const auto fits = [&](int size) {
            // Negative numbers are ruled out before the casts, which would turn them into huge
            // ones. In a buffer of 4096 bytes, a 4-byte field at 4094 would end at 4098 and is
            // refused. A field larger than the size asked for passes.
            if (size < 0 || field.siz < size || field.start < 0 ||
                std::size_t(field.start) + std::size_t(size) > sizeof m_mdb->pg_buf) {
                logDebug(kLog, "Access database ", m_file, ": the field of column ",
                         std::string_view(column.name), " in row ", m_table->cur_row,
                         " does not fit its page (", field.siz, " bytes at ", field.start, ")");
                fail(m_file, Kind::Unreadable, kUnreadable);
            }
        };
        switch (column.col_type) {
        case MDB_BYTE:
            fits(1);
            return std::int64_t{bytes[0]};
        case MDB_INT:
            fits(2);
            return std::int64_t{readLittleEndian<std::int16_t>(bytes)};
        case MDB_LONGINT:
            fits(4);
            return std::int64_t{readLittleEndian<std::int32_t>(bytes)};
        case MDB_MONEY:
            fits(8);
            // Jet stores money as a whole count of ten-thousandths, so 12.50 is held as 125000;
            // the count is passed on unscaled.
            return Currency{readLittleEndian<std::int64_t>(bytes)};
        case MDB_FLOAT:
            fits(4);
            return readLittleEndian<float>(bytes);
        case MDB_DOUBLE:
            fits(8);
            return readLittleEndian<double>(bytes);
        case MDB_DATETIME:
            fits(8);
            // The number counts days, and its fraction is the time of day: .75 is 18:00. It is
            // passed on as stored.
            return DateTime{readLittleEndian<double>(bytes)};
        case MDB_BINARY:
            // Asked for its own size, a field is checked only for where it starts and ends in the
            // page.
            fits(field.siz);
            return Bytes{std::vector<unsigned char>(bytes, bytes + field.siz)};
        case MDB_TEXT:
        case MDB_MEMO:
            fits(field.siz);
            return text(column, field);
        case MDB_REPID:
            fits(kReplicationIdSize);
            return text(column, field);
        case MDB_NUMERIC: {
            fits(kDecimalSize);
            // Kept as text, since a double could not hold all the digits of a long Decimal.
            const GText digits(
                mdb_numeric_to_string(m_mdb, field.start, column.col_scale, column.col_prec));
            if (!digits)
                fail(m_file, Kind::Unreadable, kUnreadable);
            return Decimal{digits.get()};
        }
        case MDB_OLE: {
            std::size_t size = 0;
            // Works from the header that mdb_fetch_row left in the column's bound buffer, so it
            // belongs to the row fetched last. When libmdb gives no data the value is empty Bytes,
            // not Null.
            const std::unique_ptr<void, GFree> data(mdb_ole_read_full(m_mdb, &column, &size));
            if (!data)
                return Bytes{};
            const auto* begin = static_cast<const unsigned char*>(data.get());
            return Bytes{std::vector<unsigned char>(begin, begin + size)};
        }
        default:
            fits(field.siz);
            return Bytes{std::vector<unsigned char>(bytes, bytes + field.siz)};
        }
    }

    std::string text(const MdbColumn& column, const MdbField& field) {
        const GText converted(
            mdb_col_to_string(m_mdb, m_mdb->pg_buf, field.start, column.col_type, field.siz));
        if (!converted)
            fail(m_file, Kind::Unreadable, kUnreadable);
        std::string result(converted.get());
        // A text that libmdb had to cut comes back just under the buffer size, never above it, so
        // a length close to the limit counts as cut. With the default of 4194304 bytes, 4194296 is
        // the first length refused.
        if (result.size() + 8 >= kBindSize)
            fail(m_file, Kind::Unreadable,
                 {VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                         "holds a text in column %1 that is too long for Vantrel "
                                         "to read whole."),
                  {std::string(column.name)}});
        return result;
    }

    std::filesystem::path m_file;
    // Borrowed from the AccessFile, which closes it.
    MdbHandle* m_mdb;
    MdbTableDef* m_table;
    std::vector<JetColumn> m_columns;
    // Scratch space that next() fills anew for each row.
    std::vector<MdbField> m_fields;
    std::vector<std::vector<char>> m_oleBuffers;
};

} // namespace

// Closes the database on every way out, also when open() throws after mdb_open succeeded; mdb
// stays null when it did not.
struct AccessFile::Handle {
    MdbHandle* mdb = nullptr;
    ~Handle() {
        if (mdb)
            mdb_close(mdb);
    }
};

AccessFile::AccessFile(std::filesystem::path file, std::unique_ptr<Handle> handle)
    : m_file(std::move(file)), m_handle(std::move(handle)) {
}

// Defined here because the unique_ptr can delete a Handle only where that type is complete.
AccessFile::~AccessFile() = default;

std::unique_ptr<AccessFile> AccessFile::open(const std::filesystem::path& file) {
    // Goes first so that a missing file, a folder or another kind of file gets its own message;
    // the check after it catches a path whose file changed in between.
    requireAccessFile(file);
    const OpenedByUs opened(file);
    if (!opened.regular()) {
        logDebug(kLog, "Access database ", file, " refused: it was no regular file once opened");
        fail(file, Kind::Unreadable, kUnreadable);
    }
    const CLocaleScope cLocale;
    auto handle = std::make_unique<Handle>();
    handle->mdb = mdb_open(opened.name().c_str(), MDB_NOFLAGS);
    if (!handle->mdb || !mdb_read_catalog(handle->mdb, MDB_TABLE)) {
        // The analyst reads "damaged or encrypted"; which step failed is for support.
        logDebug(kLog, "Access database ", file, " refused: libmdb could not ",
                 handle->mdb ? "read its catalog" : "open it");
        fail(file, Kind::Unreadable, kUnreadable);
    }
    // Has to be set before a reader binds columns or converts texts, because the reader's buffers
    // and its length check assume this size.
    mdb_set_bind_size(handle->mdb, kBindSize);
    return std::unique_ptr<AccessFile>(new AccessFile(file, std::move(handle)));
}

int AccessFile::jetVersion() const noexcept {
    switch (m_handle->mdb->f->jet_version) {
    case MDB_VER_JET3:
        return 3;
    case MDB_VER_JET4:
        return 4;
    default:
        // Counts on from Jet 4: the version one step after MDB_VER_JET4 gives 4 + 1 = 5.
        return 4 + int(m_handle->mdb->f->jet_version) - MDB_VER_JET4;
    }
}

std::vector<std::string> AccessFile::tableNames() const {
    std::vector<std::string> names;
    GPtrArray* catalog = m_handle->mdb->catalog;
    for (guint i = 0; catalog && i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        // The same test as in openTable(), so a name listed here is also found there. System
        // tables are left out of both.
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            names.emplace_back(entry->object_name);
    }
    return names;
}

std::unique_ptr<TableReader> AccessFile::openTable(const std::string& name) {
    const CLocaleScope cLocale;
    GPtrArray* catalog = m_handle->mdb->catalog;
    for (guint i = 0; catalog && i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        // The first entry that matches is taken.
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry) ||
            !equalsNoCase(entry->object_name, name))
            continue;
        MdbTableDef* table = mdb_read_table(entry);
        if (!table)
            fail(m_file, Kind::Unreadable, kUnreadable);
        // libmdb finds the table's pages through its usage map and reads a
        // missing one (a damaged pointer to it) through a null pointer.
        if (!table->usage_map || table->map_sz == 0 || !mdb_read_columns(table)) {
            // No reader owns the definition yet, so it is freed here; once a MdbTableReader is
            // built, its destructor does that.
            mdb_free_tabledef(table);
            fail(m_file, Kind::Unreadable, kUnreadable);
        }
        return std::make_unique<MdbTableReader>(m_file, m_handle->mdb, table);
    }
    fail(m_file, Kind::NoSuchTable,
         {VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError", "has no table %1."), {name}});
}

} // namespace vantrel::access
