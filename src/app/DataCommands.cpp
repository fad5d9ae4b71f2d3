#include "DataCommands.h"

#include "access/AccessError.h"
#include "access/StrainImport.h"
#include "data/CsvExport.h"
#include "data/Database.h"
#include "data/DatabaseError.h"

#include <ostream>

namespace vantrel::app {

int importAccessCommand(const std::filesystem::path& accessFile,
                        const std::filesystem::path& newDatabase, std::ostream& out,
                        std::ostream& err) {
    try {
        const access::ImportResult result = access::importAccessDatabase(accessFile, newDatabase);
        out << result.analyses << (result.analyses == 1 ? " analysis" : " analyses")
            << " brought over into \"" << newDatabase.string() << "\".\n";
        if (!result.keptOriginal.empty())
            out << "The Access file is kept unchanged as \"" << result.keptOriginal.string()
                << "\".\n";
        return 0;
    } catch (const access::AccessError& error) {
        err << "vantrel: " << error.what() << " Nothing was written.\n";
        return 1;
    }
}

int exportCsvCommand(const std::filesystem::path& database, const std::filesystem::path& csvFile,
                     std::ostream& out, std::ostream& err) {
    try {
        const auto opened = data::Database::open(database);
        const std::optional<std::uint64_t> written = data::exportCsv(*opened, csvFile);
        out << written.value_or(0) << (written.value_or(0) == 1 ? " analysis" : " analyses")
            << " exported to \"" << csvFile.string() << "\".\n";
        return 0;
    } catch (const std::runtime_error& error) {
        err << "vantrel: " << error.what() << " No file was written.\n";
        return 1;
    }
}

} // namespace vantrel::app
