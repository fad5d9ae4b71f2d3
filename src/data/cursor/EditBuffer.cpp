/*
 * Keeps three versions of a row's values apart: what was read, what was edited, and what the store
 * was found to hold when a write or delete met a change. The note functions compare the read
 * values with the store's present ones and record conflicts, resolve() settles these one column at
 * a time, and written() takes a finished write as the new starting point.
 */
#include "data/cursor/EditBuffer.h"

#include "data/DatabaseError.h"

#include <algorithm>

namespace vantrel::data::cursor {

using model::Column;

namespace {

std::size_t columnIndex(Column column) {
    return static_cast<std::size_t>(column);
}

} // namespace

bool EditBuffer::hasUnsavedEdits() const noexcept {
    for (std::size_t i = 0; i < m_edited.size(); ++i) {
        // The bit is tested first because m_edits keeps old values after edits are dropped.
        // Changing "5" to "7" and back to "5" counts as no change.
        if (m_edited.test(i) && m_edits[i] != m_current[i])
            return true;
    }
    return false;
}

std::vector<Column> EditBuffer::changedColumns() const {
    std::vector<Column> changed;
    for (std::size_t i = 0; i < m_edited.size(); ++i) {
        if (m_edited.test(i) && m_edits[i] != m_current[i])
            changed.push_back(static_cast<Column>(i));
    }
    return changed;
}

void EditBuffer::noteChangedUnderWrite(const std::vector<Column>& changed, const FetchedRow& now) {
    for (const Column column : changed) {
        const std::size_t i = columnIndex(column);
        if (now.stored[i] == m_read[i])
            continue;
        // Both writers chose the same value, so with m_current equal to the edit changedColumns()
        // no longer lists the column.
        if (now.text[i] == m_edits[i]) {
            m_read[i] = now.stored[i];
            m_current[i] = now.text[i];
        } else {
            // Entries are appended without a search for the column, so conflicts of an earlier
            // write must be cleared first.
            m_conflicting[i] = now.stored[i];
            m_conflicts.push_back(Cursor::Conflict{column, now.text[i], true});
        }
    }
}

void EditBuffer::noteOthersChanges(const FetchedRow& now, const std::vector<Column>& mine) {
    for (std::size_t i = 0; i < now.stored.size(); ++i) {
        const auto column = static_cast<Column>(i);
        if (column == Column::UniqueId || std::ranges::find(mine, column) != mine.end() ||
            now.stored[i] == m_read[i])
            continue;
        m_conflicting[i] = now.stored[i];
        m_conflicts.push_back(Cursor::Conflict{column, now.text[i], false});
    }
}

void EditBuffer::resolve(Column column, Cursor::Resolution resolution) {
    const auto it = std::ranges::find(m_conflicts, column, &Cursor::Conflict::column);
    if (it == m_conflicts.end())
        throw DatabaseError(
            DatabaseError::Kind::InvalidOperation, 0,
            {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                    "There is no conflict to settle for column %1."),
             {std::string(model::columnName(column))}});
    const std::size_t i = columnIndex(column);
    // The store's value counts as read from here on, whichever way it is settled. With "5" read,
    // "7" edited and "6" stored, keeping the edit leaves "7" as a change against "6"; TakeStored
    // shows "6".
    m_read[i] = std::move(m_conflicting[i]);
    m_current[i] = std::move(it->stored);
    if (resolution == Cursor::Resolution::TakeStored || !it->edited)
        m_edited.reset(i);
    m_conflicts.erase(it);
}

void EditBuffer::written(const std::vector<Column>& changed, FetchedRow&& now) {
    // Only the written columns are refreshed; the others keep what was read, so another writer's
    // change to them can still be noticed later.
    for (const Column column : changed) {
        const std::size_t i = columnIndex(column);
        m_current[i] = std::move(now.text[i]);
        m_read[i] = std::move(now.stored[i]);
    }
    m_edited.reset();
}

} // namespace vantrel::data::cursor
