#include "data/sqlite/Connection.h"

#include "data/CaseFold.h"
#include "data/Log.h"

#include "data/sqlite/Sql.h"
#include "data/sqlite/UnicodeLike.h"

#include <sqlite3.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vantrel::data::sqlite {

namespace {

using Kind = DatabaseError::Kind;

#ifdef _WIN32

sqlite3_syscall_ptr systemCreateFile = nullptr;

// Every file SQLite opens goes through here: only a file on a disk is ever
// a database, its journal or its folder. A console, a pipe (\\.\pipe\...) or
// a device (COM1, NUL) opens at once, but reading it may wait for ever.
HANDLE WINAPI openOnlyFiles(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                            DWORD disposition, DWORD flags, HANDLE model) {
    const HANDLE handle = reinterpret_cast<decltype(&CreateFileW)>(systemCreateFile)(
        name, access, share, security, disposition, flags, model);
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_DISK)
        return handle;
    CloseHandle(handle);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
}

// The open above in place of the system's, for every VFS of the win32 family
// (they share one table of system calls), before SQLite opens any file.
void installOpenWithoutWaiting() {
    static const bool installed = [] {
        sqlite3_vfs* win32 = sqlite3_vfs_find(nullptr);
        if (!win32 || win32->iVersion < 3 || !win32->xGetSystemCall || !win32->xSetSystemCall)
            return false;
        systemCreateFile = win32->xGetSystemCall(win32, "CreateFileW");
        return systemCreateFile &&
               win32->xSetSystemCall(win32, "CreateFileW",
                                     reinterpret_cast<sqlite3_syscall_ptr>(openOnlyFiles)) ==
                   SQLITE_OK;
    }();
    (void)installed;
}

// An OutputFile on Windows always has a name: the usual VFS opens it.
const char* workVfsName() {
    return nullptr;
}

#else

constexpr char kDescriptorLinks[] = "/proc/self/fd/";

sqlite3_syscall_ptr systemOpen = nullptr;

// Every file SQLite opens goes through here. Without O_NONBLOCK the open of a
// named pipe waits for a writer that may never come, and nothing could end
// the run meanwhile; a pipe or a socket is never a database, its journal or
// its folder. SQLite also opens every file with O_NOFOLLOW, which refuses the
// /proc/self/fd/N link to a file that has no name yet; for those links alone
// it is dropped.
int openWithoutWaiting(const char* path, int flags, int mode) {
    if (std::strncmp(path, kDescriptorLinks, sizeof kDescriptorLinks - 1) == 0)
        flags &= ~O_NOFOLLOW;
    const int fd = reinterpret_cast<int (*)(const char*, int, int)>(systemOpen)(
        path, flags | O_NONBLOCK, mode);
    if (fd < 0)
        return fd;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    if ((flags & O_NONBLOCK) == 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The open above in place of the system's, for every VFS of the unix family
// (they share one table of system calls), before SQLite opens any file.
void installOpenWithoutWaiting() {
    static const bool installed = [] {
        sqlite3_vfs* unix = sqlite3_vfs_find(nullptr);
        if (!unix || unix->iVersion < 3 || !unix->xGetSystemCall || !unix->xSetSystemCall)
            return false;
        systemOpen = unix->xGetSystemCall(unix, "open");
        return systemOpen &&
               unix->xSetSystemCall(unix, "open",
                                    reinterpret_cast<sqlite3_syscall_ptr>(openWithoutWaiting)) ==
                   SQLITE_OK;
    }();
    (void)installed;
}

// The usual VFS, except that it takes the name as it is: SQLite would follow
// the /proc/self/fd/N link to the "(deleted)" name of a file without a name.
sqlite3_vfs* literalNameVfs() {
    static sqlite3_vfs* registered = [] {
        static sqlite3_vfs vfs = *sqlite3_vfs_find(nullptr);
        vfs.zName = "vantrel-literal-name";
        vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
            const std::size_t length = std::strlen(name);
            if (length + 1 > static_cast<std::size_t>(size))
                return SQLITE_CANTOPEN;
            std::memcpy(out, name, length + 1);
            return SQLITE_OK;
        };
        sqlite3_vfs_register(&vfs, 0);
        return &vfs;
    }();
    return registered;
}

const char* workVfsName() {
    return literalNameVfs()->zName;
}

#endif

// A database file comes from outside, and what its schema holds must never
// run when Vantrel writes: its triggers (which could empty table Strain on
// the next save) and views stay inert, functions it names run only if they
// are harmless, foreign-key actions it declares are not taken, and nothing
// may corrupt the file on purpose (writable_schema and the like).
constexpr std::array<std::pair<int, int>, 6> kGuards{{
    {SQLITE_DBCONFIG_DEFENSIVE, 1},
    {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
    {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
    {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
    {SQLITE_DBCONFIG_ENABLE_FKEY, 0},
    {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
}};

void guard(const Connection& connection) {
    for (const auto& [option, wanted] : kGuards) {
        int now = -1;
        if (sqlite3_db_config(connection.handle(), option, wanted, &now) != SQLITE_OK ||
            now != wanted) {
            logDebug(kLog, "database ", connection.file(), " refused: SQLite ",
                     sqlite3_libversion(), " did not take SQLITE_DBCONFIG option ", option, " = ",
                     wanted, " (it stays ", now, ")");
            connection.fail(
                Kind::Storage,
                VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                       "could not be opened safely: this SQLite library cannot "
                                       "keep the file's own triggers and views from running."));
        }
    }
}

// The bytes of the name as the system knows it: SQLite takes them as they
// are, and a name that is no UTF-8 is still the file's name. On Windows
// SQLite takes UTF-8 and opens the file by its UTF-16 name.
std::string nativeName(const std::filesystem::path& file) {
#ifdef _WIN32
    const std::u8string name = file.u8string();
    return std::string(name.begin(), name.end());
#else
    return file.native();
#endif
}

} // namespace

std::string displayName(const std::filesystem::path& file) {
#ifdef _WIN32
    // UTF-16 names are whole in UTF-8; the separators are Windows' own.
    return shownPath(file);
#endif
    // Bytes that are no UTF-8 are shown as \xE9, so that the name reads and
    // two such names still differ.
    const std::string bytes = nativeName(file);
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = 1;
        const char32_t code = decodeUtf8(bytes, i, length);
        if (code >= 0xDC80 && code <= 0xDCFF) {
            constexpr char kDigits[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(bytes[i]);
            shown += "\\x";
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 0xF];
        } else {
            shown.append(bytes, i, length);
        }
        i += length;
    }
    return shown;
}

Text fileMessage(const std::filesystem::path& file, Text problem) {
    return {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "The database file \"%1\" %2"),
            {displayName(file), std::move(problem)}};
}

void Connection::Closer::operator()(sqlite3* db) const noexcept {
    // close_v2 defers the close until the last statement is finalized, so
    // the order in which owners are destroyed cannot leak the handle.
    sqlite3_close_v2(db);
}

Connection::Connection(sqlite3* db, std::filesystem::path file)
    : m_db(db), m_file(std::move(file)) {
}

std::unique_ptr<Connection> Connection::openExisting(const std::filesystem::path& file,
                                                     std::chrono::milliseconds busyTimeout,
                                                     bool readOnly) {
    installOpenWithoutWaiting();
    sqlite3* db = nullptr;
    // No SQLITE_OPEN_CREATE: a missing file is an error, never a new database.
    // NOMUTEX: each connection is used by one thread only.
    const int access = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc =
        sqlite3_open_v2(nativeName(file).c_str(), &db, access | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<Connection> connection(new Connection(db, file));
    if (rc != SQLITE_OK) {
        if (db == nullptr)
            throw DatabaseError(Kind::Storage, rc,
                                VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                       "Not enough memory to open a database."));
        if ((rc & 0xff) == SQLITE_CANTOPEN)
            connection->fail(Kind::Storage,
                             VANTREL_TRANSLATE_NOOP(
                                 "vantrel::data::DatabaseError",
                                 "could not be opened; you may not have permission to read it."),
                             rc);
        connection->fail(rc);
    }
    sqlite3_extended_result_codes(db, 1);
    guard(*connection);
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
    // A stored analysis must survive a power loss right after it was saved:
    // EXTRA syncs the journal, the file and, in the rollback journal mode,
    // the folder once the journal is gone, so a committed save never rolls
    // back. The journal mode is the file's own: a file that another program
    // switched to WAL stays in WAL, where EXTRA syncs the log at every commit.
    connection->execute(sql::kSynchronousExtra);
    installUnicodeLike(*connection);
    return connection;
}

std::unique_ptr<Connection> Connection::createNew(const std::filesystem::path& file) {
    installOpenWithoutWaiting();
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(nativeName(file).c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<Connection> connection(new Connection(db, file));
    if (rc != SQLITE_OK) {
        if (db == nullptr)
            throw DatabaseError(Kind::Storage, rc,
                                VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                       "Not enough memory to create a database."));
        connection->fail(
            Kind::ReadOnly,
            VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "could not be created."), rc);
    }
    sqlite3_extended_result_codes(db, 1);
    guard(*connection);
    return connection;
}

std::unique_ptr<Connection> Connection::openWork(const std::filesystem::path& workPath,
                                                 const std::filesystem::path& shownAs) {
    installOpenWithoutWaiting();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(nativeName(workPath).c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, workVfsName());
    std::unique_ptr<Connection> connection(new Connection(db, shownAs));
    if (rc != SQLITE_OK) {
        if (db == nullptr)
            throw DatabaseError(Kind::Storage, rc,
                                VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                       "Not enough memory to create a database."));
        connection->fail(
            Kind::ReadOnly,
            VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "could not be created."), rc);
    }
    sqlite3_extended_result_codes(db, 1);
    // Before the guard, which forbids turning the journal off.
    connection->execute("PRAGMA journal_mode = OFF; PRAGMA locking_mode = EXCLUSIVE");
    guard(*connection);
    installUnicodeLike(*connection);
    return connection;
}

void Connection::check(int rc) const {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(rc);
}

bool Connection::readOnly() const noexcept {
    return sqlite3_db_readonly(handle(), "main") == 1;
}

void Connection::fail(Kind kind, Text problem, int rc) const {
    throw DatabaseError(kind, rc, fileMessage(m_file, std::move(problem)));
}

void Connection::fail(int rc) const {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        fail(Kind::Busy,
             VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                    "is in use by another program and cannot be written now."),
             rc);
    case SQLITE_READONLY:
        // SQLite checks before every write that the name still leads to the file it opened.
        if (rc == SQLITE_READONLY_DBMOVED)
            fail(
                Kind::Moved,
                VANTREL_TRANSLATE_NOOP(
                    "vantrel::data::DatabaseError",
                    "was moved, renamed or deleted after Vantrel opened it, so nothing more can be "
                    "saved to it under that name."),
                rc);
        fail(Kind::ReadOnly,
             VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "is read-only."), rc);
    case SQLITE_CANTOPEN:
        // Mid-work this is the journal beside the file that cannot be made.
        fail(Kind::ReadOnly,
             VANTREL_TRANSLATE_NOOP(
                 "vantrel::data::DatabaseError",
                 "cannot be written: its folder is read-only or no longer there."),
             rc);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        fail(Kind::ReadOnly,
             VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "may not be written."), rc);
    case SQLITE_NOTADB:
        fail(Kind::NotADatabase,
             VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                    "is not a Vantrel database (it is not a SQLite file)."),
             rc);
    case SQLITE_CORRUPT:
        fail(Kind::NotADatabase,
             VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                    "is damaged and cannot be read."),
             rc);
    case SQLITE_FULL:
        fail(Kind::Storage,
             VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                    "cannot be written: the disk is full."),
             rc);
    case SQLITE_IOERR:
        fail(Kind::Storage,
             VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                    "could not be read or written (a disk error)."),
             rc);
    case SQLITE_NOMEM:
        throw DatabaseError(Kind::Storage, rc,
                            VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                   "Not enough memory to work with the database."));
    default: {
        // SQLite's own words stay as SQLite wrote them.
        fail(Kind::Storage,
             {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "reported an error: %1."),
              {std::string(m_db ? sqlite3_errmsg(m_db.get()) : sqlite3_errstr(rc))}},
             rc);
    }
    }
}

void Connection::execute(std::string_view sql) const {
    const std::string text(sql);
    check(sqlite3_exec(m_db.get(), text.c_str(), nullptr, nullptr, nullptr));
}

long long Connection::totalChanges() const noexcept {
    return sqlite3_total_changes64(m_db.get());
}

} // namespace vantrel::data::sqlite
