#pragma once

#include "model/Columns.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::data {

class Database;

// A remembered row of a cursor (Bookmark). It stays valid while the row exists.
struct Bookmark {
    std::int64_t key;
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

// The dynaset over table Strain that a window moves through: the keys of the
// table's rows in the order the store returns them (uniqueid order), and the
// current row's values, read when the cursor lands on it. The rows are those
// the table holds when the cursor opens; their keys are read in steps, the
// first ones at once and the others as a move, a find or readKeys() needs
// them, so that opening costs the same whatever the table's size. Rows that
// other connections add later are not in it; rows that other connections
// delete are skipped by every move and never shown.
//
// Positions: a row, before the first row (BOF) or after the last (EOF); both
// BOF and EOF on an empty table. After deleteCurrent() the cursor stands on
// the place of the deleted row with no current row (neither BOF nor EOF);
// the next move goes to its neighbour.
//
// Values are UTF-8 texts; std::nullopt is NULL, which stays distinct from "".
//
// Pending changes and moves (DAO's rule): every operation that changes the
// position (the four moves, setAbsolutePosition, setBookmark, a find that
// finds a row) discards the edit buffer of the current row and a pending new
// row. The binding layer saves first (saveEdits(), update()) when it wants
// them kept. A move that fails, or a find with no match, keeps them.
//
// Every failure is a DatabaseError; a failed write changes nothing in the
// file and nothing in the cursor. The Database must outlive the cursor.
class Cursor {
public:
    using Row = std::array<std::optional<std::string>, model::kColumnCount>;

    // Lands on the first row (BOF and EOF when empty).
    explicit Cursor(Database& database);
    // The same, starting from the keys keysFrom has read when they are still
    // those of the table (the same file, with nothing written to it since but
    // through keysFrom), instead of reading them again.
    Cursor(Database& database, Cursor& keysFrom);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    bool bof() const noexcept;
    bool eof() const noexcept;
    bool hasCurrentRow() const noexcept;
    // Zero-based ordinal of the current row; -1 without one.
    std::int64_t absolutePosition() const noexcept;
    // Rows reached so far (all of them once the cursor has been to the last),
    // plus rows added through the cursor, less rows deleted through it or
    // found deleted by others.
    std::int64_t recordCount() const noexcept;

    // On an empty table moveFirst and moveLast leave the cursor at BOF and EOF.
    void moveFirst();
    void moveLast();
    // From the last row to EOF; throws (NoCurrentRecord) when already at EOF.
    void moveNext();
    // From the first row to BOF; throws (NoCurrentRecord) when already at BOF.
    void movePrevious();
    // Lands on the row at a zero-based ordinal (or the next one that exists).
    void setAbsolutePosition(std::int64_t position);

    // Reads up to `count` more keys; true once every key has been read.
    bool readKeys(std::size_t count);
    bool keysComplete() const noexcept;
    // The rows whose keys have been read, less those that have left the
    // cursor: every row of the cursor once keysComplete().
    std::int64_t knownRowCount() const noexcept;
    // Rows that have left the cursor since it opened: deleted through it, or
    // found deleted by others on the way.
    std::uint64_t rowsLeft() const noexcept;

    // The value of a column of the current row, or of the pending new row
    // while addNew() is in effect, edits included. Names match without
    // regard to case; an unknown name throws (UnknownColumn); no current row
    // throws (NoCurrentRecord).
    std::optional<std::string> field(std::string_view name) const;
    std::optional<std::string> field(model::Column column) const;
    Row row() const;

    // Changes a value in the edit buffer of the current row, or in the pending
    // new row; nothing is written until saveEdits() or update(). uniqueid is
    // the store's and cannot be set (InvalidOperation).
    void setField(model::Column column, std::optional<std::string> value);
    // True when the current row's edit buffer differs from the stored values.
    bool hasUnsavedEdits() const noexcept;
    // Writes the changed columns of the current row, only those, in one
    // transaction, and only while the row under its key is still the one this
    // cursor read: every column still holds the value read for it (compared
    // exactly: type and bytes), the ones not edited too, so that a row that
    // another writer changed, or deleted and replaced under the same key
    // (SQLite reuses the largest key of a table without AUTOINCREMENT), is
    // never written unseen. A column another writer changed to this cursor's
    // own value is no conflict. On failure nothing is written and the buffer
    // stays, so that a retry can succeed:
    // - a column changed meanwhile to another value throws Conflict and
    //   conflicts() names them, edited or not; resolveConflict() settles each
    //   (accepting another writer's change to a column not edited merges it);
    // - a row deleted meanwhile throws RecordDeleted and leaves the cursor
    //   on its place, as deleteCurrent() does.
    void saveEdits();
    void discardEdits() noexcept;

    struct Conflict {
        model::Column column;
        std::optional<std::string> stored; // what the file holds now
        // False for a column this cursor has not changed: another writer changed it.
        bool edited = true;
    };
    enum class Resolution { KeepMine, TakeStored };
    // The conflicts of the last saveEdits() or deleteCurrent(), until they
    // are settled or the cursor moves.
    const std::vector<Conflict>& conflicts() const noexcept;
    // The value now stored becomes the one this cursor has read for the
    // column: KeepMine writes over it at the next saveEdits(), TakeStored
    // drops the edit of that column. A column not edited takes the stored value.
    void resolveConflict(model::Column column, Resolution resolution);

    // Starts a pending blank row (dropping an earlier one and the current
    // row's edit buffer). The position stays as it is.
    void addNew();
    bool isAddingNew() const noexcept;
    // The key of the row update() stored last.
    std::optional<Bookmark> lastStored() const noexcept;
    // Stores the pending row with the values set on it; the store assigns
    // uniqueid. The row goes to the end of the cursor (to its place in key
    // order when the store took its key from below others) and the cursor
    // stays where it stood before addNew(). On failure the pending row stays;
    // when the store could not tell whether it was stored (OutcomeUnknown),
    // the next update() asks it first, so that the row is stored once.
    void update();
    void cancelNew() noexcept;

    // Removes the current row from the table at once (NoCurrentRecord when
    // there is none, a pending new row included), but only while it still
    // holds what this cursor read: otherwise it throws Conflict, deletes
    // nothing, and conflicts() names the columns that differ; once each is
    // settled, the next deleteCurrent() deletes the row as it is stored now.
    void deleteCurrent();

    // The current row (NoCurrentRecord without one), and the way back to it.
    // setBookmark throws RecordDeleted when the row is gone; the cursor then
    // stays where it was.
    Bookmark bookmark() const;
    void setBookmark(const Bookmark& bookmark);

    // The find criterion: employer, job or task contains text, letter case
    // ignored for every letter; '%' and '_' in text keep their LIKE meaning.
    // findFirst searches from the first row, findNext from the row after the
    // current one (after the deleted row's place; from the first row at BOF;
    // nothing at EOF). A match becomes the current row; without one the
    // cursor stays and noMatch() is true. A long search calls `between` every
    // few dozen milliseconds, with no statement of the cursor running, so that
    // a window can paint meanwhile; it may read keys (readKeys) but must not
    // move the cursor.
    using Between = std::function<void()>;
    void findFirst(std::string_view text, const Between& between = {});
    void findNext(std::string_view text, const Between& between = {});
    bool noMatch() const noexcept;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vantrel::data
