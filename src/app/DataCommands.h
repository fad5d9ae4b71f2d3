#pragma once

#include "data/CsvExport.h"
#include "data/PasswordPrompt.h"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace vantrel::app {

// vantrel --import-access OLD.mdb NEW.mdb: the analyses of an old Access
// database into a new Vantrel database (OLD is left as it is; NEW must not
// exist). Says what it did on out, why not on err; returns the exit status.
int importAccessCommand(const std::filesystem::path& accessFile,
                        const std::filesystem::path& newDatabase, std::ostream& out,
                        std::ostream& err);

// vantrel --export-csv FILE.csv [--exact]: every analysis of the database,
// opened for reading only, to a CSV file; never over a database. Its jobs
// rated with the Revised Strain Index, when it has their tables, go to a
// second file beside it (data::jobsCsvFile).
int exportCsvCommand(const std::filesystem::path& database, const std::filesystem::path& csvFile,
                     std::ostream& out, std::ostream& err,
                     data::CsvTexts texts = data::CsvTexts::SpreadsheetSafe);

// vantrel --create-team-database URI: table Strain in a team database on a
// PostgreSQL server, made only where it is not there yet; an existing one is
// checked, never changed.
int createTeamDatabaseCommand(const std::string& uri, std::ostream& out, std::ostream& err,
                              const data::PasswordPrompt& prompt = {});

// vantrel --copy FROM TO: every analysis of one database (a file or a URI,
// read only) into another, all or nothing; the uniqueids stay when TO holds
// none yet. A TO file that does not exist is made: it appears only complete,
// and a failed or killed copy leaves nothing (nor removes anything).
int copyAnalysesCommand(const std::string& from, const std::string& to, std::ostream& out,
                        std::ostream& err, const data::PasswordPrompt& prompt = {});

// Asks for a team database's password on the terminal, without echo; nothing
// when there is no terminal.
data::PasswordPrompt terminalPasswordPrompt();

} // namespace vantrel::app
