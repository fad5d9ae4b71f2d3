#include "FindCommand.h"

#include "DataControl.h"
#include "data/Cursor.h"
#include "data/DatabaseError.h"
#include "forms/find/FrmFind.h"
#include "forms/shared/ErrorText.h"
#include "forms/shared/Translations.h"
#include "platform/Platform.h"

#include <QCoreApplication>

namespace vantrel::forms {

using platform::Icon;
using platform::MousePointer;

FindCommand::FindCommand(QWidget& window, DataControl& data1, platform::Platform& platform,
                         QObject* parent)
    : QObject(parent), m_window(window), m_data1(data1), m_platform(platform) {
}

// The search moves the cursor itself, after the edits were written back; a
// move with nothing left to do has the data control refresh the fields and
// raise Reposition for the row the cursor now stands on.
void FindCommand::showNewPosition() {
    m_data1.move([](data::Cursor&) {});
}

void FindCommand::find() {
    const QString text = FrmFind::GetString(&m_window);
    if (text.isEmpty())
        return;
    m_platform.setMousePointer(MousePointer::Hourglass);
    data::Cursor* cursor = m_data1.recordset();
    if (!cursor) {
        nothingToSearch();
        return;
    }
    bool newRowLeft = false;
    try {
        const data::Bookmark remembered = cursor->bookmark();
        // Edits of the row on show, or a new row being typed, are kept before
        // the search leaves it; a refusal has been reported by the data control.
        const bool newRowPending = cursor->isAddingNew();
        if (!m_data1.writeBack()) {
            m_platform.setMousePointer(MousePointer::Default);
            return;
        }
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
            m_platform.inform(&m_window, translated("FindCommand", kNotFound), Icon::Exclamation,
                              translated("FindCommand", kNotFoundCaption));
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
            searchFailed(errorText(error));
            break;
        default:
            nothingToSearch();
        }
        return;
    }
    m_platform.setMousePointer(MousePointer::Default);
}

void FindCommand::searchFailed(const QString& reason) {
    m_platform.beep();
    m_platform.inform(&m_window, tr("The search could not be made.\n\n%1").arg(reason),
                      Icon::Exclamation);
    m_platform.setMousePointer(MousePointer::Default);
}

// The one error path: the beep, the message, the default pointer.
void FindCommand::nothingToSearch() {
    m_platform.beep();
    m_platform.inform(&m_window, translated("FindCommand", kNothingToSearch));
    m_platform.setMousePointer(MousePointer::Default);
}

} // namespace vantrel::forms
