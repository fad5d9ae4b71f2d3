/*
 * Holds a connection and the cursor reading through it as a pair, and hands out signals when
 * either the pair or the row changes. New pairs are built in local variables and taken over once
 * both parts exist, so a failed attempt leaves the members alone. m_location and m_openError
 * outlive a failed opening: reopen() retries from the one and reportNotOpen() explains with the
 * other. Moves pass through move(), which puts the write-back before the step and the signals
 * after it. Database errors end here as a question through ask() and a false result.
 */
#include "DatabaseSession.h"

#include "AccessConversion.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "forms/shared/ErrorText.h"
#include "forms/shared/Log.h"
#include "forms/shared/TeamPassword.h"
#include "platform/AppFiles.h"

#include <filesystem>

namespace vantrel::forms {

using Kind = RecordCommands::Question::Kind;
using Answer = RecordCommands::Answer;

DatabaseSession::DatabaseSession(QWidget* window, QObject* parent)
    : QObject(parent), m_window(window) {
}

// The cursor must go before the connection it reads through.
DatabaseSession::~DatabaseSession() {
    m_cursor.reset();
    m_database.reset();
}

// Without a callback nothing is told and nothing is agreed to.
Answer DatabaseSession::ask(RecordCommands::Question question) const {
    return m_ask ? m_ask(question).answer : Answer::No;
}

void DatabaseSession::offerConversion(const QString& location) {
    if (m_platform && !platform::isServerAddress(location))
        offerAccessConversion(platform::nativePath(location), *m_platform, m_window);
}

bool DatabaseSession::openDatabase(const QString& location, OpenedTable openedAhead) {
    // Set before the attempt, so that after a failure reopen() knows what to try again.
    m_location = location;
    const std::filesystem::path file = platform::nativePath(location);
    offerConversion(location);
    try {
        std::error_code error;
        // Opened ahead on the same location: on a server, the URI start-up had.
        const bool sameAhead =
            openedAhead.cursor &&
            (openedAhead.database->onServer()
                 ? platform::isServerAddress(location)
                 : std::filesystem::equivalent(openedAhead.database->file(), file, error));
        OpenedTable table = sameAhead ? std::move(openedAhead) : openTable(location);
        m_database = std::move(table.database);
        m_cursor = std::move(table.cursor);
    } catch (const data::DatabaseError& error) {
        // Must come before reportNotOpen(), which shows this text.
        m_openError = errorText(error);
        reportNotOpen();
        return false;
    }
    // Raised once both members are set, because listeners read database() and recordset() from
    // their slots.
    emit opened();
    emit rowChanged();
    emit repositioned();
    return true;
}

OpenedTable DatabaseSession::openTable(const QString& location) {
    OpenedTable table;
    table.database = data::Database::open(
        platform::nativePath(location), data::kDefaultBusyTimeout,
        data::Database::Access::ReadIfNotWritable, teamPasswordPrompt(m_platform, m_window),
        m_platform ? teamWaitHook(*m_platform, m_window) : data::WaitHook());
    // The cursor refers to the database object, not to the pointer holding it, so moving the
    // OpenedTable into the members later leaves that reference valid.
    table.cursor = std::make_unique<data::Cursor>(*table.database);
    return table;
}

bool DatabaseSession::replaceDatabase(const QString& location, const std::function<bool()>& prepare,
                                      const std::function<void()>& show) {
    // The flag lives on this stack and is read right after the signal, so listeners must be
    // connected directly; a queued one would answer too late.
    bool refused = false;
    emit aboutToSwitch(location, &refused);
    if (refused) {
        qCDebug(lcForms) << "another database was not opened: a window with unsaved work refused";
        return false;
    }
    // Comes after the windows were asked, so that a refusal leaves no new file behind. A false
    // result ends quietly here: prepare has to say itself what went wrong.
    if (prepare && !prepare())
        return false;
    offerConversion(location);
    // Until both parts of the new table are open, the old pair stays untouched and usable.
    OpenedTable table;
    try {
        table = openTable(location);
    } catch (const data::DatabaseError& error) {
        if (isOpen())
            qCDebug(lcForms) << "the database that was open stays open";
        // The wording depends on whether an older database is still there to go on with.
        ask({.kind = isOpen() ? Kind::NotOpenedOldStays : Kind::NotOpened,
             .problem = errorText(error),
             .file = location});
        return false;
    }
    // The cursor goes before the connection it reads through.
    m_cursor.reset();
    m_database = std::move(table.database);
    m_cursor = std::move(table.cursor);
    // Changed only after success, unlike in openDatabase(): a failed switch must not leave the old
    // database under the new location.
    m_location = location;
    m_openError.clear();
    // Neither rowChanged() nor repositioned() is raised here. Showing the first row is left to
    // show, for which showOpened() raises both.
    emit opened();
    if (show)
        show();
    emit switched(location);
    return true;
}

bool DatabaseSession::reopen() {
    if (m_cursor)
        return true;
    // No location was ever given, so there is nothing to retry.
    if (m_location.isEmpty())
        return false;
    try {
        auto database = data::Database::open(
            platform::nativePath(m_location), data::kDefaultBusyTimeout,
            data::Database::Access::ReadIfNotWritable, teamPasswordPrompt(m_platform, m_window));
        auto cursor = std::make_unique<data::Cursor>(*database);
        // Reached when both parts could be made; until then isOpen() stays false and a later call
        // can try again.
        m_database = std::move(database);
        m_cursor = std::move(cursor);
    } catch (const data::DatabaseError& error) {
        m_openError = errorText(error);
        return false;
    }
    emit opened();
    return true;
}

void DatabaseSession::showOpened() {
    emit rowChanged();
    emit repositioned();
}

bool DatabaseSession::ensureOpen() {
    // The write-back's own reopen() goes first when there is one; without it the session reopens
    // by itself.
    if (m_cursor || (m_writeBack ? m_writeBack->reopen() : reopen()))
        return true;
    reportNotOpen();
    return false;
}

bool DatabaseSession::isReadOnly() const {
    return m_database && m_database->readOnly();
}

// True also when no database is open: this answers for read-only files, not for a missing
// connection.
bool DatabaseSession::checkWritable() {
    try {
        if (m_database)
            m_database->requireWritable();
        return true;
    } catch (const data::DatabaseError& error) {
        // A team database is not a file the analyst could copy.
        ask({.kind = m_database->onServer() ? Kind::ReadOnlyTeamDatabase : Kind::ReadOnlyFile,
             .problem = errorText(error)});
        return false;
    }
}

void DatabaseSession::reportNotOpen() {
    ask({.kind = Kind::NoDatabase, .problem = m_openError});
}

bool DatabaseSession::writeBack() {
    if (!m_writeBack)
        return true;
    try {
        m_writeBack->writeBack();
        return true;
    } catch (const WriteBackCancelled&) {
        return false;
    } catch (const data::DatabaseError& error) {
        qCDebug(lcForms).noquote() << "edits not written back:" << failureForLog(error);
        // Edits are never dropped unasked: only the analyst's Yes lets the move go on without them.
        if (ask({.kind = Kind::NotSaved, .problem = errorText(error)}) != Answer::Yes) {
            qCDebug(lcForms) << "the edits stay on the screen";
            return false;
        }
        qCDebug(lcForms) << "the edits were discarded";
        // The edits are dropped before true is returned, so none are still pending when the cursor
        // goes to another row.
        m_writeBack->discardChanges();
        return true;
    }
}

bool DatabaseSession::move(const std::function<void(data::Cursor&)>& step) {
    if (!m_cursor || !writeBack())
        return false;
    bool moved = true;
    try {
        // The step runs to its end before any signal is raised, so a step of several cursor calls
        // shows its last position and not those between.
        step(*m_cursor);
    } catch (const data::DatabaseError& error) {
        moved = false;
        qCDebug(lcForms).noquote() << "move failed:" << failureForLog(error);
        ask({.kind = Kind::MoveFailed, .problem = errorText(error)});
    }
    // Even a failed move may have skipped rows that others deleted.
    emit rowChanged();
    emit repositioned();
    return moved;
}

bool DatabaseSession::moveFirst() {
    return move([](data::Cursor& c) { c.moveFirst(); });
}

bool DatabaseSession::moveLast() {
    return move([](data::Cursor& c) { c.moveLast(); });
}

// Does not turn back at the end: the cursor may come to stand past the last row, which nextArrow()
// prevents.
bool DatabaseSession::moveNext() {
    return move([](data::Cursor& c) { c.moveNext(); });
}

bool DatabaseSession::movePrevious() {
    return move([](data::Cursor& c) { c.movePrevious(); });
}

bool DatabaseSession::showAnalysis(qint64 key) {
    return move([key](data::Cursor& cursor) { cursor.setBookmark({key}); });
}

// An empty table has no row for an arrow to go to: the cursor cannot move,
// as at a filled table's ends, so there is no reposition and no message.
bool DatabaseSession::isEmpty() const {
    // Needs an open cursor; the arrows check for one first.
    return m_cursor->bof() && m_cursor->eof();
}

// An arrow that opens a database at last has done its move: the first row shows.
void DatabaseSession::firstArrow() {
    if (!isOpen())
        ensureOpen();
    else if (!isEmpty())
        moveFirst();
}

// Opening is the whole move here too: no jump to the last row follows it.
void DatabaseSession::lastArrow() {
    if (!isOpen())
        ensureOpen();
    else if (!isEmpty())
        moveLast();
}

// The arrows never leave the first or the last row.
void DatabaseSession::previousArrow() {
    if (!m_cursor) {
        ensureOpen();
        return;
    }
    if (isEmpty())
        return;
    // The cursor can stand before the first row, as it does after replaceDatabase(). There is
    // nothing further back, so the arrow goes to the first row.
    if (m_cursor->bof()) {
        moveFirst();
        return;
    }
    // Both cursor calls form one step, with one write-back and one pair of signals. On row 1,
    // movePrevious() reaches bof() and moveFirst() returns to row 1.
    move([](data::Cursor& c) {
        c.movePrevious();
        if (c.bof())
            c.moveFirst();
    });
}

void DatabaseSession::nextArrow() {
    if (!m_cursor) {
        ensureOpen();
        return;
    }
    if (isEmpty())
        return;
    if (m_cursor->eof()) {
        moveLast();
        return;
    }
    // With three rows, the arrow on row 2 goes to row 3; on row 3, moveNext() reaches eof() and
    // moveLast() brings the cursor back to row 3. Pending edits are written back in either case.
    move([](data::Cursor& c) {
        c.moveNext();
        if (c.eof())
            c.moveLast();
    });
}

} // namespace vantrel::forms
