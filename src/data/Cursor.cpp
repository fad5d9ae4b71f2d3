/*
 * Moves through the rows of a table by key, and edits, adds, deletes and finds them. The public
 * functions work on one State, which holds the keys with the place among them, the current row
 * with its edits, a pending new row and the last find. Moves end in land(), which fetches the row
 * afresh and takes keys out whose rows are gone. Writes run in a transaction, and a stored or
 * deleted row changes the keys after the commit. Before a save or a delete the row is compared
 * with what was read, so that changes of other writers come out as conflicts.
 */
#include "data/Cursor.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Store.h"
#include "data/cursor/EditBuffer.h"
#include "data/cursor/FindProgress.h"
#include "data/cursor/KeysAndPlace.h"
#include "data/cursor/NewRow.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace vantrel::data {

namespace {

using Kind = DatabaseError::Kind;
using cursor::FetchedRow;
using cursor::Place;
using model::Column;

constexpr Text::Source kNoCurrentRecord =
    VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "There is no current record.");
constexpr Text::Source kRecordGone =
    VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                           "The record no longer exists; another user or program deleted it.");

[[noreturn]] void noCurrentRecord() {
    throw DatabaseError(Kind::NoCurrentRecord, 0, kNoCurrentRecord);
}

std::size_t columnIndex(Column column) {
    return static_cast<std::size_t>(column);
}

} // namespace

// The cursor's parts, each changed as a whole: the keys and the place among
// them, the current row and its edits, the pending new row, the find.
struct Cursor::State {
    explicit State(Store& s) : store(s), keys(s) {}

    // A reference, so the database that owns the store must outlive the cursor.
    Store& store;
    // The keys may be known only in part; what needs a certain key, or all of them, has to have
    // them read first.
    cursor::KeysAndPlace keys;
    cursor::EditBuffer row;
    cursor::NewRow newRow;
    cursor::FindProgress find;

    // Reads a row by its key. False means that no such row exists any more, which the callers take
    // as a deletion by someone else.
    bool fetch(std::int64_t key, FetchedRow& into) {
        return store.readRow(key, into.text, &into.stored);
    }

    void dropChanges() noexcept {
        row.drop();
        newRow.end();
    }

    // The pending row is in the table now, with key.
    // largest: the table's largest key once the row was in, when known.
    void finishInsert(std::int64_t key, std::optional<std::int64_t> largest) {
        // Reached from update() after a confirmed commit and from settledAsStored(), which does
        // not know the largest key and passes nothing.
        if (keys.addStored(key, largest))
            row.drop();
        newRow.stored(key);
    }

    // True when the unsettled insert was stored after all; then what was
    // set on the pending row since is written into it too.
    bool settledAsStored() {
        // False sends update() on to insert the row as usual.
        if (!newRow.unsettledStored([this] { return store.lastCommitStored(); }))
            return false;
        const std::int64_t key = newRow.unsettledKey();
        StoredRow sent;
        // Finds what was set after the row had been sent. If a field went out as "A" and was set
        // to "B" before the retry, only that column is written now, with the values sent as the
        // ones expected in the row.
        const std::vector<Column> later = newRow.changedSinceSent(sent);
        if (!later.empty()) {
            StoreTransaction transaction = store.transaction(TransactionKind::Change);
            store.updateIfUnchanged(key, later, newRow.values(), sent);
            transaction.commit();
        }
        finishInsert(key, std::nullopt);
        return true;
    }

    // The one way onto a row, for moves, bookmarks and finds alike. It takes a row already
    // fetched, so a failed read leaves the cursor where it was, and it gives up a pending new row.
    void arriveOnRow(std::size_t at, FetchedRow&& fetched) {
        row.load(std::move(fetched));
        keys.arriveOn(at);
        newRow.end();
    }

    // Off the rows there is nothing to edit, so both the edits and a pending new row are given up.
    void arriveOff(Place off) {
        keys.arriveOff(off);
        dropChanges();
    }

    // Takes the row at `at` out of the cursor. When it is the current row,
    // the cursor is left on its place.
    void forget(std::size_t at) {
        if (keys.remove(at))
            row.drop();
    }

    // Lands on the row at `target`, or when that row is gone, on the next one
    // that exists in the direction `step` (+1 or -1), or on BOF or EOF.
    void land(std::ptrdiff_t target, int step) {
        FetchedRow fetched;
        for (;;) {
            // The keys must be read up to the target before it is compared with their number, or
            // an unread row would look like the end.
            if (target >= 0)
                keys.readThroughIndex(static_cast<std::size_t>(target));
            // Tested before the end, so that a table without rows leaves the cursor on BOF.
            if (keys.keyset().empty() || target < 0)
                return arriveOff(Place::BeforeFirst);
            if (static_cast<std::size_t>(target) >= keys.keyset().size())
                return arriveOff(Place::AfterLast);
            const auto at = static_cast<std::size_t>(target);
            // A known key does not prove that its row still exists; only the fetch does.
            if (fetch(keys.keyset().at(at), fetched))
                return arriveOnRow(at, std::move(fetched));
            // Removing a key moves the later ones down by one. With keys 5, 7 and 9 and row 7
            // gone, index 1 now holds 9, so going forward keeps the target, while going back must
            // lower it to 0 to reach 5. Each round returns or removes a key.
            forget(at);
            if (step < 0)
                --target;
        }
    }

    std::optional<std::string> value(Column column) const {
        const std::size_t i = columnIndex(column);
        // A pending new row goes before the current one, which stays in place beneath it.
        if (newRow.adding())
            return newRow.value(i);
        if (!keys.onRow())
            noCurrentRecord();
        return row.value(i);
    }

    std::vector<Column> changedColumns() const {
        // Without a current row there is nothing to save, so saveEdits() then returns quietly
        // instead of throwing.
        if (!keys.onRow())
            return {};
        return row.changedColumns();
    }

    // Searches the rows with keys in [low, high] (within the cursor) for the
    // criterion; lands on the first match that is in the cursor. With
    // `between`, the range goes in spans, calling it after each.
    bool search(std::string_view text, std::int64_t low, std::int64_t high,
                const Between& between) {
        // low passes high when the search starts behind the last key.
        if (keys.keyset().empty() || low > high)
            return false;
        // A store that searches while the window paints takes the range at once.
        if (between && store.searchesWhileWaiting())
            return searchSpan(text, low, high, between);
        return cursor::searchInSpans(low, high, between, [&](std::int64_t from, std::int64_t to) {
            return searchSpan(text, from, to);
        });
    }

    bool searchSpan(std::string_view text, std::int64_t low, std::int64_t high,
                    const Between& waiting = {}) {
        bool found = false;
        // Called for each key the store finds; true ends the search, false lets it go on.
        const auto visit = [&](std::int64_t key) {
            // Reads the keys as far as the match, since indexOf() could not find a key that has
            // not been read yet.
            keys.readThroughKey(key);
            const auto at = keys.keyset().indexOf(key);
            if (!at)
                return false; // added by another connection after the cursor opened
            FetchedRow fetched;
            // The row may have been deleted since the store found it; then its key is dropped and
            // the search goes on.
            if (fetch(key, fetched)) {
                arriveOnRow(*at, std::move(fetched));
                found = true;
                return true;
            }
            forget(*at);
            return false;
        };
        if (waiting)
            store.findKeysWaiting(low, high, text, visit, waiting);
        else
            store.findKeys(low, high, text, visit);
        return found;
    }
};

Cursor::Cursor(Database& database) : m_state(std::make_unique<State>(database.store())) {
    // The keys are opened first, because land() works on them. The cursor then stands on the first
    // row that exists, or on BOF.
    m_state->keys.openOnTable();
    m_state->land(0, +1);
}

Cursor::Cursor(Database& database, Cursor& keysFrom)
    : m_state(std::make_unique<State>(database.store())) {
    State& other = *keysFrom.m_state;
    bool shared = false;
    // Sharing only saves reading the keys again, so an error here is no reason to fail.
    try {
        shared = m_state->store.sameTable(other.store) && other.keys.keysAreTheTables();
    } catch (const DatabaseError&) {
        // The other cursor's store cannot tell: read the keys anew.
    }
    if (shared)
        m_state->keys.startFrom(other.keys);
    else
        m_state->keys.openOnTable();
    // Only the keys are shared: the place starts at the first row, wherever the other cursor
    // stands, and the row is fetched anew.
    m_state->land(0, +1);
}

Cursor::~Cursor() = default;

bool Cursor::bof() const noexcept {
    return m_state->keys.bof();
}

bool Cursor::eof() const noexcept {
    return m_state->keys.eof();
}

bool Cursor::hasCurrentRow() const noexcept {
    return m_state->keys.onRow();
}

std::int64_t Cursor::absolutePosition() const noexcept {
    // Counts from 0; -1 stands for any place that is not on a row.
    return hasCurrentRow() ? static_cast<std::int64_t>(m_state->keys.index()) : -1;
}

std::int64_t Cursor::recordCount() const noexcept {
    return static_cast<std::int64_t>(m_state->keys.keyset().recordCount());
}

void Cursor::moveFirst() {
    m_state->land(0, +1);
}

void Cursor::moveLast() {
    // The last row is known only once all keys are. Should it be gone, the search for another goes
    // backwards, and an empty table gives the target -1, which is BOF.
    m_state->keys.readAllKeys();
    m_state->land(static_cast<std::ptrdiff_t>(m_state->keys.keyset().size()) - 1, -1);
}

void Cursor::moveNext() {
    State& s = *m_state;
    switch (s.keys.place()) {
    case Place::BeforeFirst:
        // With no rows there is nothing to move to, and BOF and EOF coincide.
        if (s.keys.noRows())
            noCurrentRecord();
        return s.land(0, +1);
    case Place::OnRow:
        return s.land(static_cast<std::ptrdiff_t>(s.keys.index()) + 1, +1);
    case Place::OnDeletedPlace:
        // The index already names the row that followed the deleted one, so nothing is added.
        // After deleting 7 from 5, 7 and 9, index 1 is 9 and the next move lands there.
        return s.land(static_cast<std::ptrdiff_t>(s.keys.index()), +1);
    case Place::AfterLast:
        noCurrentRecord();
    }
}

void Cursor::movePrevious() {
    State& s = *m_state;
    switch (s.keys.place()) {
    case Place::BeforeFirst:
        // Throws, so control does not run on into the cases below.
        noCurrentRecord();
    case Place::OnRow:
    case Place::OnDeletedPlace:
        // Right for a deleted place as well: the row before it still has the index one lower. From
        // index 0 the target is -1, which is BOF.
        return s.land(static_cast<std::ptrdiff_t>(s.keys.index()) - 1, -1);
    case Place::AfterLast:
        s.keys.readAllKeys();
        if (s.keys.keyset().empty())
            noCurrentRecord();
        return s.land(static_cast<std::ptrdiff_t>(s.keys.keyset().size()) - 1, -1);
    }
}

void Cursor::setAbsolutePosition(std::int64_t position) {
    // The sign is tested first, because a negative position would turn into a huge index in the
    // cast. The message counts from 1, so position 41 is reported as 42.
    if (position < 0 || !m_state->keys.readThroughIndex(static_cast<std::size_t>(position)))
        throw DatabaseError(Kind::InvalidOperation, 0,
                            {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                    "There is no record at position %1."),
                             {std::to_string(position + 1)}});
    // When the row at that position is gone, the cursor lands on the next one instead.
    m_state->land(static_cast<std::ptrdiff_t>(position), +1);
}

bool Cursor::readKeys(std::size_t count) {
    State& s = *m_state;
    // Reads further keys without moving the cursor, so a caller can load them bit by bit until the
    // answer is true.
    s.keys.readMoreKeys(count);
    return s.keys.keysComplete();
}

bool Cursor::keysComplete() const noexcept {
    return m_state->keys.keysComplete();
}

std::int64_t Cursor::knownRowCount() const noexcept {
    // The keys read so far; the number can still grow until keysComplete() is true.
    return static_cast<std::int64_t>(m_state->keys.keyset().size());
}

std::uint64_t Cursor::rowsLeft() const noexcept {
    return m_state->keys.rowsLeft();
}

std::optional<std::string> Cursor::field(std::string_view name) const {
    const auto column = model::findColumn(name);
    if (!column)
        throw DatabaseError(Kind::UnknownColumn, 0,
                            {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                    "Table Strain has no column \"%1\"."),
                             {std::string(name)}});
    return field(*column);
}

std::optional<std::string> Cursor::field(Column column) const {
    return m_state->value(column);
}

Cursor::Row Cursor::row() const {
    Row values;
    // Goes through value(), so the row is the pending new one if there is one, and without a
    // current row this throws.
    for (int i = 0; i < model::kColumnCount; ++i)
        values[static_cast<std::size_t>(i)] = m_state->value(static_cast<Column>(i));
    return values;
}

// Changes values in memory only; update() stores those of a new row and saveEdits() those of the
// current one.
void Cursor::setField(Column column, std::optional<std::string> value) {
    State& s = *m_state;
    if (column == Column::UniqueId)
        throw DatabaseError(
            Kind::InvalidOperation, 0,
            VANTREL_TRANSLATE_NOOP(
                "vantrel::data::DatabaseError",
                "The ID of a record is given by the database and cannot be changed."));
    const std::size_t i = columnIndex(column);
    // While a row is being added, the values go to it and the current row stays as it is.
    if (s.newRow.adding()) {
        s.newRow.set(i, std::move(value));
        return;
    }
    if (!s.keys.onRow())
        noCurrentRecord();
    s.row.set(i, std::move(value));
}

bool Cursor::hasUnsavedEdits() const noexcept {
    const State& s = *m_state;
    // A pending new row does not count as unsaved edits; isAddingNew() tells of that.
    return s.keys.onRow() && s.row.hasUnsavedEdits();
}

// Writes only the columns that were changed, and only over the values this cursor read. Any
// exception before the commit rolls the transaction back.
void Cursor::saveEdits() {
    State& s = *m_state;
    // Conflicts of an earlier attempt must not stop this one.
    s.row.clearConflicts();
    std::vector<Column> changed = s.changedColumns();
    // Nothing differs from what was read, so no transaction is opened.
    if (changed.empty()) {
        s.row.discard();
        return;
    }
    const std::int64_t key = s.keys.keyset().at(s.keys.index());
    StoreTransaction transaction = s.store.transaction(TransactionKind::Change);
    FetchedRow now;
    // Twice at most: a column that another writer set to this cursor's own
    // value is taken as read, and the rest is tried once more.
    for (int attempt = 0;; ++attempt) {
        const Store::WriteOutcome outcome =
            s.store.updateIfUnchanged(key, changed, s.row.edits(), s.row.read());
        // Read back inside the transaction: what the row holds with this write.
        if (outcome == Store::WriteOutcome::Gone || !s.fetch(key, now)) {
            // The row leaves the cursor together with its edits, and the place stays, so that
            // moveNext() finds the row that followed.
            s.forget(s.keys.index());
            throw DatabaseError(
                Kind::RecordDeleted, 0,
                VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                       "The record no longer exists; another user or program "
                                       "deleted it. Your changes to it could not be saved."));
        }
        // The write was turned down because a column no longer held the value read; this sorts out
        // which columns were affected.
        if (outcome == Store::WriteOutcome::Changed)
            s.row.noteChangedUnderWrite(changed, now);
        // Looks at the whole row, not just the columns written, so a change by others elsewhere in
        // it shows as well.
        s.row.noteOthersChanges(now, changed);
        // Rolled back: a Written outcome wrote over a row that is not the one shown.
        if (!s.row.conflicts().empty())
            throw DatabaseError(
                Kind::Conflict, 0,
                VANTREL_TRANSLATE_NOOP(
                    "vantrel::data::DatabaseError",
                    "Another user or program changed this record after it was read; "
                    "your changes to it were not saved."));
        if (outcome == Store::WriteOutcome::Written)
            break;
        // A column that others set to the same value drops out here. Say two columns were edited
        // and another writer made one of the two changes: the first try is refused, the second
        // writes the other column alone.
        changed = s.changedColumns();
        // Others already made all of the changes, so the row holds them without a write.
        if (changed.empty())
            break;
        // The first refusal leads to a second try; a second one without any conflict to show ends
        // in an error.
        if (attempt > 0)
            throw DatabaseError(
                Kind::Storage, 0,
                VANTREL_TRANSLATE_NOOP(
                    "vantrel::data::DatabaseError",
                    "The record could not be written; your changes to it were not saved."));
    }
    // Committed before the buffer is updated: if the commit throws, the edits are still there for
    // another try.
    transaction.commit();
    s.row.written(changed, std::move(now));
}

void Cursor::discardEdits() noexcept {
    m_state->row.discard();
}

const std::vector<Cursor::Conflict>& Cursor::conflicts() const noexcept {
    return m_state->row.conflicts();
}

void Cursor::resolveConflict(Column column, Resolution resolution) {
    m_state->row.resolve(column, resolution);
}

void Cursor::addNew() {
    State& s = *m_state;
    // Unsaved edits to the current row are lost here, but the place is kept, so cancelNew() leads
    // back to the same row.
    s.row.discard();
    s.newRow.start();
}

bool Cursor::isAddingNew() const noexcept {
    return m_state->newRow.adding();
}

void Cursor::update() {
    State& s = *m_state;
    if (!s.newRow.adding())
        throw DatabaseError(Kind::InvalidOperation, 0,
                            VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                   "There is no new record to store."));
    // Only columns that were set are named in the insert.
    const std::vector<Column> columns = s.newRow.columnsSet();
    // The new row goes after every other, so all of them must be known.
    s.keys.readAllKeys();
    // An earlier commit may have ended without an answer. That is settled first, or the same row
    // could be stored twice.
    if (s.newRow.unsettled() && s.settledAsStored())
        return;
    StoreTransaction transaction = s.store.transaction(TransactionKind::Change);
    const std::int64_t key = s.store.insertRow(columns, s.newRow.values());
    // Asked inside the transaction, so the answer already includes the new row.
    const std::optional<std::int64_t> largest = s.store.largestKey();
    try {
        transaction.commit();
    } catch (const DatabaseError& error) {
        // Whether the row was stored is unknown, for instance after a lost connection. The key is
        // kept so that the next update() can find out; the error still goes to the caller, and the
        // new row stays pending.
        if (error.kind() == Kind::OutcomeUnknown)
            s.newRow.sentUnconfirmed(key);
        throw;
    }
    s.finishInsert(key, largest);
}

std::optional<Bookmark> Cursor::lastStored() const noexcept {
    const std::optional<std::int64_t> key = m_state->newRow.lastStored();
    if (!key)
        return std::nullopt;
    return Bookmark{*key};
}

void Cursor::cancelNew() noexcept {
    m_state->newRow.end();
}

void Cursor::deleteCurrent() {
    State& s = *m_state;
    // While a row is being added, no stored row counts as current, so none can be deleted by
    // mistake.
    if (s.newRow.adding() || !s.keys.onRow())
        noCurrentRecord();
    s.row.clearConflicts();
    const std::int64_t key = s.keys.keyset().at(s.keys.index());
    {
        StoreTransaction transaction = s.store.transaction(TransactionKind::Change);
        FetchedRow now;
        // Another program deleted it first: either way it is gone.
        if (s.fetch(key, now)) {
            // No columns are being written, hence the empty list. A row that others changed is not
            // deleted, since the user has not seen its present values.
            s.row.noteOthersChanges(now, {});
            if (!s.row.conflicts().empty())
                throw DatabaseError(Kind::Conflict, 0,
                                    VANTREL_TRANSLATE_NOOP(
                                        "vantrel::data::DatabaseError",
                                        "Another user or program changed this record after it was "
                                        "read; it was not deleted."));
            s.store.deleteRow(key);
        }
        transaction.commit();
    }
    // Only after the commit: had it failed, the row would still be in the table and must stay in
    // the cursor. The place is kept for the next move.
    s.forget(s.keys.index());
}

Bookmark Cursor::bookmark() const {
    if (!m_state->keys.onRow())
        noCurrentRecord();
    // Holds the key rather than the index, so it stays valid when rows before it are removed.
    return Bookmark{m_state->keys.keyset().at(m_state->keys.index())};
}

void Cursor::setBookmark(const Bookmark& bookmark) {
    State& s = *m_state;
    s.keys.readThroughKey(bookmark.key);
    const auto at = s.keys.keyset().indexOf(bookmark.key);
    if (!at)
        throw DatabaseError(Kind::RecordDeleted, 0,
                            VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                   "The remembered record no longer exists."));
    // Fetched before the cursor moves, so that a failure does not take it to another row.
    FetchedRow fetched;
    if (!s.fetch(bookmark.key, fetched)) {
        s.forget(*at);
        throw DatabaseError(Kind::RecordDeleted, 0, kRecordGone);
    }
    s.arriveOnRow(*at, std::move(fetched));
}

void Cursor::findFirst(std::string_view text, const Between& between) {
    State& s = *m_state;
    // Takes the remembered miss out, so that it serves one search at most.
    std::optional<cursor::FindProgress::Miss> miss = s.find.takeMiss();
    if (s.keys.noRows()) {
        s.find.setNoMatch(true);
        return;
    }
    std::int64_t high = s.keys.lastKey();
    // After a findNext without a match, the rows from its starting point on
    // hold no match: one pass over the table in all.
    if (miss && cursor::FindProgress::stillHolds(*miss, text, s.keys.changes(),
                                                 [&] { return s.store.changeStamp(); })) {
        // The findNext() before had begun at or before the first key, so the whole table is known
        // to hold no match.
        if (miss->scannedFrom <= s.keys.firstKey()) {
            s.find.setNoMatch(true);
            return;
        }
        // With keys from 1 to 100 and a miss scanned from 41, only 1 to 40 are left to search. The
        // subtraction cannot overflow, as scannedFrom is above the first key here.
        high = std::min(high, miss->scannedFrom - 1);
    }
    s.find.setNoMatch(!s.search(text, s.keys.firstKey(), high, between));
}

void Cursor::findNext(std::string_view text, const Between& between) {
    State& s = *m_state;
    // An older miss says nothing about this search and is dropped.
    s.find.takeMiss();
    // Stays empty on BOF, where the search takes in the first row too.
    std::optional<std::int64_t> after;
    switch (s.keys.place()) {
    case Place::BeforeFirst:
        break;
    case Place::OnRow:
        after = s.keys.keyset().at(s.keys.index());
        break;
    case Place::OnDeletedPlace:
        // The row is gone but its key is remembered, so the search goes on from where it stood.
        after = s.keys.deletedKey();
        break;
    case Place::AfterLast:
        s.find.setNoMatch(true);
        return;
    }
    // Beyond the largest possible key there is nothing to find, and adding 1 to it below would
    // overflow.
    if (s.keys.noRows() || (after && *after == std::numeric_limits<std::int64_t>::max())) {
        s.find.setNoMatch(true);
        return;
    }
    // A bound, not the key of a row: after 7 the search starts at 8 and can find 9 as its first
    // match.
    const std::int64_t low = after ? *after + 1 : s.keys.firstKey();
    // Taken before the search, so that a change during it spoils the miss.
    std::string stamp = s.store.changeStamp();
    const std::uint64_t keysetChanges = s.keys.changes();
    const bool found = s.search(text, low, s.keys.lastKey(), between);
    s.find.setNoMatch(!found);
    // Keeps where the search began, so that a findFirst() for the same text need only look at the
    // rows before it.
    if (!found)
        s.find.remember({std::string(text), low, std::move(stamp), keysetChanges});
}

bool Cursor::noMatch() const noexcept {
    return m_state->find.noMatch();
}

} // namespace vantrel::data
