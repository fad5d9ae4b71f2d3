#pragma once

#include <filesystem>
#include <iosfwd>

namespace vantrel::app {

// vantrel --import-access OLD.mdb NEW.mdb: the analyses of an old Access
// database into a new Vantrel database (OLD is left as it is; NEW must not
// exist). Says what it did on out, why not on err; returns the exit status.
int importAccessCommand(const std::filesystem::path& accessFile,
                        const std::filesystem::path& newDatabase, std::ostream& out,
                        std::ostream& err);

// vantrel --export-csv FILE.csv: every analysis of the database to a CSV file.
int exportCsvCommand(const std::filesystem::path& database, const std::filesystem::path& csvFile,
                     std::ostream& out, std::ostream& err);

} // namespace vantrel::app
