#pragma once

#include "data/StrainDatabaseFile.h"
#include "model/Columns.h"

#include "RawDatabase.h"
#include "support/TempDir.h"

#include <QDir>
#include <QString>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// An application directory of the test's own, holding a Strain.mdb with the
// rows the test asks for, and a second connection to look at the file the
// way another program would.
class AppDirWithDatabase {
public:
    using Row = std::map<std::string, std::string>; // column name -> text; absent is NULL

    explicit AppDirWithDatabase(const std::vector<Row>& rows = {}) {
        vantrel::data::createStrainDatabase(databaseFile().toStdString());
        for (const Row& row : rows)
            insert(row);
    }

    QString path() const { return m_dir.folder(); }
    QString databaseFile() const { return QDir(path()).filePath(QStringLiteral("Strain.mdb")); }

    void insert(const Row& row) {
        vantrel::tools::RawDatabase::Values values;
        for (const auto& [name, value] : row)
            values.emplace_back(name, value);
        Connection(databaseFile()).insert(values);
    }

    // Every row's value of one column, in uniqueid order (nullopt for NULL).
    std::vector<std::optional<std::string>> column(const std::string& name) const {
        return Connection(databaseFile())
            .column("SELECT " + name + " FROM Strain ORDER BY uniqueid");
    }

    int rowCount() const { return static_cast<int>(column("uniqueid").size()); }

    // A plain connection, e.g. to hold a lock the way another program would.
    class Connection : public vantrel::tools::RawDatabase {
    public:
        explicit Connection(const QString& file) : RawDatabase(file.toStdString()) {}
    };

private:
    vantrel::testing::TempDir m_dir;
};
