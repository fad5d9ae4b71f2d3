// vantrel-make-db [--keep-existing] <path>: writes an empty Strain.mdb.
// Never overwrites: an existing file is an error, or, with --keep-existing
// (what the build uses), is left as it is without complaint.

#include "data/DatabaseError.h"
#include "data/StrainDatabaseFile.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr char kUsage[] =
    "Usage: vantrel-make-db [--keep-existing] [--] PATH\n"
    "Write an empty Strain.mdb at PATH. An existing file is never overwritten: it\n"
    "is an error, or with --keep-existing left as it is without complaint.\n\n"
    "      --keep-existing  succeed without writing when PATH exists\n"
    "  -h, --help           display this help and exit\n";

// Gives 2 for a wrong command line, which a build script can tell from the 1 of a database that
// could not be written.
int usageError(std::string_view problem) {
    std::cerr << "vantrel-make-db: " << problem
              << "\nTry 'vantrel-make-db --help' for more information.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool keepExisting = false;
    // Cleared by "--", so that a later argument such as "--keep-existing" is taken as the path. A
    // lone "-" is a path even before that.
    bool options = true;
    // Null means that no path has been seen yet, which is how the loop notices a second one. An
    // empty argument is not null and counts as given.
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            std::cout << kUsage;
            return 0;
        } else if (options && argument == "--keep-existing") {
            keepExisting = true;
        } else if (options && argument.size() > 1 && argument.front() == '-') {
            return usageError("unknown option '" + std::string(argument) + "'");
        } else if (path == nullptr) {
            path = argv[i];
        } else {
            return usageError("only one PATH can be given");
        }
    }
    if (path == nullptr)
        return usageError("the path of the new Strain.mdb is missing");
    try {
        // Tried even with --keep-existing: main makes no check for the file beforehand and decides
        // from the kind of error.
        vantrel::data::createStrainDatabase(path);
        std::cout << "Wrote an empty database: " << path << "\n";
        return 0;
    } catch (const vantrel::data::DatabaseError& error) {
        // Only AlreadyExists is excused, and only with the option. Any other kind, for example
        // from a folder that cannot be written, must still fail the build. The excused case prints
        // nothing, since nothing was written.
        if (keepExisting && error.kind() == vantrel::data::DatabaseError::Kind::AlreadyExists)
            return 0;
        std::cerr << "vantrel-make-db: " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "vantrel-make-db: " << error.what() << "\n";
        return 1;
    }
}
