#pragma once

#include "data/Cursor.h"
#include "model/Columns.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::forms {

class StrainFields;

// Keeps the main window's fields and the main cursor in step: fills the fields
// from the row the cursor stands on, and writes what changed back into that
// row before the cursor leaves it. This write is the only way edits of a
// stored analysis reach the file, so a failure leaves the fields untouched for
// another try.
//
// A field counts as changed when its text differs from the text it held right
// after the row was shown, never by comparing it with the stored value: a
// value a field cannot show exactly (bytes that are not UTF-8, a BLOB, a
// number column) is written back only when the analyst changes that field.
class RecordBinding : public QObject {
    Q_OBJECT
public:
    explicit RecordBinding(StrainFields& fields, QObject* parent = nullptr);

    // The cursor whose rows the fields show; nullptr when no database is open.
    void attach(data::Cursor* cursor);

    // Shows the current row, every NULL as an empty text. Without a current row
    // the fields are emptied, except on the place of a row just deleted, which
    // stays on show until the next move.
    void showCurrentRow();

    // The row on show was deleted: its values stay on show, and only what is
    // entered from now on counts as entries without a row.
    void rowDeleted();
    // Starts a pending new row on the cursor and blanks the fields for it.
    void startNewRow();

    // True when a field differs from what was shown, or a pending new row was
    // typed, picked or calculated into.
    bool hasChanges() const;

    // Writes the changed fields of the current row (only those), stores a
    // touched pending new row, drops an untouched one. Throws
    // data::DatabaseError when the file refuses; fields and edits stay.
    // Conflict: another writer changed some of those columns since the row
    // was shown (conflicts(), then keepMine() or takeStored(), then again).
    // RecordDeleted: the row is gone; what the fields hold becomes entries
    // without a row (hasStrayEntries(), rowDeletedUnderEdits()).
    void writeBack();

    struct FieldConflict {
        model::Column column;
        QString mine;   // what the field holds
        QString shown;  // what it held when the row was shown
        QString stored; // what the file holds now
        // False for a field the analyst did not change: another writer did,
        // or the row under the ID is another analysis now.
        bool edited = true;
    };
    // The fields of the last write-back or delete that another writer changed.
    std::vector<FieldConflict> conflicts() const;
    // Settles every conflict: the analyst's texts are written over the stored
    // ones at the next write-back, or the stored texts come into the fields.
    // Fields the analyst did not change take the stored text either way.
    void keepMine();
    void takeStored();
    // Settles the conflicts of fields the analyst did not change only: the
    // stored texts come into them.
    void takeOthersChanges();
    // The text that a field held when its row was shown.
    QString shownText(model::Column column) const;

    // Stores what the fields hold, every field, as a new analysis at the end
    // and leaves the row on show as it is stored. Throws data::DatabaseError.
    void storeFormAsNewRow();
    // What the fields hold, as the values of a row (uniqueid NULL).
    data::Cursor::Row formRow() const;
    // Typed, picked or calculated into while no database is open.
    bool hasEntriesWithoutDatabase() const { return !m_cursor && differsFromShown(); }
    // Puts the texts into the fields, as entries on a pending new row.
    void startNewRowWith(const std::array<QString, model::kColumnCount>& texts);

    // Stores the pending new row with whatever the fields hold (Save Task).
    void storeNewRow();
    // True when something was typed, picked or calculated into the fields
    // where the cursor has no row to take it (before the first row, after the
    // last, on the place of a deleted row).
    bool hasStrayEntries() const;
    // The stray entries are the edits of a row that another program deleted
    // before they could be written.
    bool rowDeletedUnderEdits() const { return m_deletedUnderEdits; }
    // The analyst chose not to keep the stray entries: nothing counts as
    // entered any more; the next move shows its row.
    void discardStrayEntries();
    // Gives up every edit on show, a pending new row included: nothing counts
    // as changed until the analyst types again; the next move shows its row.
    void discardChanges();
    // Stores what the fields hold as a new row at the end; the cursor stays
    // where it stood. Throws data::DatabaseError when the file refuses.
    void storeStrayEntries();

    // Puts what the fields hold into the cursor's current row (a pending new
    // row included) without storing anything, so that readers of the cursor
    // see the analysis as it is on screen. releaseHeldFields() takes the held
    // edits of a stored row out again; a later move still writes them.
    void holdFieldsInRow();
    void releaseHeldFields() noexcept;

private:
    std::optional<std::string> fieldValue(model::Column column) const;
    bool changed(model::Column column) const;
    bool differsFromShown() const;
    void copyFieldsToCursor(bool changedOnly);
    void appendFormAsNewRow();
    void rememberShownTexts();
    void settleConflicts(data::Cursor::Resolution resolution, bool othersOnly);

    StrainFields& m_fields;
    data::Cursor* m_cursor = nullptr;
    // What each field held right after its row (or the blank form) was shown.
    std::array<QString, model::kColumnCount> m_shown{};
    bool m_showsRow = false;
    // The fields show a place without a row: before the first, after the last, a deleted one.
    bool m_showsPlace = false;
    bool m_deletedUnderEdits = false;
    bool m_newRowTouched = false;
};

} // namespace vantrel::forms
