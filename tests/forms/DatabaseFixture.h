#pragma once

#include "data/StrainDatabaseFile.h"
#include "model/Columns.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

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
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary directory");
        vantrel::data::createStrainDatabase(databaseFile().toStdString());
        for (const Row& row : rows)
            insert(row);
    }

    QString path() const { return m_dir.path(); }
    QString databaseFile() const {
        return QDir(m_dir.path()).filePath(QStringLiteral("Strain.mdb"));
    }

    void insert(const Row& row) {
        std::string names, marks;
        for (const auto& [name, value] : row) {
            names += (names.empty() ? "" : ", ") + name;
            marks += marks.empty() ? "?" : ", ?";
        }
        const std::string sql = row.empty()
                                    ? "INSERT INTO Strain DEFAULT VALUES"
                                    : "INSERT INTO Strain (" + names + ") VALUES (" + marks + ")";
        Connection db(databaseFile());
        sqlite3_stmt* statement = db.prepare(sql);
        int index = 1;
        for (const auto& [name, value] : row)
            sqlite3_bind_text(statement, index++, value.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            throw std::runtime_error("insert failed");
    }

    // Every row's value of one column, in uniqueid order (nullopt for NULL).
    std::vector<std::optional<std::string>> column(const std::string& name) const {
        Connection db(databaseFile());
        sqlite3_stmt* statement = db.prepare("SELECT " + name + " FROM Strain ORDER BY uniqueid");
        std::vector<std::optional<std::string>> values;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            values.push_back(text ? std::optional<std::string>(reinterpret_cast<const char*>(text))
                                  : std::nullopt);
        }
        sqlite3_finalize(statement);
        return values;
    }

    int rowCount() const { return static_cast<int>(column("uniqueid").size()); }

    // A plain connection, e.g. to hold a lock the way another program would.
    class Connection {
    public:
        explicit Connection(const QString& file) {
            if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK)
                throw std::runtime_error("cannot open the test database");
        }
        ~Connection() { sqlite3_close_v2(m_db); }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;

        int execute(const std::string& sql) {
            return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_stmt* prepare(const std::string& sql) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
                throw std::runtime_error("cannot prepare " + sql);
            return statement;
        }

    private:
        sqlite3* m_db = nullptr;
    };

private:
    QTemporaryDir m_dir;
};
