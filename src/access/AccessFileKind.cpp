/*
 * Finds out what a path holds before a reader touches it, and words the errors about Access files.
 * requireAccessFile() looks at the path once, judges first what sits there and then what the
 * content is, and throws NotAccess with a text for the case; looksLikeAccessFile() answers with a
 * plain bool instead.
 */
#include "access/AccessFileKind.h"

#include "access/AccessError.h"
#include "access/AccessFile.h"
#include "data/FileKind.h"
#include "data/sqlite/Connection.h"

// What the Linux reader and the Windows build (which has none) share: the
// message's frame and the look at a file before it is read.
namespace vantrel::access {

using Kind = AccessError::Kind;

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, Kind kind, data::Text problem) {
    throw AccessError(kind, accessMessage(file, std::move(problem)));
}

} // namespace

data::Text accessMessage(const std::filesystem::path& file, data::Text problem) {
    // The problem follows the quoted name directly, so it must start with a verb and end the
    // sentence: "was not found." gives: The Access database "old.mdb" was not found.
    return {VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError", "The Access database \"%1\" %2"),
            {data::sqlite::displayName(file), std::move(problem)}};
}

bool looksLikeAccessFile(const std::filesystem::path& file) {
    return data::fileKindOf(file) == data::FileKind::Access;
}

void requireAccessFile(const std::filesystem::path& file) {
    const data::FileLook look = data::lookAt(file);
    // Each case but File throws, so none falls through to the next.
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
    // Only an ordinary file gets this far, so a folder or a pipe is never described by its
    // content.
    if (look.kind != data::FileKind::Access)
        fail(file, Kind::NotAccess,
             VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                    "is not a Microsoft Access database."));
}

} // namespace vantrel::access
