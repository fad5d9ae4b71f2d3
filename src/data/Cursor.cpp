#include "data/Cursor.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Keyset.h"
#include "data/sqlite/Connection.h"
#include "data/sqlite/Sql.h"
#include "data/sqlite/Statement.h"
#include "data/sqlite/Transaction.h"

#include <sqlite3.h>

#include <algorithm>
#include <bitset>
#include <limits>
#include <vector>

namespace vantrel::data {

namespace {

using Kind = DatabaseError::Kind;
using model::Column;

constexpr char kNoCurrentRecord[] = "There is no current record.";
constexpr char kRecordGone[] = "The record no longer exists; another user or program deleted it.";

[[noreturn]] void noCurrentRecord() {
    throw DatabaseError(Kind::NoCurrentRecord, 0, kNoCurrentRecord);
}

enum class Place { BeforeFirst, OnRow, AfterLast, OnDeletedPlace };

std::size_t columnIndex(Column column) {
    return static_cast<std::size_t>(column);
}

// The columns of a row exactly as the file holds them, beside their texts.
using StoredRow = std::array<sqlite::Value, model::kColumnCount>;

struct FetchedRow {
    Cursor::Row text;
    StoredRow stored;
};

} // namespace

struct Cursor::State {
    explicit State(sqlite::Connection& c)
        : connection(c), selectRow(c, sql::selectRow()), deleteRow(c, sql::kDeleteRow),
          findInRange(c, sql::kFindInRange), dataVersion(c, sql::kDataVersion) {}

    sqlite::Connection& connection;
    sqlite::Statement selectRow;
    sqlite::Statement deleteRow;
    sqlite::Statement findInRange;
    sqlite::Statement dataVersion;

    Keyset keyset;
    Place place = Place::BeforeFirst;
    // OnRow: the current row's index. OnDeletedPlace: the index the row after
    // the deleted one now has (the keyset's size when there is none).
    std::size_t index = 0;
    std::int64_t deletedKey = 0;

    Row current;
    // What the file held for each column when it was read (or last written
    // by this cursor): a column is written only while it still holds this.
    StoredRow read;
    Row edits;
    std::bitset<model::kColumnCount> edited;
    std::vector<Conflict> conflicts;
    StoredRow conflicting; // what the file holds now, for each conflict

    bool addingNew = false;
    Row pending;
    std::bitset<model::kColumnCount> pendingSet;

    bool noMatch = false;
    // A findNext that found nothing in the keys from `scannedFrom` on: a
    // findFirst with the same text, with nothing changed since, need only
    // search the keys below it.
    struct Miss {
        std::string text;
        std::int64_t scannedFrom;
        std::int64_t dataVersion;
        long long totalChanges;
        std::uint64_t keysetChanges;
    };
    std::optional<Miss> lastMiss;
    std::uint64_t keysetChanges = 0;

    bool fetch(std::int64_t key, FetchedRow& into) {
        sqlite::ResetOnExit reset(selectRow);
        selectRow.bind(1, key);
        if (!selectRow.step())
            return false;
        for (int i = 0; i < model::kColumnCount; ++i) {
            const auto at = static_cast<std::size_t>(i);
            into.stored[at] = selectRow.value(i, into.text[at]);
        }
        return true;
    }

    void dropChanges() noexcept {
        edited.reset();
        conflicts.clear();
        addingNew = false;
        pendingSet.reset();
    }

    void arriveOnRow(std::size_t at, FetchedRow&& row) {
        current = std::move(row.text);
        read = std::move(row.stored);
        place = Place::OnRow;
        index = at;
        keyset.reach(at);
        dropChanges();
    }

    void arriveOff(Place off) {
        place = off;
        dropChanges();
    }

    // Takes the row at `at` out of the cursor. When it is the current row,
    // the cursor is left on its place.
    void forget(std::size_t at) {
        if (place == Place::OnRow && at == index) {
            deletedKey = keyset.at(at);
            place = Place::OnDeletedPlace;
            edited.reset();
            conflicts.clear();
        } else if ((place == Place::OnRow || place == Place::OnDeletedPlace) && at < index) {
            --index;
        }
        keyset.erase(at);
        ++keysetChanges;
    }

    // Lands on the row at `target`, or when that row is gone, on the next one
    // that exists in the direction `step` (+1 or -1), or on BOF or EOF.
    void land(std::ptrdiff_t target, int step) {
        FetchedRow row;
        for (;;) {
            if (keyset.empty() || target < 0)
                return arriveOff(Place::BeforeFirst);
            if (static_cast<std::size_t>(target) >= keyset.size())
                return arriveOff(Place::AfterLast);
            const auto at = static_cast<std::size_t>(target);
            if (fetch(keyset.at(at), row))
                return arriveOnRow(at, std::move(row));
            forget(at);
            if (step < 0)
                --target;
        }
    }

    std::int64_t currentDataVersion() {
        sqlite::ResetOnExit reset(dataVersion);
        dataVersion.step();
        return dataVersion.int64(0);
    }

    std::optional<std::string> value(Column column) const {
        const std::size_t i = columnIndex(column);
        if (addingNew)
            return pending[i];
        if (place != Place::OnRow)
            noCurrentRecord();
        return edited.test(i) ? edits[i] : current[i];
    }

    std::vector<Column> changedColumns() const {
        std::vector<Column> changed;
        if (place != Place::OnRow)
            return changed;
        for (std::size_t i = 0; i < edited.size(); ++i) {
            if (edited.test(i) && edits[i] != current[i])
                changed.push_back(static_cast<Column>(i));
        }
        return changed;
    }

    // Searches the rows with keys in [low, high] (within the keyset) for the
    // criterion; lands on the first match that is in the cursor.
    bool search(std::string_view text, std::int64_t low, std::int64_t high) {
        if (keyset.empty() || low > high)
            return false;
        std::string pattern = "%";
        pattern += text;
        pattern += '%';
        sqlite::ResetOnExit reset(findInRange);
        findInRange.bind(1, low);
        findInRange.bind(2, high);
        findInRange.bind(3, std::string_view(pattern));
        FetchedRow row;
        while (findInRange.step()) {
            const std::int64_t key = findInRange.int64(0);
            const auto at = keyset.indexOf(key);
            if (!at)
                continue; // added by another connection after the cursor opened
            if (fetch(key, row)) {
                arriveOnRow(*at, std::move(row));
                return true;
            }
            forget(*at);
        }
        return false;
    }

    bool unchangedSince(const Miss& miss) {
        return miss.keysetChanges == keysetChanges &&
               miss.totalChanges == connection.totalChanges() &&
               miss.dataVersion == currentDataVersion();
    }
};

Cursor::Cursor(Database& database) : state_(std::make_unique<State>(database.connection())) {
    {
        sqlite::Statement keys(state_->connection, sql::kKeyset);
        while (keys.step())
            state_->keyset.load(keys.int64(0));
    }
    state_->land(0, +1);
}

Cursor::~Cursor() = default;

bool Cursor::bof() const noexcept {
    return state_->place == Place::BeforeFirst ||
           (state_->place == Place::AfterLast && state_->keyset.empty());
}

bool Cursor::eof() const noexcept {
    return state_->place == Place::AfterLast ||
           (state_->place == Place::BeforeFirst && state_->keyset.empty());
}

bool Cursor::hasCurrentRow() const noexcept {
    return state_->place == Place::OnRow;
}

std::int64_t Cursor::absolutePosition() const noexcept {
    return hasCurrentRow() ? static_cast<std::int64_t>(state_->index) : -1;
}

std::int64_t Cursor::recordCount() const noexcept {
    return static_cast<std::int64_t>(state_->keyset.recordCount());
}

void Cursor::moveFirst() {
    state_->land(0, +1);
}

void Cursor::moveLast() {
    state_->land(static_cast<std::ptrdiff_t>(state_->keyset.size()) - 1, -1);
}

void Cursor::moveNext() {
    State& s = *state_;
    switch (s.place) {
    case Place::BeforeFirst:
        if (s.keyset.empty())
            noCurrentRecord();
        return s.land(0, +1);
    case Place::OnRow:
        return s.land(static_cast<std::ptrdiff_t>(s.index) + 1, +1);
    case Place::OnDeletedPlace:
        return s.land(static_cast<std::ptrdiff_t>(s.index), +1);
    case Place::AfterLast:
        noCurrentRecord();
    }
}

void Cursor::movePrevious() {
    State& s = *state_;
    switch (s.place) {
    case Place::BeforeFirst:
        noCurrentRecord();
    case Place::OnRow:
    case Place::OnDeletedPlace:
        return s.land(static_cast<std::ptrdiff_t>(s.index) - 1, -1);
    case Place::AfterLast:
        if (s.keyset.empty())
            noCurrentRecord();
        return s.land(static_cast<std::ptrdiff_t>(s.keyset.size()) - 1, -1);
    }
}

void Cursor::setAbsolutePosition(std::int64_t position) {
    if (position < 0 || static_cast<std::uint64_t>(position) >= state_->keyset.size())
        throw DatabaseError(Kind::InvalidOperation, 0,
                            "There is no record at position " + std::to_string(position + 1) + ".");
    state_->land(static_cast<std::ptrdiff_t>(position), +1);
}

std::optional<std::string> Cursor::field(std::string_view name) const {
    const auto column = model::findColumn(name);
    if (!column)
        throw DatabaseError(Kind::UnknownColumn, 0,
                            "Table Strain has no column \"" + std::string(name) + "\".");
    return field(*column);
}

std::optional<std::string> Cursor::field(Column column) const {
    return state_->value(column);
}

Cursor::Row Cursor::row() const {
    Row values;
    for (int i = 0; i < model::kColumnCount; ++i)
        values[static_cast<std::size_t>(i)] = state_->value(static_cast<Column>(i));
    return values;
}

void Cursor::setField(Column column, std::optional<std::string> value) {
    State& s = *state_;
    if (column == Column::UniqueId)
        throw DatabaseError(Kind::InvalidOperation, 0,
                            "The ID of a record is given by the database and cannot be changed.");
    const std::size_t i = columnIndex(column);
    if (s.addingNew) {
        s.pending[i] = std::move(value);
        s.pendingSet.set(i);
        return;
    }
    if (s.place != Place::OnRow)
        noCurrentRecord();
    s.edits[i] = std::move(value);
    s.edited.set(i);
}

bool Cursor::hasUnsavedEdits() const noexcept {
    const State& s = *state_;
    if (s.place != Place::OnRow)
        return false;
    for (std::size_t i = 0; i < s.edited.size(); ++i) {
        if (s.edited.test(i) && s.edits[i] != s.current[i])
            return true;
    }
    return false;
}

void Cursor::saveEdits() {
    State& s = *state_;
    s.conflicts.clear();
    std::vector<Column> changed = s.changedColumns();
    if (changed.empty()) {
        s.edited.reset();
        return;
    }
    const std::int64_t key = s.keyset.at(s.index);
    sqlite::Transaction transaction(s.connection);
    // Twice at most: a column that another writer set to this cursor's own
    // value is taken as read, and the rest is tried once more.
    for (int attempt = 0;; ++attempt) {
        {
            sqlite::Statement update(s.connection, sql::updateColumnsIfUnchanged(changed));
            int parameter = 1;
            for (const Column column : changed)
                update.bind(parameter++, s.edits[columnIndex(column)]);
            update.bind(parameter++, key);
            for (const Column column : changed)
                update.bind(parameter++, s.read[columnIndex(column)]);
            update.step();
        }
        if (sqlite3_changes64(s.connection.handle()) > 0)
            break;
        // Nothing written: the row is gone, or a column no longer holds what was read.
        FetchedRow now;
        if (!s.fetch(key, now)) {
            s.forget(s.index);
            throw DatabaseError(Kind::RecordDeleted, 0,
                                std::string(kRecordGone) +
                                    " Your changes to it could not be saved.");
        }
        for (const Column column : changed) {
            const std::size_t i = columnIndex(column);
            if (now.stored[i] == s.read[i])
                continue;
            if (now.text[i] == s.edits[i]) {
                s.read[i] = std::move(now.stored[i]);
                s.current[i] = std::move(now.text[i]);
            } else {
                s.conflicting[i] = std::move(now.stored[i]);
                s.conflicts.push_back(Conflict{column, std::move(now.text[i])});
            }
        }
        if (!s.conflicts.empty())
            throw DatabaseError(Kind::Conflict, 0,
                                "Another user or program changed this record after it was read; "
                                "your changes to it were not saved.");
        changed = s.changedColumns();
        if (changed.empty())
            break;
        if (attempt > 0)
            throw DatabaseError(
                Kind::Storage, 0,
                "The record could not be written; your changes to it were not saved.");
    }
    // What the file holds now, after its column types had their say ("05"
    // into a number column reads back as 5), is what the next write compares with.
    FetchedRow written;
    const bool stillThere = s.fetch(key, written);
    transaction.commit();
    for (const Column column : changed) {
        const std::size_t i = columnIndex(column);
        if (stillThere) {
            s.current[i] = std::move(written.text[i]);
            s.read[i] = std::move(written.stored[i]);
        } else {
            s.current[i] = s.edits[i];
        }
    }
    s.edited.reset();
}

void Cursor::discardEdits() noexcept {
    state_->edited.reset();
}

const std::vector<Cursor::Conflict>& Cursor::conflicts() const noexcept {
    return state_->conflicts;
}

void Cursor::resolveConflict(Column column, Resolution resolution) {
    State& s = *state_;
    const auto it = std::ranges::find(s.conflicts, column, &Conflict::column);
    if (it == s.conflicts.end())
        throw DatabaseError(Kind::InvalidOperation, 0,
                            "There is no conflict to settle for column " +
                                std::string(model::columnName(column)) + ".");
    const std::size_t i = columnIndex(column);
    s.read[i] = std::move(s.conflicting[i]);
    s.current[i] = std::move(it->stored);
    if (resolution == Resolution::TakeStored)
        s.edited.reset(i);
    s.conflicts.erase(it);
}

void Cursor::addNew() {
    State& s = *state_;
    s.edited.reset();
    s.pending = Row{};
    s.pendingSet.reset();
    s.addingNew = true;
}

bool Cursor::isAddingNew() const noexcept {
    return state_->addingNew;
}

void Cursor::update() {
    State& s = *state_;
    if (!s.addingNew)
        throw DatabaseError(Kind::InvalidOperation, 0, "There is no new record to store.");
    std::vector<Column> columns;
    for (std::size_t i = 0; i < s.pendingSet.size(); ++i) {
        if (s.pendingSet.test(i))
            columns.push_back(static_cast<Column>(i));
    }
    std::int64_t key = 0;
    {
        sqlite::Transaction transaction(s.connection);
        {
            sqlite::Statement insert(s.connection, sql::insertRow(columns));
            int parameter = 1;
            for (const Column column : columns)
                insert.bind(parameter++, s.pending[columnIndex(column)]);
            insert.step();
        }
        key = sqlite3_last_insert_rowid(s.connection.handle());
        transaction.commit();
    }
    // Keys at the end that are not below the new one belong to rows that
    // are gone: the store gives a new row a key above every existing one.
    while (!s.keyset.empty() && s.keyset.back() >= key)
        s.forget(s.keyset.size() - 1);
    s.keyset.append(key);
    ++s.keysetChanges;
    s.addingNew = false;
    s.pendingSet.reset();
}

void Cursor::cancelNew() noexcept {
    state_->addingNew = false;
    state_->pendingSet.reset();
}

void Cursor::deleteCurrent() {
    State& s = *state_;
    if (s.addingNew || s.place != Place::OnRow)
        noCurrentRecord();
    {
        sqlite::Transaction transaction(s.connection);
        {
            sqlite::ResetOnExit reset(s.deleteRow);
            s.deleteRow.bind(1, s.keyset.at(s.index));
            s.deleteRow.step();
        }
        transaction.commit();
    }
    // Also when another program deleted it first: either way it is gone.
    s.forget(s.index);
}

Bookmark Cursor::bookmark() const {
    if (state_->place != Place::OnRow)
        noCurrentRecord();
    return Bookmark{state_->keyset.at(state_->index)};
}

void Cursor::setBookmark(const Bookmark& bookmark) {
    State& s = *state_;
    const auto at = s.keyset.indexOf(bookmark.key);
    if (!at)
        throw DatabaseError(Kind::RecordDeleted, 0, "The remembered record no longer exists.");
    FetchedRow row;
    if (!s.fetch(bookmark.key, row)) {
        s.forget(*at);
        throw DatabaseError(Kind::RecordDeleted, 0, kRecordGone);
    }
    s.arriveOnRow(*at, std::move(row));
}

void Cursor::findFirst(std::string_view text) {
    State& s = *state_;
    std::optional<State::Miss> miss = std::move(s.lastMiss);
    s.lastMiss.reset();
    if (s.keyset.empty()) {
        s.noMatch = true;
        return;
    }
    std::int64_t high = s.keyset.back();
    // After a findNext without a match, the rows from its starting point on
    // hold no match: one pass over the table in all.
    if (miss && miss->text == text && s.unchangedSince(*miss)) {
        if (miss->scannedFrom <= s.keyset.front()) {
            s.noMatch = true;
            return;
        }
        high = std::min(high, miss->scannedFrom - 1);
    }
    s.noMatch = !s.search(text, s.keyset.front(), high);
}

void Cursor::findNext(std::string_view text) {
    State& s = *state_;
    s.lastMiss.reset();
    std::optional<std::int64_t> after;
    switch (s.place) {
    case Place::BeforeFirst:
        break;
    case Place::OnRow:
        after = s.keyset.at(s.index);
        break;
    case Place::OnDeletedPlace:
        after = s.deletedKey;
        break;
    case Place::AfterLast:
        s.noMatch = true;
        return;
    }
    if (s.keyset.empty() || (after && *after == std::numeric_limits<std::int64_t>::max())) {
        s.noMatch = true;
        return;
    }
    const std::int64_t low = after ? *after + 1 : s.keyset.front();
    // Taken before the search, so that a change during it spoils the miss.
    const std::int64_t version = s.currentDataVersion();
    const long long changes = s.connection.totalChanges();
    const std::uint64_t keysetChanges = s.keysetChanges;
    s.noMatch = !s.search(text, low, s.keyset.back());
    if (s.noMatch)
        s.lastMiss = State::Miss{std::string(text), low, version, changes, keysetChanges};
}

bool Cursor::noMatch() const noexcept {
    return state_->noMatch;
}

} // namespace vantrel::data
