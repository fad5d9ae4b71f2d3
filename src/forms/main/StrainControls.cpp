/*
 * Builds the fixed layout of the main window in four passes, header, inputs, results and bottom
 * row, then chains the Tab order and, for translated captions, shrinks the fonts that overflow.
 * The small helpers at the top each make or style one kind of control, and the passes store the
 * results in the public members. Positions are in twips. Tab order and caption fitting come last
 * because they need the finished set of controls: the first follows the member pointers, the
 * second measures each label against its neighbour.
 */
#include "StrainControls.h"

#include "DataControl.h"
#include "RatingComboBox.h"
#include "ScoreField.h"
#include "forms/shared/LegacyFont.h"
#include "forms/shared/Place.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace vantrel::forms {

namespace {

const QColor kLightGrey(192, 192, 192);

// The text starts at the top left of its box, where QLabel would centre it vertically. The fit
// check relies on both: it measures the text from the left edge and the first line from the top.
QLabel* label(QWidget* client, const QString& name, const QString& caption, QRect at) {
    auto* widget = place(new QLabel(caption), name, client, at);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return widget;
}

QLabel* boldLabel(QWidget* client, const QString& name, const QString& caption, QRect at,
                  qreal pointSize) {
    QLabel* widget = label(client, name, caption, at);
    widget->setFont(legacyFont(pointSize, true));
    return widget;
}

QLineEdit* textBox(QWidget* client, const QString& name, QRect at) {
    return place(new QLineEdit, name, client, at);
}

// The multi-line boxes of the numeric columns: text on the right, from the top.
void makeNumeric(QLineEdit* field, const QString& toolTip = {}) {
    field->setAlignment(Qt::AlignRight | Qt::AlignTop);
    field->setToolTip(toolTip);
}

// A result longer than its box shows its leading digits, not its last ones.
void showFromTheStart(QLineEdit* field) {
    // QLineEdit leaves the cursor at the end after setText and scrolls to it, so each change moves
    // the cursor back to position 0.
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [field] { field->setCursorPosition(0); });
}

// Selectable and copyable, never editable, and out of the Tab sequence.
void makeGreyReadOnly(QLineEdit* field) {
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    showFromTheStart(field);
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, kLightGrey);
    field->setPalette(colours);
}

QPushButton* button(QWidget* client, const QString& name, const QString& caption, QRect at,
                    const QString& toolTip, qreal pointSize = 8.25) {
    auto* widget = place(new QPushButton(caption), name, client, at);
    widget->setToolTip(toolTip);
    // In a dialog, a focused auto-default button would take the Enter key from the default button,
    // which buildBottom makes cmdCalculate.
    widget->setAutoDefault(false);
    // 8.25 has an exact binary form, so the comparison is reliable. A button of that size keeps
    // the font it inherits, as the Info buttons and cmdSave do; the others pass 9.75.
    if (pointSize != 8.25)
        widget->setFont(legacyFont(pointSize));
    return widget;
}

QPushButton* infoButton(QWidget* client, const QString& name, QRect at, const QString& toolTip) {
    // A free function has no tr() of its own, so the context is spelled out. It must match the
    // name in Q_DECLARE_TR_FUNCTIONS in the header, or the translation of "Info" is not found
    // there.
    QPushButton* widget =
        button(client, name, QCoreApplication::translate("vantrel::forms::StrainControls", "Info"),
               at, toolTip);
    // Reached by mouse only, in step with tabStops, which leaves the Info buttons out.
    widget->setFocusPolicy(Qt::ClickFocus);
    return widget;
}

// The smallest size a caption is set in to fit its box.
constexpr qreal kSmallestCaption = 6.75;

// The nearest control to the right of a caption on its line, if any.
const QWidget* controlRightOf(const QWidget* caption) {
    const QWidget* nearest = nullptr;
    const QRect box = caption->geometry();
    // Only direct children count, so the inner parts of a composite control are not taken for
    // neighbours.
    for (const QWidget* other :
         caption->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect place = other->geometry();
        // Any vertical overlap puts a control on the line. Left edges are compared, not the
        // caption's right edge, so a control that overlaps the caption's box is found too. For
        // Label15 at 240 the nearest is Command1 at 1560, not cboIntensity at 2160.
        const bool onItsLine = place.top() < box.bottom() && place.bottom() > box.top();
        if (other != caption && onItsLine && place.left() > box.left() &&
            (!nearest || place.left() < nearest->geometry().left()))
            nearest = other;
    }
    return nearest;
}

// Whether the text, in the font, stays inside the caption's box (a wrapping
// label puts each word on a line of its own at worst) and clear of its field.
bool fits(const QWidget* caption, const QString& text, const QFont& font, bool wraps,
          qreal padding) {
    const QFontMetricsF metrics(font);
    // Splitting at every blank is the worst case for a wrapping label: "STRAIN INDEX" is measured
    // as two lines, and the wider word decides the width.
    const QStringList lines = wraps ? text.split(QLatin1Char(' ')) : QStringList{text};
    qreal widest = 0;
    qreal lowestInk = 0;
    for (const QString& line : lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
        // The rectangle is relative to the baseline, so its bottom is positive only for letters
        // that reach below it. Starting from 0 keeps the baseline itself as the least depth.
        lowestInk = std::max(lowestInk, metrics.tightBoundingRect(line).bottom());
    }
    // Distance from the top of the box to the lowest ink of the last line. With two lines, a
    // spacing of 20, an ascent of 15 and 3 below the baseline, it is 20 + 15 + 3 = 38, and the box
    // must be at least that high.
    const qreal inkBottom =
        (lines.size() - 1) * metrics.lineSpacing() + metrics.ascent() + lowestInk;
    if (widest + 2 * padding > caption->width() || inkBottom > caption->height())
        return false;
    // A button draws its text inside its own frame, so only labels are held against the next
    // control.
    const QWidget* field = qobject_cast<const QLabel*>(caption) ? controlRightOf(caption) : nullptr;
    // At least two pixels must stay free between the end of the widest line and the neighbour's
    // left edge, even where the label's box itself reaches further.
    return !field || field->geometry().left() - (caption->geometry().left() + widest) >= 2;
}

// The controls keep their places: a translated caption longer than its box is
// set a little smaller until it fits.
void fitCaptions(QWidget* client) {
    // Controls other than labels and buttons leave text empty and are passed over, so the edit
    // fields keep their fonts.
    for (QWidget* control : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QString text;
        qreal padding = 0;
        bool wraps = false;
        if (const auto* label = qobject_cast<QLabel*>(control)) {
            text = label->text();
            wraps = label->wordWrap();
        } else if (const auto* button = qobject_cast<QPushButton*>(control)) {
            // The ampersand marks the shortcut key and is not drawn as a letter, so it must not
            // count in the width.
            text = button->text().remove(QLatin1Char('&'));
            padding = 4; // the button's frame and margin on each side
        }
        if (text.isEmpty())
            continue;
        QFont font = control->font();
        // Goes down in quarter points and stops at the smallest size even if the text still does
        // not fit. A caption at 8.25 gets at most six steps, to 6.75; there the next step would be
        // 6.5, which ends the loop.
        while (!fits(control, text, font, wraps, padding) &&
               font.pointSizeF() - 0.25 >= kSmallestCaption)
            font.setPointSizeF(font.pointSizeF() - 0.25);
        // Setting an unchanged font would needlessly fix it on the control and cut it off from
        // later changes of the inherited one.
        if (font != control->font())
            control->setFont(font);
    }
}

} // namespace

StrainControls::StrainControls(QWidget* client) {
    buildHeader(client);
    buildInputs(client);
    buildResults(client);
    buildBottom(client);
    setTabOrder();
    // The English captions fit their boxes as designed and keep their sizes.
    if (cmdCalculate->text() != QLatin1String("&Calculate"))
        fitCaptions(client);
}

void StrainControls::buildHeader(QWidget* client) {
    Label1 = boldLabel(client, "Label1", "Vantrel", {3720, 0, 1935, 375}, 12);
    Label2 = label(client, "Label2", tr("Using the Strain Index Equation"), {3480, 360, 2415, 255});
    Label3 = label(client, "Label3", tr("Department:"), {360, 720, 975, 255});
    txtEmployer = textBox(client, "txtEmployer", {1320, 720, 2415, 285});
    Label4 = label(client, "Label4", tr("Job Title:"), {360, 1080, 735, 255});
    txtJob = textBox(client, "txtJob", {1320, 1080, 2415, 285});
    Label5 = label(client, "Label5", tr("Job Task:"), {360, 1440, 735, 255});
    txtTask = textBox(client, "txtTask", {1320, 1440, 7335, 375});
    Label6 = label(client, "Label6", tr("Date:"), {5400, 720, 495, 255});
    txtDate = textBox(client, "txtDate", {6120, 720, 1455, 285});
    Label7 = label(client, "Label7", tr("Analyst:"), {5400, 1080, 615, 255});
    txtAnalyst = textBox(client, "txtAnalyst", {6120, 1080, 2535, 285});
    Label28 = label(client, "Label28", tr("ID:"), {7920, 720, 255, 255});
    txtID = textBox(client, "txtID", {8280, 720, 375, 285});
    // The ID is shown but not typed, and tabStops leaves it out as well.
    makeGreyReadOnly(txtID);
}

// The tool tips set here are the ones StrainFields saves when it marks an input and puts back when
// the mark goes.
void StrainControls::buildInputs(QWidget* client) {
    const QString minutes = tr("Enter minutes here");
    const QString seconds = tr("Enter seconds here");
    Label29 = boldLabel(client, "Label29", tr("Enter task data:"), {2040, 1920, 1575, 255}, 8.25);
    Label8 = label(client, "Label8", tr("Total Observation Time:"), {240, 2280, 1815, 255});
    txtObsMin = textBox(client, "txtObsMin", {2160, 2280, 495, 285});
    makeNumeric(txtObsMin, minutes);
    Label11 = boldLabel(client, "Label11", ":", {2760, 2280, 255, 255}, 12);
    txtObsSec = textBox(client, "txtObsSec", {2880, 2280, 495, 285});
    makeNumeric(txtObsSec, seconds);
    Label9 = label(client, "Label9", tr("Min"), {2280, 2640, 375, 255});
    Label10 = label(client, "Label10", tr("Sec"), {3000, 2640, 375, 255});
    Label12 = label(client, "Label12", tr("Total Effort Time:"), {240, 2880, 1575, 255});
    txtEffMin = textBox(client, "txtEffMin", {2160, 2880, 495, 285});
    makeNumeric(txtEffMin, minutes);
    Label13 = boldLabel(client, "Label13", ":", {2760, 2880, 135, 255}, 12);
    txtEffSec = textBox(client, "txtEffSec", {2880, 2880, 495, 285});
    makeNumeric(txtEffSec, seconds);
    Label14 = label(client, "Label14", tr("Efforts Observed:"), {240, 3360, 1575, 255});
    txtEfforts = textBox(client, "txtEfforts", {2160, 3360, 615, 285});
    makeNumeric(txtEfforts, tr("Number of efforts observed"));
    Label18 = label(client, "Label18", tr("Hours per Day:"), {240, 3840, 1215, 255});
    txtHours = textBox(client, "txtHours", {2160, 3840, 615, 285});
    makeNumeric(txtHours, tr("Hours per day at this task"));

    Label15 = label(client, "Label15", tr("Intensity of Effort:"), {240, 4320, 1455, 255});
    Command1 = infoButton(client, "Command1", {1560, 4320, 495, 255},
                          tr("Selection criteria for intensity"));
    cboIntensity = place(new RatingComboBox, "cboIntensity", client, {2160, 4320, 1575, 315});
    Label16 = label(client, "Label16", tr("Postures:"), {240, 4800, 1095, 255});
    Command2 = infoButton(client, "Command2", {1560, 4800, 495, 255},
                          tr("Selection criteria for postures"));
    cboPostures = place(new RatingComboBox, "cboPostures", client, {2160, 4800, 1575, 315});
    Label17 = label(client, "Label17", tr("Speed:"), {240, 5280, 1095, 255});
    Command3 =
        infoButton(client, "Command3", {1560, 5280, 495, 255}, tr("Selection criteria for speed"));
    cboSpeed = place(new RatingComboBox, "cboSpeed", client, {2160, 5280, 1575, 315});
}

void StrainControls::buildResults(QWidget* client) {
    Label30 =
        boldLabel(client, "Label30", tr("Program will calculate:"), {5400, 1920, 2295, 255}, 8.25);
    Label19 = label(client, "Label19", tr("Efforts Per Minute:"), {4080, 2280, 1335, 255});
    txtEffPerMin = textBox(client, "txtEffPerMin", {5640, 2280, 495, 285});
    Label20 = label(client, "Label20", tr("Multiplier:"), {6480, 2280, 735, 255});
    txtEffMinMult = textBox(client, "txtEffMinMult", {7200, 2250, 495, 285});
    Label21 = label(client, "Label21", tr("%Duration of Effort:"), {4080, 2760, 1455, 255});
    txtDurationPerc = textBox(client, "txtDurationPerc", {5640, 2640, 495, 285});
    Label22 = label(client, "Label22", tr("Multiplier:"), {6480, 2640, 735, 255});
    txtDurationMult = textBox(client, "txtDurationMult", {7200, 2640, 495, 285});
    Label23 =
        label(client, "Label23", tr("Intensity of Effort Multiplier:"), {4800, 3120, 2055, 255});
    txtIntensityMult = textBox(client, "txtIntensityMult", {7200, 3120, 495, 285});
    Label24 = label(client, "Label24", tr("Posture Multiplier:"), {4800, 3600, 1815, 255});
    txtPostureMult = textBox(client, "txtPostureMult", {7200, 3600, 495, 285});
    Label25 = label(client, "Label25", tr("Speed Multiplier:"), {4800, 4080, 2055, 255});
    txtSpeedMult = textBox(client, "txtSpeedMult", {7200, 4080, 495, 285});
    Label26 = label(client, "Label26", tr("Hours per Day Multiplier:"), {4800, 4560, 2175, 255});
    txtHoursMult = textBox(client, "txtHoursMult", {7200, 4560, 495, 285});
    Label27 = boldLabel(client, "Label27", tr("STRAIN INDEX"), {5760, 5160, 1095, 615}, 12);
    // The box is 615 twips high, against 255 for the other captions, to hold the two words one
    // below the other. Wrapping must be on before fitCaptions runs, since that asks the label how
    // to measure the text.
    Label27->setWordWrap(true);
    txtStrainIndex = place(new ScoreField, "txtStrainIndex", client, {6960, 5160, 855, 495});
    txtStrainIndex->setFont(legacyFont(12, true));

    // These eight share the grey background; txtStrainIndex is left out because ScoreField sets
    // its own.
    for (QLineEdit* field : {txtEffPerMin, txtEffMinMult, txtDurationPerc, txtDurationMult,
                             txtIntensityMult, txtPostureMult, txtSpeedMult, txtHoursMult}) {
        makeNumeric(field);
        makeGreyReadOnly(field);
    }
    // The score keeps its own colour rule; only the shared read-only settings apply.
    makeNumeric(txtStrainIndex);
    txtStrainIndex->setReadOnly(true);
    txtStrainIndex->setFocusPolicy(Qt::ClickFocus);
    showFromTheStart(txtStrainIndex);
}

void StrainControls::buildBottom(QWidget* client) {
    cmdCalculate = button(client, "cmdCalculate", tr("&Calculate"), {240, 6000, 1935, 495},
                          tr("Calculates multipliers and strain index"), 9.75);
    cmdCalculate->setDefault(true);
    Command4 = button(client, "Command4", tr("&New Task"), {2400, 6000, 1935, 495},
                      tr("Prepare program to accept new entry"), 9.75);
    cmdSave = button(client, "cmdSave", tr("&Save Task"), {4680, 6000, 1935, 495}, QString());
    // Starts disabled, yet stays in the tab chain, so it takes its place there as soon as it is
    // enabled.
    cmdSave->setEnabled(false);
    cmdBrowse = button(client, "cmdBrowse", tr("&Browse Database"), {6840, 6000, 1935, 495},
                       tr("Go to the database"), 9.75);
    Data1 = place(new DataControl, "Data1", client, {240, 6720, 8535, 375});

    // A one-pixel vertical line from (3840, 2160) to (3840, 5520).
    Line1 = place(new QFrame, "Line1", client, {3840, 2160, 15, 5520 - 2160});
    Line1->setFrameShape(QFrame::VLine);
    Line1->setFrameShadow(QFrame::Plain);
    Line1->setLineWidth(1);
}

// The header is visited line by line, left field before right, and the data column from top to
// bottom. cmdBrowse comes before cmdSave although it stands to its right. A new input must be
// added here to get its place in the chain.
QList<QWidget*> StrainControls::tabStops() const {
    return {txtEmployer, txtDate,   txtJob,       txtAnalyst, txtTask,   txtObsMin,
            txtObsSec,   txtEffMin, txtEffSec,    txtEfforts, txtHours,  cboIntensity,
            cboPostures, cboSpeed,  cmdCalculate, Command4,   cmdBrowse, cmdSave};
}

void StrainControls::setTabOrder() {
    const QList<QWidget*> stops = tabStops();
    // Qt takes the order as pairs, each call putting the second control after the first, so the
    // pairs must run from front to back. The 18 stops make 17 calls.
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

} // namespace vantrel::forms
