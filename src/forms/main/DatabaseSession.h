#pragma once

#include "OpenedTable.h"
#include "RecordCommands.h"
#include "WriteBack.h"
#include "forms/shared/MainDatabase.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

// The database the main window has open and the main cursor over table
// Strain: the one place that opens, replaces and reopens it, and through
// which every move goes. A move first has the pending edits written back,
// then moves, then raises rowChanged() (the fields follow the row) and
// repositioned(), whoever asked for it. What it must tell or ask the analyst
// goes to the commands' Ask callback.
class DatabaseSession : public QObject, public MainDatabase {
    Q_OBJECT
public:
    // window owns the password and conversion dialogs.
    explicit DatabaseSession(QWidget* window = nullptr, QObject* parent = nullptr);
    ~DatabaseSession() override;

    // Asks for passwords, waits on a busy server and offers to convert an
    // Access file through platform; without one nothing of that is offered.
    void setPlatform(platform::Platform& platform) { m_platform = &platform; }
    // Where its messages and questions go; without it none is shown and a
    // refused write-back keeps the edits.
    void setAsk(RecordCommands::Ask ask) { m_ask = std::move(ask); }
    // Writes back and discards the edits on the screen; not owned.
    void setWriteBack(WriteBack* writeBack) { m_writeBack = writeBack; }

    // Opens the database and lands on the first row, raising repositioned();
    // says what went wrong and returns false when it cannot. A table opened
    // ahead on that location is taken instead of opening it again.
    bool openDatabase(const QString& location, OpenedTable openedAhead = {});
    // Opens another database in place of this one (converting an Access file
    // if the analyst wants it). First aboutToSwitch() lets the windows beside
    // refuse, then prepare() runs (a new file is made; false stops it). Once
    // the new one is open, with the cursor before its first row, show() puts
    // it on the screen and switched() follows. Otherwise says why and keeps
    // the database that was open. Pending edits must have been written back:
    // they belong to the old cursor.
    bool replaceDatabase(const QString& location, const std::function<bool()>& prepare = {},
                         const std::function<void()>& show = {});
    // Tries again to open the database that could not be opened, quietly;
    // nothing is shown until showOpened(). True when it is open.
    bool reopen();
    // Shows the first row of a database just (re)opened, raising repositioned().
    void showOpened();
    // Open already, or opened now through the write-back's reopen(); else
    // says why not and returns false.
    bool ensureOpen();

    bool isOpen() const { return m_cursor != nullptr; }
    bool isReadOnly() const override;
    // Before a command that would write: says at once that the file is
    // read-only and returns false; true when it can be written.
    bool checkWritable();
    // Repeats why the database is not open.
    void reportNotOpen();
    // Why the database could not be opened.
    const QString& openError() const { return m_openError; }

    QString location() const override { return m_location; }
    data::Database* database() const override { return m_database.get(); }
    data::Cursor* recordset() const override { return m_cursor.get(); }

    // Writes pending edits back. When the file refuses them, says so and asks
    // whether to discard them: false when they stay (and nothing may move).
    bool writeBack();

    // The moves: each writes back first and does not move when that fails.
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool move(const std::function<void(data::Cursor&)>& step);
    bool showAnalysis(qint64 key) override;

    // What the navigation bar's arrows do: open the database when none is,
    // and never leave the first or the last row.
    void firstArrow();
    void previousArrow();
    void nextArrow();
    void lastArrow();

signals:
    // The database was opened, at first or later.
    void opened();
    // After every change of position: first the fields follow the row, then repositioned().
    void rowChanged();
    void repositioned();
    // Another database is about to take the place of this one: a listener
    // that must keep it (unsaved work of its own) sets *refused; one that
    // finds *refused set already leaves its window as it is.
    void aboutToSwitch(const QString& location, bool* refused);
    // Another database took the place of the old one and is on the screen.
    void switched(const QString& location);

private:
    bool isEmpty() const;
    RecordCommands::Answer ask(RecordCommands::Question question) const;
    // Opens location with the analyst's prompts; throws data::DatabaseError.
    OpenedTable openTable(const QString& location);
    void offerConversion(const QString& location);

    QWidget* m_window;
    platform::Platform* m_platform = nullptr;
    RecordCommands::Ask m_ask;
    WriteBack* m_writeBack = nullptr;
    QString m_location;
    std::unique_ptr<data::Database> m_database;
    std::unique_ptr<data::Cursor> m_cursor;
    QString m_openError;
};

} // namespace vantrel::forms
