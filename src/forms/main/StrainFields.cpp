/*
 * Ties each column of an analysis to its edit field or rating box, and shows on the fields how far
 * they can be relied on. A user's change arrives through watch, goes to edited, which clears the
 * input's reading mark and strikes out the filled results, and leaves as fieldEdited. loadText
 * holds m_loading so that showing a stored row does not count as an edit. After a calculation,
 * calculated marks the inputs whose text was read otherwise than written and lifts the strike from
 * the results that are up to date.
 */
#include "StrainFields.h"

#include "RatingComboBox.h"
#include "ScoreField.h"
#include "StrainControls.h"
#include "model/Conversions.h"

#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace vantrel::forms {

using model::Column;

namespace {

// The numbers the analyst types, all read by the tolerant parse.
constexpr std::array kNumericInputs{Column::ObsMin, Column::ObsSec,  Column::EffMin,
                                    Column::EffSec, Column::Efforts, Column::HoursPerDay};
// What the calculation reads, numbers and ratings.
constexpr std::array kInputs{Column::ObsMin,    Column::ObsSec,  Column::EffMin,
                             Column::EffSec,    Column::Efforts, Column::HoursPerDay,
                             Column::Intensity, Column::Posture, Column::Speed};
// The columns that go stale when one of kInputs changes. A result added to the calculation belongs
// here, or it would never be struck out.
constexpr std::array kResults{
    Column::EffortsPerMinute, Column::EffMinMult,    Column::PercentDuration,
    Column::DurationMult,     Column::IntensityMult, Column::PostureMult,
    Column::SpeedMult,        Column::HoursMult,     Column::StrainIndex};

template <std::size_t N> bool among(const std::array<Column, N>& columns, Column column) {
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

// An input read otherwise than written: a pale amber behind its text.
const QColor kReadMark(255, 214, 150);

// Accepts ASCII digits only, where QChar::isDigit would take those of other scripts too. With
// radix 8, '7' passes and '8' does not; letters count only with radix 16.
bool isAsciiDigit(QChar c, int radix = 10) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0' < radix;
    return radix == 16 && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'));
}

// Where the tolerant parse stops reading text, skipping blanks, tabs and
// line feeds anywhere as it does; 0 when no number starts the text.
qsizetype leadingNumberEnd(const QString& text) {
    // s is the text without its blanks, and at holds for each kept character its index in text.
    // For "1 2abc" s is "12abc" and at is 0, 2, 3, 4, 5.
    QString s;
    QList<qsizetype> at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')) {
            s += c;
            at += i;
        }
    }
    qsizetype p = 0;
    const auto skipDigits = [&](int radix) {
        const qsizetype from = p;
        while (p < s.size() && isAsciiDigit(s[p], radix))
            ++p;
        return p > from;
    };
    // A prefix with no digit after it is no number. "&HFFz" ends after 4 characters, and "&O18"
    // after 3, since 8 is not an octal digit.
    if (s.size() >= 2 && s[0] == QLatin1Char('&') && QStringLiteral("HhOo").contains(s[1])) {
        p = 2;
        if (!skipDigits(s[1].toUpper() == QLatin1Char('H') ? 16 : 8))
            return 0;
    } else {
        if (p < s.size() && (s[p] == QLatin1Char('+') || s[p] == QLatin1Char('-')))
            ++p;
        bool digits = skipDigits(10);
        if (p < s.size() && s[p] == QLatin1Char('.')) {
            ++p;
            // skipDigits stands first because it moves p: the other way round, "1.5" would skip
            // the call and stop at the point. Digits on either side are enough, so "5." and ".5"
            // count and "." alone does not.
            digits = skipDigits(10) || digits;
        }
        if (!digits)
            return 0;
        // An exponent counts only when it is complete.
        if (p < s.size() && (s[p] == QLatin1Char('E') || s[p] == QLatin1Char('e'))) {
            const qsizetype mantissaEnd = p++;
            if (p < s.size() && (s[p] == QLatin1Char('+') || s[p] == QLatin1Char('-')))
                ++p;
            // Goes back to the end of the mantissa, leaving the e to the ignored rest: "2e+" ends
            // after 1 character, "2e5x" after 3.
            if (!skipDigits(10))
                p = mantissaEnd;
        }
    }
    // At least one digit was read on every way here, so p is 1 or more. The result is an index
    // into the original text: in "1 2abc" p is 2, at[1] is 2, and the end is 3.
    return at[p - 1] + 1;
}

} // namespace

namespace {

// The constructor pairs entry i with the column of value i, so this list must keep the order of
// Column. A swapped pair would still compile and show one column in the other's field.
StrainFields::Widgets widgetsOf(const StrainControls& c) {
    return {c.txtID,          c.txtEmployer,     c.txtJob,          c.txtTask,
            c.txtDate,        c.txtAnalyst,      c.txtObsMin,       c.txtObsSec,
            c.txtEffMin,      c.txtEffSec,       c.txtEfforts,      c.txtHours,
            c.cboIntensity,   c.cboPostures,     c.cboSpeed,        c.txtEffPerMin,
            c.txtEffMinMult,  c.txtDurationPerc, c.txtDurationMult, c.txtIntensityMult,
            c.txtPostureMult, c.txtSpeedMult,    c.txtHoursMult,    c.txtStrainIndex};
}

} // namespace

StrainFields::StrainFields(const StrainControls& controls, QObject* parent)
    : StrainFields(widgetsOf(controls), parent) {
}

StrainFields::StrainFields(const Widgets& widgets, QObject* parent) : QObject(parent) {
    for (int i = 0; i < model::kColumnCount; ++i) {
        const auto column = static_cast<Column>(i);
        // Each column ends up in just one of the two arrays. qText, setText and widget look in
        // m_lineEdits first and take a null entry there to mean a rating box.
        if (auto* box = qobject_cast<RatingComboBox*>(widgets[i]))
            watch(column, box);
        else
            watch(column, qobject_cast<QLineEdit*>(widgets[i]));
    }
}

// A field shows a stored text of any length whole: cut to the default
// 32767 characters it would read as an edit and be written back cut.
constexpr int kNoLengthLimit = std::numeric_limits<int>::max();

void StrainFields::watch(Column column, QLineEdit* field) {
    m_lineEdits[static_cast<int>(column)] = field;
    field->setMaxLength(kNoLengthLimit);
    connect(field, &QLineEdit::textChanged, this, [this, column] {
        if (!m_loading)
            edited(column);
    });
}

void StrainFields::watch(Column column, RatingComboBox* box) {
    m_ratingBoxes[static_cast<int>(column)] = box;
    // A combo box has a line edit only while it is editable.
    if (box->lineEdit())
        box->lineEdit()->setMaxLength(kNoLengthLimit);
    connect(box, &QComboBox::editTextChanged, this, [this, column] {
        if (!m_loading)
            edited(column);
    });
}

// Changes the marks before it emits, so a receiver of fieldEdited already sees them as they are
// after the edit. A change to a result passes straight to the signal.
void StrainFields::edited(Column column) {
    if (among(kInputs, column)) {
        // The mark told how the text before this edit was read.
        markReading(column, QString());
        // The results no longer follow from what the inputs say.
        for (Column result : kResults)
            if (!qText(result).isEmpty())
                markNotRecalculated(result, true);
    }
    emit fieldEdited(column);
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

// Not silent: unless m_loading is set, a changed text comes back through edited and is reported
// like typing.
void StrainFields::setText(Column column, const std::string& text) {
    const int at = static_cast<int>(column);
    const QString value = QString::fromStdString(text);
    if (m_lineEdits[at])
        m_lineEdits[at]->setText(value);
    else
        m_ratingBoxes[at]->setRatingText(value);
}

void StrainFields::loadText(Column column, const QString& text) {
    // The change signals are delivered during setText, so the flag needs to cover just that call.
    m_loading = true;
    setText(column, text.toStdString());
    m_loading = false;
    // A stored value shown: the row's own, nothing calculated from it yet.
    if (among(kNumericInputs, column))
        markReading(column, QString());
    else if (among(kResults, column))
        markNotRecalculated(column, false);
}

void StrainFields::calculated(const model::CalculationResult& result) {
    // Only the typed numbers are checked; an empty reading removes an earlier mark.
    for (Column input : kNumericInputs)
        markReading(input, readingOf(qText(input)));
    for (Column column : kResults) {
        const bool written =
            std::find(result.written.begin(), result.written.end(), column) != result.written.end();
        // A strike survives only a failed run, and only on a filled result that the run did not
        // write. It is never added here: a result that was not struck before stays plain.
        markNotRecalculated(column, !written && !result.succeeded() && !qText(column).isEmpty() &&
                                        isMarkedNotRecalculated(column));
    }
}

// Returns the note for an input that was read otherwise than written, or an empty string when
// there is nothing to tell: the text is blank, is accepted as a whole number text, or is beyond a
// double.
QString StrainFields::readingOf(const QString& text, const QLocale& locale) {
    const std::string bytes = text.toStdString();
    if (text.trimmed().isEmpty())
        return {};
    double value = 0;
    try {
        model::ParseWholeNumber(bytes);
        return {};
    } catch (const model::ConversionError&) {
    }
    try {
        value = model::ParseLeadingNumber(bytes);
    } catch (const model::ConversionError&) {
        return {}; // beyond a double: the calculation says so itself
    }
    const QString read = QString::fromStdString(model::NumberToText(value));
    const qsizetype end = leadingNumberEnd(text);
    if (end == 0)
        return tr("read as 0: the text does not start with a number");
    const QString rest = text.mid(end).trimmed();
    // The number reaches the end of the text, yet the strict parse refused it, so the form is
    // named and not an ignored rest.
    if (rest.isEmpty())
        return tr("read as %1: the text is not written as a plain number").arg(read);
    const QString number = text.left(end).trimmed();
    // Where the locale writes decimals with a comma, "1,5" leaves the rest ",5", and the note adds
    // which sign to use.
    if (locale.decimalPoint() != QLatin1String(".") && rest.startsWith(locale.decimalPoint()))
        return tr("read as %1: the text after \"%2\" was ignored; use \".\" for decimals")
            .arg(read, number);
    return tr("read as %1: the text after \"%2\" was ignored").arg(read, number);
}

bool StrainFields::isMarkedAsRead(Column input) const {
    return m_unmarked[static_cast<int>(input)].marked;
}

bool StrainFields::isMarkedNotRecalculated(Column result) const {
    // The strike in the font is the only record of this state, so giving a result field another
    // font without it would also drop the mark.
    const QWidget* field = widget(result);
    return field->font().strikeOut();
}

void StrainFields::markReading(Column input, const QString& reading) {
    QLineEdit* field = m_lineEdits[static_cast<int>(input)];
    Unmarked& before = m_unmarked[static_cast<int>(input)];
    if (reading.isEmpty()) {
        if (!before.marked)
            return;
        field->setPalette(before.palette);
        field->setToolTip(before.toolTip);
        field->setAccessibleDescription(before.description);
        before = Unmarked{};
        return;
    }
    // Saved on the first mark only; a second reading would otherwise save the amber look as the
    // original.
    if (!before.marked)
        before = {true, field->palette(), field->toolTip(), field->accessibleDescription()};
    QPalette colours = before.palette;
    colours.setColor(QPalette::Base, kReadMark);
    field->setPalette(colours);
    // Built from the saved tool tip, so a new reading replaces the old one below "Enter minutes
    // here" and does not add a third line.
    field->setToolTip(
        before.toolTip.isEmpty() ? reading : QStringLiteral("%1\n%2").arg(before.toolTip, reading));
    field->setAccessibleDescription(reading);
}

// A struck-out result: its text stays, as stored, until Calculate runs.
void StrainFields::markNotRecalculated(Column result, bool stale) {
    QWidget* field = widget(result);
    // Several edits in a row call this with the same value; returning early keeps the note from
    // being appended to the description again.
    if (field->font().strikeOut() == stale)
        return;
    QFont font = field->font();
    font.setStrikeOut(stale);
    field->setFont(font);
    const QString note = tr("Not recalculated: an input changed. Calculate updates it.");
    if (stale) {
        field->setToolTip(note);
        field->setAccessibleDescription(
            field->accessibleDescription().isEmpty()
                ? note
                : QStringLiteral("%1. %2").arg(field->accessibleDescription(), note));
        return;
    }
    field->setToolTip(QString());
    QString description = field->accessibleDescription();
    if (description == note)
        description.clear();
    else if (description.endsWith(QStringLiteral(". ") + note))
        description.chop(note.size() + 2);
    field->setAccessibleDescription(description);
}

// Names a column on its own, where the form relies on position: the two "Multiplier:" labels
// become distinct, and minutes and seconds each carry their unit.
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
    // Reached by a column without a case above, which then shows its column name. The length is
    // passed along, so the name need not end in a null character.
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
