#pragma once

#include <QWidget>

#include <memory>

namespace vantrel::data {
class Cursor;
class Database;
} // namespace vantrel::data

namespace vantrel::forms {

// The browser's own data control: never shown, it holds a connection and a
// cursor over table Strain of their own, apart from the main window's, so
// that moving in the grid never moves the main window's row.
class BrowserDataControl : public QWidget {
    Q_OBJECT
public:
    explicit BrowserDataControl(QWidget* parent = nullptr);
    ~BrowserDataControl() override;

    QString caption() const { return QStringLiteral("Data1"); }

    // Opens the database file and reads the whole key list, so
    // that the record count is complete. Returns the analyst's text of the
    // failure, or an empty text when the cursor is open.
    QString openDatabase(const QString& database);
    data::Cursor* recordset() const { return m_cursor.get(); }

private:
    std::unique_ptr<data::Database> m_database;
    std::unique_ptr<data::Cursor> m_cursor;
};

} // namespace vantrel::forms
