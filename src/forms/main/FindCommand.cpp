#include "FindCommand.h"

#include "DatabaseSession.h"
#include "data/Cursor.h"
#include "data/DatabaseError.h"
#include "forms/shared/ErrorText.h"

#include <QCoreApplication>

namespace vantrel::forms {

using Failure = FindCommand::Result::Failure;

FindCommand::FindCommand(DatabaseSession& session, QObject* parent)
    : QObject(parent), m_session(session) {
}

// The search moves the cursor itself, after the edits were written back; a
// move with nothing left to do has the session refresh the fields and
// raise Reposition for the row the cursor now stands on.
void FindCommand::showNewPosition() {
    m_session.move([](data::Cursor&) {});
}

FindCommand::Result FindCommand::find(const QString& text) {
    Result result;
    data::Cursor* cursor = m_session.recordset();
    if (!cursor) {
        result.failure = Failure::NothingToSearch;
        return result;
    }
    bool newRowLeft = false;
    try {
        const data::Bookmark remembered = cursor->bookmark();
        // Edits of the row on show, or a new row being typed, are kept before
        // the search leaves it; a refusal has been reported by the session.
        const bool newRowPending = cursor->isAddingNew();
        if (!m_session.writeBack())
            return result;
        newRowLeft = newRowPending;

        const std::string criterion = text.toStdString();
        // A long search lets the windows paint between its spans; what the
        // analyst types or clicks meanwhile waits until it has ended.
        const data::Cursor::Between paint = [] {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        cursor->findNext(criterion, paint);
        if (cursor->noMatch())
            cursor->findFirst(criterion, paint);
        if (cursor->noMatch()) {
            result.notFound = true;
            cursor->setBookmark(remembered);
        }
        showNewPosition();
    } catch (const data::DatabaseError& error) {
        // The new row has been stored or dropped: the fields show the cursor's row again.
        if (newRowLeft)
            showNewPosition();
        // A database that cannot be reached or is in use is said to be so;
        // nothing to search is the one message of every other failure.
        using Kind = data::DatabaseError::Kind;
        switch (error.kind()) {
        case Kind::Unreachable:
        case Kind::AccessDenied:
        case Kind::Busy:
        case Kind::Cancelled:
            result.failure = Failure::SearchFailed;
            result.problem = errorText(error);
            break;
        default:
            result.failure = Failure::NothingToSearch;
        }
    }
    return result;
}

} // namespace vantrel::forms
