#pragma once

#include "data/Cursor.h"
#include "data/Store.h"

#include <bitset>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::data::cursor {

// A row's texts, and its columns exactly as the store holds them.
struct FetchedRow {
    Cursor::Row text;
    StoredRow stored;
};

// The current row as this cursor read it, the edits made to it, and the
// conflicts its last write-back or delete met.
//
// Invariants: for each column, read() is what the store held when this
// cursor last read or wrote it, and the row's text is its text then; a column
// is edited only once set; each conflict names a column once, and holds
// beside it what the store holds now, which resolving it takes as read.
class EditBuffer {
public:
    // A row just read: no edits, no conflicts.
    void load(FetchedRow&& row) {
        m_current = std::move(row.text);
        m_read = std::move(row.stored);
        drop();
    }
    // Edits and conflicts go (the row was left or is gone).
    void drop() noexcept {
        m_edited.reset();
        m_conflicts.clear();
    }
    // Edits go; conflicts stay until settled or the row is left.
    void discard() noexcept { m_edited.reset(); }

    std::optional<std::string> value(std::size_t column) const {
        return m_edited.test(column) ? m_edits[column] : m_current[column];
    }
    void set(std::size_t column, std::optional<std::string> value) {
        m_edits[column] = std::move(value);
        m_edited.set(column);
    }
    bool hasUnsavedEdits() const noexcept;
    // The edited columns whose value differs from the row's.
    std::vector<model::Column> changedColumns() const;
    const Cursor::Row& edits() const noexcept { return m_edits; }
    const StoredRow& read() const noexcept { return m_read; }

    const std::vector<Cursor::Conflict>& conflicts() const noexcept { return m_conflicts; }
    void clearConflicts() noexcept { m_conflicts.clear(); }
    // A write of `changed` found the row changed (`now`, read after it): a
    // column another writer set to this cursor's own value is taken as read;
    // any other value changed since is a conflict.
    void noteChangedUnderWrite(const std::vector<model::Column>& changed, const FetchedRow& now);
    // The columns other than `mine` that no longer hold what was read: the
    // row under the key was changed, or is another one, since it was shown.
    void noteOthersChanges(const FetchedRow& now, const std::vector<model::Column>& mine);
    // Throws InvalidOperation when the column has no conflict.
    void resolve(model::Column column, Cursor::Resolution resolution);

    // `changed` is written, and `now` is what the store holds after its
    // column types had their say ("05" into a number column reads back as
    // 5): the next write compares with that. No edit is left.
    void written(const std::vector<model::Column>& changed, FetchedRow&& now);

private:
    Cursor::Row m_current;
    StoredRow m_read;
    Cursor::Row m_edits;
    std::bitset<model::kColumnCount> m_edited;
    std::vector<Cursor::Conflict> m_conflicts;
    StoredRow m_conflicting;
};

} // namespace vantrel::data::cursor
