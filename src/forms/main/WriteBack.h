#pragma once

namespace vantrel::forms {

// The analyst answered Cancel to a question of the write-back: nothing is
// written, nothing moves, the form keeps what they typed.
struct WriteBackCancelled {};

// What the database session calls on the edits on the screen: before the
// cursor leaves a row, after a write-back the analyst chose to give up, and
// when a move finds no database open.
class WriteBack {
public:
    virtual ~WriteBack() = default;

    // Writes the pending edits back. Throws data::DatabaseError when the
    // file refuses them, WriteBackCancelled when the analyst keeps them.
    virtual void writeBack() = 0;
    // Drops the pending edits, after a refused write-back.
    virtual void discardChanges() = 0;
    // Opens the database that could not be opened and shows it, taking care
    // of what was typed meanwhile; true when it is open.
    virtual bool reopen() = 0;

protected:
    WriteBack() = default;
    WriteBack(const WriteBack&) = default;
    WriteBack& operator=(const WriteBack&) = default;
};

} // namespace vantrel::forms
