/*
 * Gives each column one widget, a line edit or a rating box, and reads and writes both kinds as
 * text. Two arrays indexed by the column's number hold them, and the entry that is set decides
 * which kind is used. Changes are announced through fieldEdited(), except those made by
 * loadText().
 */
#include "StrainFields.h"

#include "RatingComboBox.h"
#include "ScoreField.h"
#include "StrainControls.h"

#include <QLineEdit>

namespace vantrel::forms {

using model::Column;

// Each column that is read or written later needs its line here: where no line edit is found, the
// accessors use the rating box without a check.
StrainFields::StrainFields(const StrainControls& c, QObject* parent) : QObject(parent) {
    watch(Column::UniqueId, c.txtID);
    watch(Column::Employer, c.txtEmployer);
    watch(Column::Job, c.txtJob);
    watch(Column::Task, c.txtTask);
    watch(Column::Date, c.txtDate);
    watch(Column::Analyst, c.txtAnalyst);
    watch(Column::ObsMin, c.txtObsMin);
    watch(Column::ObsSec, c.txtObsSec);
    watch(Column::EffMin, c.txtEffMin);
    watch(Column::EffSec, c.txtEffSec);
    watch(Column::Efforts, c.txtEfforts);
    watch(Column::HoursPerDay, c.txtHours);
    watch(Column::Intensity, c.cboIntensity);
    watch(Column::Posture, c.cboPostures);
    watch(Column::Speed, c.cboSpeed);
    watch(Column::EffortsPerMinute, c.txtEffPerMin);
    watch(Column::EffMinMult, c.txtEffMinMult);
    watch(Column::PercentDuration, c.txtDurationPerc);
    watch(Column::DurationMult, c.txtDurationMult);
    watch(Column::IntensityMult, c.txtIntensityMult);
    watch(Column::PostureMult, c.txtPostureMult);
    watch(Column::SpeedMult, c.txtSpeedMult);
    watch(Column::HoursMult, c.txtHoursMult);
    watch(Column::StrainIndex, c.txtStrainIndex);
}

void StrainFields::watch(Column column, QLineEdit* field) {
    m_lineEdits[static_cast<int>(column)] = field;
    // textChanged also fires when code sets the text, hence the test of m_loading at the moment of
    // the signal.
    connect(field, &QLineEdit::textChanged, this, [this, column] {
        if (!m_loading)
            emit fieldEdited(column);
    });
}

void StrainFields::watch(Column column, RatingComboBox* box) {
    m_ratingBoxes[static_cast<int>(column)] = box;
    connect(box, &QComboBox::editTextChanged, this, [this, column] {
        if (!m_loading)
            emit fieldEdited(column);
    });
}

QString StrainFields::qText(Column column) const {
    const int at = static_cast<int>(column);
    if (m_lineEdits[at])
        return m_lineEdits[at]->text();
    return m_ratingBoxes[at]->currentText();
}

std::string StrainFields::text(Column column) const {
    return qText(column).toStdString();
}

// Leaves m_loading alone, so a value that changes the widget's text is announced as an edit, just
// like typing.
void StrainFields::setText(Column column, const std::string& text) {
    const int at = static_cast<int>(column);
    const QString value = QString::fromStdString(text);
    if (m_lineEdits[at])
        m_lineEdits[at]->setText(value);
    else
        m_ratingBoxes[at]->setRatingText(value);
}

// The flag works because the widget's signal runs its handler inside setText(), before the flag is
// reset. Showing a stored row is thus not taken for an edit.
void StrainFields::loadText(Column column, const QString& text) {
    m_loading = true;
    setText(column, text.toStdString());
    m_loading = false;
}

QWidget* StrainFields::widget(Column column) const {
    const int at = static_cast<int>(column);
    if (m_lineEdits[at])
        return m_lineEdits[at];
    return m_ratingBoxes[at];
}

} // namespace vantrel::forms
