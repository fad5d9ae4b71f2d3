#pragma once

#include <QString>
#include <QtGlobal>

namespace vantrel::data {
class Cursor;
class Database;
} // namespace vantrel::data

namespace vantrel::forms {

// The database the main window has open, as the windows beside it see it.
// They ask it each time and keep no copy, so that they follow when the main
// window opens another one.
class MainDatabase {
public:
    virtual ~MainDatabase() = default;

    // The file or server address named last, open or not; empty for none.
    virtual QString location() const = 0;
    // The connection and the main cursor; nullptr while none is open.
    virtual data::Database* database() const = 0;
    virtual data::Cursor* recordset() const = 0;
    // True when the database could be opened for reading only.
    virtual bool isReadOnly() const = 0;
    // Makes the analysis with this key the current one, the pending edits
    // stored first as when the row is left; false when it did not move
    // (nothing open, or why not was told).
    virtual bool showAnalysis(qint64 key) = 0;
};

} // namespace vantrel::forms
