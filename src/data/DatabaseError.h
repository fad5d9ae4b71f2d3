#pragma once

#include "data/Text.h"

namespace vantrel::data {

// The one failure of the table store. Its text names the file and the problem
// in words an analyst understands (what() in English, text() for a window to
// translate); the kind lets callers and tests tell the
// cases apart without reading the text; the code is SQLite's result code when
// SQLite reported the failure, 0 otherwise (the store itself refused the
// operation, or the failure came from a PostgreSQL server).
class DatabaseError : public TextError {
public:
    enum class Kind {
        FileNotFound,     // the database file does not exist
        NotADatabase,     // not a SQLite file (an Access file, a text file) or damaged
        NoStrainTable,    // the file has no table Strain
        MissingColumns,   // table Strain lacks some of the 24 columns
        ReadOnly,         // the file or its folder cannot be written
        Busy,             // another program holds a lock on the file
        Moved,            // the file was moved, renamed or deleted after it was opened
        NoCurrentRecord,  // the operation needs a current row and there is none
        RecordDeleted,    // the row no longer exists in the table
        Conflict,         // another writer changed a column since it was read
        UnknownColumn,    // a field name that is none of the 24 columns
        InvalidOperation, // an operation that the cursor's state does not allow
        AlreadyExists,    // creating a database over an existing file
        Storage,          // any other failure of the store (disk full, I/O error, ...)
        Unreachable,      // the team database's server cannot be reached, or the link was lost
        AccessDenied,     // the server refused the login
        Cancelled,        // the analyst stopped waiting for the server
        OutcomeUnknown,   // the link broke while the server stored a change, and whether it
                          // did cannot be told yet
    };

    DatabaseError(Kind kind, int code, Text text)
        : TextError(std::move(text)), m_kind(kind), m_code(code) {}
    // Words no translation touches.
    DatabaseError(Kind kind, int code, const std::string& words)
        : DatabaseError(kind, code, Text(words)) {}

    Kind kind() const noexcept { return m_kind; }
    int code() const noexcept { return m_code; }

private:
    Kind m_kind;
    int m_code;
};

} // namespace vantrel::data
