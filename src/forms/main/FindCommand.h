#pragma once

#include <QObject>
#include <QString>

namespace vantrel::forms {

class DatabaseSession;

// File > Find: moves the main cursor to the next analysis whose department,
// job title or job task contains a text, going round from the top when
// nothing follows, and back to where it was when nothing matches. The
// window asks for the text and tells the analyst what came of it.
class FindCommand : public QObject {
public:
    struct Result {
        // Nothing matched; the cursor went back to where it stood.
        bool notFound = false;
        // How the search ended besides: found, not found, or the edits on
        // show were kept (the session said why).
        enum class Failure {
            None,
            // No database, no current row, or the search failed otherwise.
            NothingToSearch,
            // The database could not be reached or was in use: problem says so.
            SearchFailed,
        };
        Failure failure = Failure::None;
        QString problem;
    };

    explicit FindCommand(DatabaseSession& session, QObject* parent = nullptr);

    Result find(const QString& text);

private:
    void showNewPosition();

    DatabaseSession& m_session;
};

} // namespace vantrel::forms
