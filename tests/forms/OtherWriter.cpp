// Another Vantrel on the same Strain.mdb, in a process of its own with its own
// connection: it changes or deletes one row through the same cursor the main
// window uses, and exits.
//   vantrel-other-writer FILE set KEY COLUMN TEXT
//   vantrel-other-writer FILE set-null KEY COLUMN
//   vantrel-other-writer FILE delete KEY
//   vantrel-other-writer FILE add COLUMN TEXT      (a new analysis)
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    using namespace vantrel;
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FILE set|set-null|delete KEY [COLUMN [TEXT]]\n", argv[0]);
        return 2;
    }
    const std::string command = argv[2];
    try {
        auto database = data::Database::open(argv[1]);
        data::Cursor cursor(*database);
        if (command == "add" && argc > 4) {
            const auto column = model::findColumn(argv[3]);
            if (!column)
                return 2;
            cursor.addNew();
            cursor.setField(*column, std::string(argv[4]));
            cursor.update();
            std::printf("%lld\n", static_cast<long long>(cursor.lastStored()->key));
            return 0;
        }
        cursor.setBookmark(data::Bookmark{std::stoll(argv[3])});
        if (command == "delete") {
            cursor.deleteCurrent();
            return 0;
        }
        const auto column = model::findColumn(argc > 4 ? argv[4] : "");
        if (!column || (command == "set" && argc < 6) ||
            (command != "set" && command != "set-null")) {
            std::fprintf(stderr, "bad arguments\n");
            return 2;
        }
        cursor.setField(*column,
                        command == "set" ? std::optional<std::string>(argv[5]) : std::nullopt);
        cursor.saveEdits();
        return 0;
    } catch (const data::DatabaseError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
