/*
 * Keeps the form's fields and the cursor's row in step by comparing the fields with m_shown, the
 * values last taken as the baseline. After attach(), showCurrentRow() loads a row, and writeBack()
 * must run before the cursor leaves it. m_showsRow means the edits belong to an existing row;
 * m_showsPlace means there is none, so entries are stray. A pending new row is judged by
 * m_newRowTouched instead.
 */
#include "RecordBinding.h"

#include "StrainFields.h"

namespace vantrel::forms {

using model::Column;

namespace {

// An empty field is stored as NULL, so the two compare equal.
std::optional<std::string> normalised(const std::optional<std::string>& value) {
    if (!value || value->empty())
        return std::nullopt;
    return value;
}

// The ID is loaded and shown like other columns, but is neither compared nor written.
bool isStoredByTheProgram(Column column) {
    return column != Column::UniqueId;
}

} // namespace

RecordBinding::RecordBinding(StrainFields& fields, QObject* parent)
    : QObject(parent), m_fields(fields) {
    // Loading a row raises no fieldEdited, so just typing and values put in by setText() mark the
    // new row as touched.
    connect(&m_fields, &StrainFields::fieldEdited, this, [this](Column column) {
        if (m_cursor && m_cursor->isAddingNew() && isStoredByTheProgram(column))
            m_newRowTouched = true;
    });
}

void RecordBinding::attach(data::Cursor* cursor) {
    m_cursor = cursor;
    m_showsRow = false;
    m_showsPlace = false;
    m_newRowTouched = false;
}

void RecordBinding::showCurrentRow() {
    if (!m_cursor)
        return;
    m_showsPlace = !m_cursor->hasCurrentRow();
    if (m_cursor->hasCurrentRow()) {
        m_shown = m_cursor->row();
        m_showsRow = true;
    } else if (m_cursor->bof() || m_cursor->eof()) {
        m_shown = {};
        m_showsRow = false;
    } else {
        // The place of a deleted row: its values stay on show, but there is
        // no row left to write them to.
        m_showsRow = false;
        // m_shown stays as it was, so edits made to the vanished row still differ from it and
        // count as stray.
        return;
    }
    for (int i = 0; i < model::kColumnCount; ++i)
        m_fields.loadText(static_cast<Column>(i), QString::fromStdString(m_shown[i].value_or("")));
}

// Takes the fields themselves as baseline: an Employer "A" left on show is no stray entry, but
// changing it to "B" makes one.
void RecordBinding::rowDeleted() {
    m_showsRow = false;
    m_showsPlace = true;
    for (int i = 0; i < model::kColumnCount; ++i)
        m_shown[i] = fieldValue(static_cast<Column>(i));
}

// Needs an attached cursor. addNew() comes first, so if it throws, the fields and flags are
// unchanged.
void RecordBinding::startNewRow() {
    m_cursor->addNew();
    m_shown = {};
    m_showsRow = false;
    m_showsPlace = false;
    m_newRowTouched = false;
    for (int i = 0; i < model::kColumnCount; ++i)
        m_fields.loadText(static_cast<Column>(i), QString());
}

std::optional<std::string> RecordBinding::fieldValue(Column column) const {
    return normalised(m_fields.text(column));
}

bool RecordBinding::differsFromShown() const {
    for (int i = 0; i < model::kColumnCount; ++i) {
        const auto column = static_cast<Column>(i);
        if (isStoredByTheProgram(column) && fieldValue(column) != normalised(m_shown[i]))
            return true;
    }
    return false;
}

bool RecordBinding::hasStrayEntries() const {
    return m_cursor && m_showsPlace && !m_cursor->isAddingNew() && differsFromShown();
}

// Needs an attached cursor. If storing fails, the new row is cancelled and m_showsPlace stays set,
// so the entries are still stray and can be tried again; after success it is cleared, so they are
// not stored twice.
void RecordBinding::storeStrayEntries() {
    m_cursor->addNew();
    try {
        copyFieldsToCursor(false);
        m_cursor->update();
    } catch (...) {
        m_cursor->cancelNew();
        throw;
    }
    m_showsPlace = false;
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
        const auto value = fieldValue(column);
        // With changedOnly, a stored "12" whose field was emptied is written as NULL, while NULL
        // against an empty field writes nothing. New rows get every value.
        if (!changedOnly || value != normalised(m_shown[i]))
            m_cursor->setField(column, value);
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
    copyFieldsToCursor(true);
    try {
        m_cursor->saveEdits();
    } catch (...) {
        // The fields still hold the edits; the next attempt rebuilds them.
        m_cursor->discardEdits();
        throw;
    }
    // The saved row becomes the baseline for the next comparison.
    m_shown = m_cursor->row();
}

// The flag is cleared last: if update() throws, the new row still counts as touched and a later
// writeBack() tries again.
void RecordBinding::storeNewRow() {
    copyFieldsToCursor(false);
    m_cursor->update();
    m_newRowTouched = false;
}

// Fills the cursor's row without saving it. m_shown is left alone, so the edits still count as
// changes after releaseHeldFields().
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
