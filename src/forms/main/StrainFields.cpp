/*
 * Ties each analysis column to the control that shows it, so that the calculation and a row
 * binding can work with columns and texts alone. The constructor registers one control per column
 * in one of two arrays indexed by the column's number; reads and writes look there first for a
 * line edit and otherwise use the rating box. Changes of text come back as fieldEdited, which
 * loadText holds off with a flag while it fills a field.
 */
#include "StrainFields.h"

#include "RatingComboBox.h"
#include "ScoreField.h"
#include "StrainControls.h"

#include <QLineEdit>

#include <limits>

namespace vantrel::forms {

using model::Column;

// A column must be registered here before it is used: one left out has null in both arrays, and
// qText or setText would then follow a null rating box.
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

// A field shows a stored text of any length whole: cut to the default
// 32767 characters it would read as an edit and be written back cut.
constexpr int kNoLengthLimit = std::numeric_limits<int>::max();

void StrainFields::watch(Column column, QLineEdit* field) {
    m_lineEdits[static_cast<int>(column)] = field;
    field->setMaxLength(kNoLengthLimit);
    // textChanged, unlike textEdited, also reports texts set by code, so a multiplier written by
    // the calculation counts as an edit too.
    connect(field, &QLineEdit::textChanged, this, [this, column] {
        if (!m_loading)
            emit fieldEdited(column);
    });
}

void StrainFields::watch(Column column, RatingComboBox* box) {
    m_ratingBoxes[static_cast<int>(column)] = box;
    // Only an editable combo box has a line edit; without one there is no length limit to lift.
    if (box->lineEdit())
        box->lineEdit()->setMaxLength(kNoLengthLimit);
    connect(box, &QComboBox::editTextChanged, this, [this, column] {
        if (!m_loading)
            emit fieldEdited(column);
    });
}

QString StrainFields::qText(Column column) const {
    const int at = static_cast<int>(column);
    if (m_lineEdits[at])
        return m_lineEdits[at]->text();
    // For an editable box this is the text standing in it, whether or not the list holds it.
    return m_ratingBoxes[at]->currentText();
}

std::string StrainFields::text(Column column) const {
    return qText(column).toStdString();
}

// m_loading is left as it stands, so a direct call reports the edit while one made through
// loadText stays silent.
void StrainFields::setText(Column column, const std::string& text) {
    const int at = static_cast<int>(column);
    const QString value = QString::fromStdString(text);
    if (m_lineEdits[at])
        m_lineEdits[at]->setText(value);
    else
        m_ratingBoxes[at]->setRatingText(value);
}

// The flag works because the control emits its change signal inside setText, before the flag is
// cleared. Blocking the control's signals instead would also silence its other listeners.
void StrainFields::loadText(Column column, const QString& text) {
    m_loading = true;
    setText(column, text.toStdString());
    m_loading = false;
}

QString StrainFields::caption(Column column) {
    switch (column) {
    case Column::UniqueId:
        return tr("ID");
    case Column::Employer:
        return tr("Department");
    case Column::Job:
        return tr("Job Title");
    case Column::Task:
        return tr("Job Task");
    case Column::Date:
        return tr("Date");
    case Column::Analyst:
        return tr("Analyst");
    case Column::ObsMin:
        return tr("Total Observation Time (Min)");
    case Column::ObsSec:
        return tr("Total Observation Time (Sec)");
    case Column::EffMin:
        return tr("Total Effort Time (Min)");
    case Column::EffSec:
        return tr("Total Effort Time (Sec)");
    case Column::Efforts:
        return tr("Efforts Observed");
    case Column::HoursPerDay:
        return tr("Hours per Day");
    case Column::Intensity:
        return tr("Intensity of Effort");
    case Column::Posture:
        return tr("Postures");
    case Column::Speed:
        return tr("Speed");
    case Column::EffortsPerMinute:
        return tr("Efforts Per Minute");
    case Column::EffMinMult:
        return tr("Efforts Per Minute Multiplier");
    case Column::PercentDuration:
        return tr("%Duration of Effort");
    case Column::DurationMult:
        return tr("Duration Multiplier");
    case Column::IntensityMult:
        return tr("Intensity of Effort Multiplier");
    case Column::PostureMult:
        return tr("Posture Multiplier");
    case Column::SpeedMult:
        return tr("Speed Multiplier");
    case Column::HoursMult:
        return tr("Hours per Day Multiplier");
    case Column::StrainIndex:
        return tr("Strain Index");
    }
    // Reached only by a value with no case above, which gets the column's own name. The name is
    // passed with its length, so it need not end in a null character.
    return QString::fromUtf8(model::columnName(column).data(),
                             static_cast<qsizetype>(model::columnName(column).size()));
}

QWidget* StrainFields::widget(Column column) const {
    const int at = static_cast<int>(column);
    if (m_lineEdits[at])
        return m_lineEdits[at];
    return m_ratingBoxes[at];
}

} // namespace vantrel::forms
