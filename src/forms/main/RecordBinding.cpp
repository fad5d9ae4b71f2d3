/*
 * Carries values between the form's fields and the cursor's row, and decides what counts as an
 * edit. Loading a row records the resulting field texts in m_shown, and later differences from
 * them are the edits that writeBack() hands to the cursor. A pending new row goes by
 * m_newRowTouched instead. When no row stands behind the fields, m_showsPlace is set and
 * differences become stray entries, to be stored as a new row or discarded. attach() must supply a
 * cursor before a row is started or appended.
 */
#include "RecordBinding.h"

#include "StrainFields.h"
#include "data/DatabaseError.h"

namespace vantrel::forms {

using model::Column;

namespace {

// An empty field is stored as NULL.
std::optional<std::string> normalised(const std::string& value) {
    if (value.empty())
        return std::nullopt;
    return value;
}

// UniqueId is neither copied to the cursor nor counted as a change, so a difference in that field
// alone stores nothing.
bool isStoredByTheProgram(Column column) {
    return column != Column::UniqueId;
}

} // namespace

RecordBinding::RecordBinding(StrainFields& fields, QObject* parent)
    : QObject(parent), m_fields(fields) {
    connect(&m_fields, &StrainFields::fieldEdited, this, [this](Column column) {
        // Typing in a new row marks it for good, even if the text is put back, whereas an existing
        // row whose texts are restored has no changes.
        if (m_cursor && m_cursor->isAddingNew() && isStoredByTheProgram(column))
            m_newRowTouched = true;
    });
}

// Resets the state only: the fields and m_shown keep their old texts until a row is shown or
// started. Null is allowed and makes writeBack(), discardChanges() and similar calls do nothing.
void RecordBinding::attach(data::Cursor* cursor) {
    m_cursor = cursor;
    m_showsRow = false;
    m_showsPlace = false;
    m_deletedUnderEdits = false;
    m_newRowTouched = false;
}

void RecordBinding::rememberShownTexts() {
    for (int i = 0; i < model::kColumnCount; ++i)
        m_shown[static_cast<std::size_t>(i)] = m_fields.qText(static_cast<Column>(i));
}

void RecordBinding::showCurrentRow() {
    if (!m_cursor)
        return;
    m_showsPlace = !m_cursor->hasCurrentRow();
    data::Cursor::Row row{};
    if (m_cursor->hasCurrentRow()) {
        row = m_cursor->row();
        m_showsRow = true;
    } else if (m_cursor->bof() || m_cursor->eof()) {
        m_showsRow = false;
    } else {
        // The place of a deleted row: its values stay on show, but there is
        // no row left to write them to.
        m_showsRow = false;
        // Returning here also keeps m_shown, so whatever differs from the deleted row's texts
        // counts as a stray entry.
        return;
    }
    m_deletedUnderEdits = false;
    for (int i = 0; i < model::kColumnCount; ++i) {
        const auto& value = row[static_cast<std::size_t>(i)];
        m_fields.loadText(
            static_cast<Column>(i),
            value ? QString::fromUtf8(value->data(), static_cast<qsizetype>(value->size()))
                  : QString());
    }
    // What the fields made of the values, not the values themselves, is the
    // measure of an edit.
    rememberShownTexts();
}

// The texts left on show become the new measure, so the deleted row's own values are not taken for
// stray entries; only later typing is.
void RecordBinding::rowDeleted() {
    m_showsRow = false;
    m_showsPlace = true;
    m_deletedUnderEdits = false;
    rememberShownTexts();
}

void RecordBinding::startNewRow() {
    // The cursor goes first: if it throws, the fields and flags still describe what was shown
    // before.
    m_cursor->addNew();
    m_showsRow = false;
    m_showsPlace = false;
    m_deletedUnderEdits = false;
    m_newRowTouched = false;
    for (int i = 0; i < model::kColumnCount; ++i)
        m_fields.loadText(static_cast<Column>(i), QString());
    rememberShownTexts();
}

std::optional<std::string> RecordBinding::fieldValue(Column column) const {
    return normalised(m_fields.text(column));
}

QString RecordBinding::shownText(Column column) const {
    return m_shown[static_cast<std::size_t>(column)];
}

bool RecordBinding::changed(Column column) const {
    return m_fields.qText(column) != m_shown[static_cast<std::size_t>(column)];
}

bool RecordBinding::differsFromShown() const {
    for (int i = 0; i < model::kColumnCount; ++i) {
        const auto column = static_cast<Column>(i);
        if (isStoredByTheProgram(column) && changed(column))
            return true;
    }
    return false;
}

bool RecordBinding::hasStrayEntries() const {
    return m_cursor && m_showsPlace && !m_cursor->isAddingNew() && differsFromShown();
}

// Every field of the form as a new row; on failure no pending row is left.
void RecordBinding::appendFormAsNewRow() {
    m_cursor->addNew();
    try {
        // A new row needs all stored columns, including those whose text equals m_shown.
        copyFieldsToCursor(false);
        m_cursor->update();
    } catch (...) {
        m_cursor->cancelNew();
        throw;
    }
}

// If the append throws, the flags stay and the entries remain stray, so the call can be repeated.
// On success m_shown is not refreshed; clearing m_showsPlace is what ends the stray state.
void RecordBinding::storeStrayEntries() {
    appendFormAsNewRow();
    m_showsPlace = false;
    m_deletedUnderEdits = false;
}

void RecordBinding::discardStrayEntries() {
    rememberShownTexts();
    m_deletedUnderEdits = false;
}

// The fields are not reloaded: their present texts become the measure, so nothing counts as
// changed although the discarded text may still be on show.
void RecordBinding::discardChanges() {
    if (!m_cursor)
        return;
    if (m_cursor->isAddingNew()) {
        m_cursor->cancelNew();
        m_newRowTouched = false;
    }
    m_cursor->discardEdits();
    rememberShownTexts();
    m_deletedUnderEdits = false;
}

bool RecordBinding::hasChanges() const {
    if (!m_cursor)
        return false;
    if (m_cursor->isAddingNew())
        return m_newRowTouched;
    return m_showsRow && differsFromShown();
}

void RecordBinding::copyFieldsToCursor(bool changedOnly) {
    for (int i = 0; i < model::kColumnCount; ++i) {
        const auto column = static_cast<Column>(i);
        if (!isStoredByTheProgram(column))
            continue;
        if (!changedOnly || changed(column))
            m_cursor->setField(column, fieldValue(column));
    }
}

void RecordBinding::writeBack() {
    if (!m_cursor)
        return;
    if (m_cursor->isAddingNew()) {
        if (m_newRowTouched)
            storeNewRow();
        else
            m_cursor->cancelNew();
        return;
    }
    if (!m_showsRow || !m_cursor->hasCurrentRow() || !hasChanges())
        return;
    // Only columns that differ from m_shown are set; those the analyst left alone are not passed
    // on.
    copyFieldsToCursor(true);
    try {
        m_cursor->saveEdits();
    } catch (const data::DatabaseError& error) {
        // The fields still hold the edits; the next attempt rebuilds them.
        m_cursor->discardEdits();
        // For other errors m_showsRow and m_shown stay as they were, so hasChanges() remains true
        // and a later call tries again. Here the row is gone, and hasStrayEntries() takes over
        // from hasChanges().
        if (error.kind() == data::DatabaseError::Kind::RecordDeleted &&
            !m_cursor->hasCurrentRow()) {
            // What was shown stays the measure: the edits are entries without a row now.
            m_showsRow = false;
            m_showsPlace = true;
            m_deletedUnderEdits = true;
        }
        throw;
    }
    rememberShownTexts();
}

std::vector<RecordBinding::FieldConflict> RecordBinding::conflicts() const {
    std::vector<FieldConflict> result;
    if (!m_cursor)
        return result;
    for (const data::Cursor::Conflict& conflict : m_cursor->conflicts()) {
        const auto& stored = conflict.stored;
        result.push_back(
            {conflict.column, m_fields.qText(conflict.column), shownText(conflict.column),
             stored ? QString::fromUtf8(stored->data(), static_cast<qsizetype>(stored->size()))
                    : QString(),
             conflict.edited});
    }
    return result;
}

void RecordBinding::settleConflicts(data::Cursor::Resolution resolution, bool othersOnly) {
    // Works from a list built beforehand, so resolving one conflict cannot disturb the loop.
    const std::vector<FieldConflict> open = conflicts();
    for (const FieldConflict& conflict : open) {
        if (othersOnly && conflict.edited)
            continue;
        m_cursor->resolveConflict(conflict.column, resolution);
        // A field the analyst typed into keeps the typing; the cursor compares with the new text.
        const bool typedInto = changed(conflict.column);
        // Say "3" was shown and "5" is now stored. An edited field holding "4" becomes "5" under
        // TakeStored; under KeepMine it stays "4" with "3" as its measure, so it is still a change
        // to write. A conflict not marked edited takes "5" under either resolution, unless the
        // field has since been typed into.
        if (conflict.edited ? resolution == data::Cursor::Resolution::TakeStored : !typedInto) {
            m_fields.loadText(conflict.column, conflict.stored);
            m_shown[static_cast<std::size_t>(conflict.column)] = m_fields.qText(conflict.column);
        }
    }
}

void RecordBinding::keepMine() {
    settleConflicts(data::Cursor::Resolution::KeepMine, false);
}

void RecordBinding::takeStored() {
    settleConflicts(data::Cursor::Resolution::TakeStored, false);
}

// Conflicts on columns the analyst edited are skipped and stay open for keepMine() or
// takeStored().
void RecordBinding::takeOthersChanges() {
    settleConflicts(data::Cursor::Resolution::TakeStored, true);
}

void RecordBinding::storeFormAsNewRow() {
    appendFormAsNewRow();
    m_newRowTouched = false;
    rememberShownTexts();
}

// UniqueId stays empty in the result, and so do fields without text.
data::Cursor::Row RecordBinding::formRow() const {
    data::Cursor::Row row{};
    for (int i = 0; i < model::kColumnCount; ++i) {
        const auto column = static_cast<Column>(i);
        if (isStoredByTheProgram(column))
            row[static_cast<std::size_t>(i)] = fieldValue(column);
    }
    return row;
}

void RecordBinding::startNewRowWith(const std::array<QString, model::kColumnCount>& texts) {
    startNewRow();
    for (int i = 0; i < model::kColumnCount; ++i) {
        const auto column = static_cast<Column>(i);
        if (isStoredByTheProgram(column))
            m_fields.loadText(column, texts[static_cast<std::size_t>(i)]);
    }
    // startNewRow() cleared the flag, so it is set last; otherwise writeBack() would cancel the
    // row unless the analyst typed something more. m_shown still holds the blank form's texts.
    m_newRowTouched = true;
}

void RecordBinding::storeNewRow() {
    copyFieldsToCursor(false);
    m_cursor->update();
    m_newRowTouched = false;
}

// Puts the form's values into the cursor without saving them. For an existing row
// releaseHeldFields() takes them out again, and m_shown is untouched, so the edits still count as
// unsaved.
void RecordBinding::holdFieldsInRow() {
    if (!m_cursor)
        return;
    if (m_cursor->isAddingNew())
        copyFieldsToCursor(false);
    else if (m_showsRow && m_cursor->hasCurrentRow() && hasChanges())
        copyFieldsToCursor(true);
}

void RecordBinding::releaseHeldFields() noexcept {
    // A pending new row keeps its values: Save Task refills it anyway.
    if (m_cursor && !m_cursor->isAddingNew())
        m_cursor->discardEdits();
}

} // namespace vantrel::forms
