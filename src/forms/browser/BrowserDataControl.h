#pragma once

#include "data/ServerWait.h"

#include <QObject>

#include <memory>

namespace vantrel::data {
class Cursor;
class Database;
} // namespace vantrel::data

namespace vantrel::forms {

class KeyReader;

// The browser's own data control, which nothing shows: a connection and a
// cursor over table Strain of their own, apart from the main window's, so
// that moving in the grid never moves the main window's row.
class BrowserDataControl : public QObject {
    Q_OBJECT
public:
    explicit BrowserDataControl(QObject* parent = nullptr);
    ~BrowserDataControl() override;

    // Opens the database file on the first row, starting from the keys of
    // keysFrom when it can, and reads the other keys while the application
    // is idle. Returns the analyst's text of the failure, or an empty text
    // when the cursor is open. `waiting` tells the analyst of a team
    // database's server that is slow to answer, then and at every read.
    QString openDatabase(const QString& database, data::Cursor* keysFrom = nullptr,
                         data::WaitHook waiting = {});
    data::Cursor* recordset() const { return m_cursor.get(); }
    // Reads the cursor's keys while idle; nullptr while no cursor is open.
    KeyReader* keyReader() const { return m_reader; }

private:
    std::unique_ptr<data::Database> m_database;
    std::unique_ptr<data::Cursor> m_cursor;
    KeyReader* m_reader = nullptr;
};

} // namespace vantrel::forms
