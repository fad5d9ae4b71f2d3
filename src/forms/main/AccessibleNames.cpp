/*
 * Sets the accessible names and descriptions of the main window's widgets from the text they
 * already show, and adds the shortcuts by which the rating boxes click their Info buttons. The
 * steps run in a fixed order: names come first, because describeResults later reads the names of
 * the result fields back from the widgets. Captions and tool tips are read once, during the call,
 * so a label changed afterwards is not picked up. What stays live is Calculate's description,
 * which is rebuilt through a signal whenever a result field's text changes.
 */
#include "AccessibleNames.h"

#include "DataControl.h"
#include "RatingComboBox.h"
#include "ScoreField.h"
#include "StrainControls.h"

#include "model/RiskBand.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

#include <initializer_list>
#include <tuple>

namespace vantrel::forms {

namespace {

// "Department:" -> "Department"; several captions joined: "Total Effort Time, Min".
QString nameFrom(std::initializer_list<const QLabel*> captions) {
    // Each caption loses its access-key marks and surplus spaces before the colon test, so
    // "&Hours: " is trimmed to "Hours:" first and then gives "Hours". Without simplified() the
    // trailing space would hide the colon.
    QStringList parts;
    for (const QLabel* caption : captions) {
        QString text = caption->text();
        text.remove(QLatin1Char('&'));
        text = text.simplified();
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        parts += text;
    }
    return parts.join(QStringLiteral(", "));
}

// The texts are marked for lupdate with QT_TRANSLATE_NOOP under this context.
QString spoken(const char* text) {
    // The context string must match the one in the QT_TRANSLATE_NOOP marks, or the lookup finds
    // nothing and the English text comes back.
    return QCoreApplication::translate("vantrel::forms::AccessibleNames", text);
}

// A screen reader has no colour to go by: the band is said in words.
QString bandName(const QString& score) {
    switch (model::riskBandOf(score.toStdString())) {
    case model::RiskBand::Red:
        return spoken(QT_TRANSLATE_NOOP("vantrel::forms::AccessibleNames", "red, 7 or more"));
    case model::RiskBand::Green:
        return spoken(QT_TRANSLATE_NOOP("vantrel::forms::AccessibleNames", "green, 3 or less"));
    case model::RiskBand::Yellow:
        return spoken(
            QT_TRANSLATE_NOOP("vantrel::forms::AccessibleNames", "yellow, between 3 and 7"));
    // White has no words: the caller gets an empty string, which also clears a band set earlier as
    // a description.
    case model::RiskBand::White:
        break;
    }
    return {};
}

// The grey result fields take no focus from Tab; Calculate, which does, tells
// what they hold, read when the button has the focus.
void describeResults(const StrainControls& c) {
    QStringList results;
    // The order here is the order in which the results are spoken, the strain index first.
    for (const QLineEdit* field : std::initializer_list<const QLineEdit*>{
             c.txtStrainIndex, c.txtEffPerMin, c.txtEffMinMult, c.txtDurationPerc,
             c.txtDurationMult, c.txtIntensityMult, c.txtPostureMult, c.txtSpeedMult,
             c.txtHoursMult}) {
        // Fields without a result are left out, so a partly filled row reads only what it has; if
        // all are empty, the list stays empty and "Nothing calculated yet." is used.
        if (field->text().isEmpty())
            continue;
        QString result = QStringLiteral("%1: %2").arg(field->accessibleName(), field->text());
        if (field == c.txtStrainIndex)
            result += QStringLiteral(" (%1)").arg(bandName(field->text()));
        results += result;
    }
    // With two filled fields named A and B holding 1 and 2, the description is "Results: A: 1; B:
    // 2."
    c.cmdCalculate->setAccessibleDescription(
        results.isEmpty()
            ? spoken(
                  QT_TRANSLATE_NOOP("vantrel::forms::AccessibleNames", "Nothing calculated yet."))
            : spoken(QT_TRANSLATE_NOOP("vantrel::forms::AccessibleNames", "Results: %1."))
                  .arg(results.join(QStringLiteral("; "))));
    // The index field carries its band as well, for when the focus is in the field itself.
    c.txtStrainIndex->setAccessibleDescription(bandName(c.txtStrainIndex->text()));
}

} // namespace

void nameForAssistiveTechnology(const StrainControls& c) {
    // Pairs a widget with the captions that make up its name, in spoken order.
    struct Named {
        QWidget* widget;
        std::initializer_list<const QLabel*> captions;
    };
    // Label9 and Label10 each serve two fields, so their caption alone would give two fields the
    // same name; the caption before it (Label8 or Label12) tells them apart. The multiplier fields
    // that share Label19 or Label21 with another field add a second caption for the same reason.
    for (const Named& named : {
             Named{c.txtEmployer, {c.Label3}},
             Named{c.txtJob, {c.Label4}},
             Named{c.txtTask, {c.Label5}},
             Named{c.txtDate, {c.Label6}},
             Named{c.txtAnalyst, {c.Label7}},
             Named{c.txtID, {c.Label28}},
             Named{c.txtObsMin, {c.Label8, c.Label9}},
             Named{c.txtObsSec, {c.Label8, c.Label10}},
             Named{c.txtEffMin, {c.Label12, c.Label9}},
             Named{c.txtEffSec, {c.Label12, c.Label10}},
             Named{c.txtEfforts, {c.Label14}},
             Named{c.txtHours, {c.Label18}},
             Named{c.cboIntensity, {c.Label15}},
             Named{c.cboPostures, {c.Label16}},
             Named{c.cboSpeed, {c.Label17}},
             Named{c.txtEffPerMin, {c.Label19}},
             Named{c.txtEffMinMult, {c.Label19, c.Label20}},
             Named{c.txtDurationPerc, {c.Label21}},
             Named{c.txtDurationMult, {c.Label21, c.Label22}},
             Named{c.txtIntensityMult, {c.Label23}},
             Named{c.txtPostureMult, {c.Label24}},
             Named{c.txtSpeedMult, {c.Label25}},
             Named{c.txtHoursMult, {c.Label26}},
             Named{c.txtStrainIndex, {c.Label27}},
         }) {
        named.widget->setAccessibleName(nameFrom(named.captions));
        // A list's edit field is read on its own when it has the focus.
        if (auto* list = qobject_cast<QComboBox*>(named.widget); list && list->lineEdit())
            list->lineEdit()->setAccessibleName(named.widget->accessibleName());
    }

    // Each Info button is tied to the caption and the rating box it serves; a wrong pairing would
    // make the key open another box's criteria.
    for (auto [info, list, box] : {std::tuple{c.Command1, c.Label15, c.cboIntensity},
                                   std::tuple{c.Command2, c.Label16, c.cboPostures},
                                   std::tuple{c.Command3, c.Label17, c.cboSpeed}}) {
        // text() returns a copy, so removing the mark here leaves the button's own access key in
        // place.
        info->setAccessibleName(
            QStringLiteral("%1 %2").arg(info->text().remove(QLatin1Char('&')), nameFrom({list})));
        info->setAccessibleDescription(info->toolTip());
        // The Info buttons are no tab stops; the rating box opens its criteria with a key.
        auto* key =
            new QShortcut(kInfoKey, box, info, &QPushButton::click, Qt::WidgetWithChildrenShortcut);
        // The box owns the shortcut, and its context covers the box's children, so the key also
        // works while the inner edit field has the focus. Calling this function twice for one
        // window would add a second shortcut with the same key, and Qt then reports the key as
        // ambiguous instead of clicking.
        key->setObjectName(QStringLiteral("infoKey"));
        const QString hint = spoken(QT_TRANSLATE_NOOP("vantrel::forms::AccessibleNames",
                                                      "%1 shows the selection criteria."))
                                 .arg(kInfoKey.toString(QKeySequence::NativeText));
        box->setAccessibleDescription(hint);
        if (box->lineEdit())
            box->lineEdit()->setAccessibleDescription(hint);
    }

    // textChanged also fires when the program sets the text, which textEdited would not do. The
    // lambda holds its own copy of the controls, since it runs long after this call's parameter is
    // gone; the connection ends with cmdCalculate.
    for (QLineEdit* result :
         std::initializer_list<QLineEdit*>{c.txtStrainIndex, c.txtEffPerMin, c.txtEffMinMult,
                                           c.txtDurationPerc, c.txtDurationMult, c.txtIntensityMult,
                                           c.txtPostureMult, c.txtSpeedMult, c.txtHoursMult})
        QObject::connect(result, &QLineEdit::textChanged, c.cmdCalculate,
                         [c] { describeResults(c); });
    // No change has been signalled yet, so the first description is set by hand. This must follow
    // the naming loop above.
    describeResults(c);

    c.Data1->setAccessibleName(c.Data1->toolTip());
    // The macro only marks the names for extraction; the translation itself happens in spoken()
    // below.
    for (auto [arrow, name] :
         {std::pair{c.Data1->firstButton(),
                    QT_TRANSLATE_NOOP("vantrel::forms::AccessibleNames", "First record")},
          std::pair{c.Data1->previousButton(),
                    QT_TRANSLATE_NOOP("vantrel::forms::AccessibleNames", "Previous record")},
          std::pair{c.Data1->nextButton(),
                    QT_TRANSLATE_NOOP("vantrel::forms::AccessibleNames", "Next record")},
          std::pair{c.Data1->lastButton(),
                    QT_TRANSLATE_NOOP("vantrel::forms::AccessibleNames", "Last record")}})
        arrow->setAccessibleName(spoken(name));
}

} // namespace vantrel::forms
