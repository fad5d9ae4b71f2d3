// vantrel-make-db [--keep-existing] <path>: writes an empty Strain.mdb.
// Never overwrites: an existing file is an error, or, with --keep-existing
// (what the build uses), is left as it is without complaint.

#include "data/DatabaseError.h"
#include "data/StrainDatabaseFile.h"

#include <cstring>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    bool keepExisting = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keep-existing") == 0)
            keepExisting = true;
        else if (path == nullptr)
            path = argv[i];
        else
            path = nullptr, argc = 0;
    }
    if (path == nullptr) {
        std::cerr << "usage: vantrel-make-db [--keep-existing] <path of Strain.mdb>\n";
        return 2;
    }
    try {
        vantrel::data::createStrainDatabase(path);
        std::cout << "Wrote an empty database: " << path << "\n";
        return 0;
    } catch (const vantrel::data::DatabaseError& error) {
        if (keepExisting && error.kind() == vantrel::data::DatabaseError::Kind::AlreadyExists)
            return 0;
        std::cerr << "vantrel-make-db: " << error.what() << "\n";
        return 1;
    }
}
