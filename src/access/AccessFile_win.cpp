/*
 * Gives AccessFile its full interface on Windows without a reader behind it. open() always throws,
 * and since the constructor is private no caller gets an object from it; the other methods are
 * there so that code using the class still links.
 */
#include "access/AccessFile.h"

#include "access/AccessError.h"
#include "access/AccessFileKind.h"

namespace vantrel::access {

// libmdb does not build for Windows: this build knows Access files when it
// sees them, and says that it cannot read them.

namespace {

using Kind = AccessError::Kind;

[[noreturn]] void fail(const std::filesystem::path& file, Kind kind, data::Text problem) {
    throw AccessError(kind, accessMessage(file, std::move(problem)));
}

} // namespace

struct AccessFile::Handle {};

AccessFile::AccessFile(std::filesystem::path file, std::unique_ptr<Handle> handle)
    : m_file(std::move(file)), m_handle(std::move(handle)) {
}

AccessFile::~AccessFile() = default;

std::unique_ptr<AccessFile> AccessFile::open(const std::filesystem::path& file) {
    // Rejects whatever is no Access database with its own NotAccess message, so the advice to
    // convert is given only for a real one.
    requireAccessFile(file);
    fail(file, Kind::Unreadable,
         VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                "cannot be read: the Windows version of Vantrel has no reader "
                                "for Access databases. Convert it with Vantrel on Linux, then "
                                "open the converted file here."));
}

int AccessFile::jetVersion() const noexcept {
    // Not a version of any Jet file, as the lowest is 3.
    return 0;
}

std::vector<std::string> AccessFile::tableNames() const {
    return {};
}

std::unique_ptr<TableReader> AccessFile::openTable(const std::string& name) {
    // The same error a reader gives for an unknown name, in keeping with the empty list from
    // tableNames().
    fail(m_file, Kind::NoSuchTable,
         {VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError", "has no table %1."), {name}});
}

} // namespace vantrel::access
