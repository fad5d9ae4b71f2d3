#include "access/AccessFile.h"

#include "access/AccessError.h"
#include "data/FileKind.h"
#include "data/sqlite/Connection.h"

namespace vantrel::access {

// libmdb does not build for Windows: this build knows Access files when it
// sees them, and says that it cannot read them.

namespace {

using Kind = AccessError::Kind;

[[noreturn]] void fail(const std::filesystem::path& file, Kind kind, data::Text problem) {
    throw AccessError(kind, accessMessage(file, std::move(problem)));
}

} // namespace

bool looksLikeAccessFile(const std::filesystem::path& file) {
    return data::fileKindOf(file) == data::FileKind::Access;
}

struct AccessFile::Handle {};

AccessFile::AccessFile(std::filesystem::path file, std::unique_ptr<Handle> handle)
    : m_file(std::move(file)), m_handle(std::move(handle)) {
}

AccessFile::~AccessFile() = default;

std::unique_ptr<AccessFile> AccessFile::open(const std::filesystem::path& file) {
    const data::FileLook look = data::lookAt(file);
    switch (look.node) {
    case data::NodeKind::Missing:
        fail(file, Kind::NotAccess,
             VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError", "was not found."));
    case data::NodeKind::Folder:
        fail(file, Kind::NotAccess,
             VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                    "is a folder, not an Access database."));
    case data::NodeKind::Pipe:
        fail(file, Kind::NotAccess,
             VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                    "is a named pipe (FIFO), not an Access database."));
    case data::NodeKind::Device:
        fail(file, Kind::NotAccess,
             VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                    "is a device, not an Access database."));
    case data::NodeKind::File:
        break;
    default:
        fail(file, Kind::NotAccess,
             VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError", "is not a file."));
    }
    if (look.kind != data::FileKind::Access)
        fail(file, Kind::NotAccess,
             VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                    "is not a Microsoft Access database."));
    fail(file, Kind::Unreadable,
         VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                "cannot be read: the Windows version of Vantrel has no reader "
                                "for Access databases. Convert it with Vantrel on Linux, then "
                                "open the converted file here."));
}

int AccessFile::jetVersion() const noexcept {
    return 0;
}

std::vector<std::string> AccessFile::tableNames() const {
    return {};
}

std::unique_ptr<TableReader> AccessFile::openTable(const std::string& name) {
    fail(m_file, Kind::NoSuchTable,
         {VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError", "has no table %1."), {name}});
}

data::Text accessMessage(const std::filesystem::path& file, data::Text problem) {
    return {VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError", "The Access database \"%1\" %2"),
            {data::sqlite::displayName(file), std::move(problem)}};
}

} // namespace vantrel::access
