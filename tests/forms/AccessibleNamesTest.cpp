// What a screen reader says for each control of the main window: the name
// comes from the caption beside the control, through Qt's accessibility
// interface (the one the AT-SPI bridge reads).

#include "StrainWindowFixture.h"
#include "forms/find/FrmFind.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

// A control without an accessible interface gives an empty string, the same as a control without a
// name, so both kinds of gap fail the callers' comparisons instead of ending in a null
// dereference.
QString accessibleName(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

using AccessibleNamesTest = StrainWindowTest;

TEST_F(AccessibleNamesTest, FieldsListsAndButtonsAreNamedByTheirCaptions) {
    struct Case {
        const char* control;
        const char* name;
    };
    // The captions are compared with EXPECT and the control's object name is printed, so one run
    // lists each wrong name in the table and not just the first.
    for (const Case& c : {
             Case{"txtEmployer", "Department"},
             Case{"txtJob", "Job Title"},
             Case{"txtTask", "Job Task"},
             Case{"txtDate", "Date"},
             Case{"txtAnalyst", "Analyst"},
             Case{"txtID", "ID"},
             Case{"txtObsMin", "Total Observation Time, Min"},
             Case{"txtObsSec", "Total Observation Time, Sec"},
             Case{"txtEffMin", "Total Effort Time, Min"},
             Case{"txtEffSec", "Total Effort Time, Sec"},
             Case{"txtEfforts", "Efforts Observed"},
             Case{"txtHours", "Hours per Day"},
             Case{"cboIntensity", "Intensity of Effort"},
             Case{"cboPostures", "Postures"},
             Case{"cboSpeed", "Speed"},
             Case{"Command1", "Info Intensity of Effort"},
             Case{"Command2", "Info Postures"},
             Case{"Command3", "Info Speed"},
             Case{"txtEffPerMin", "Efforts Per Minute"},
             Case{"txtEffMinMult", "Efforts Per Minute, Multiplier"},
             Case{"txtDurationPerc", "%Duration of Effort"},
             Case{"txtDurationMult", "%Duration of Effort, Multiplier"},
             Case{"txtIntensityMult", "Intensity of Effort Multiplier"},
             Case{"txtPostureMult", "Posture Multiplier"},
             Case{"txtSpeedMult", "Speed Multiplier"},
             Case{"txtHoursMult", "Hours per Day Multiplier"},
             Case{"txtStrainIndex", "STRAIN INDEX"},
             Case{"cmdCalculate", "Calculate"},
             Case{"Command4", "New Task"},
             Case{"cmdSave", "Save Task"},
             Case{"cmdBrowse", "Browse Database"},
         })
        EXPECT_EQ(accessibleName(find(c.control)), QString::fromUtf8(c.name)) << c.control;
}

// The table test above knows its controls by name; this one collects them from the window by type,
// so a control added later is checked without being entered anywhere.
TEST_F(AccessibleNamesTest, NoFieldListOrButtonIsNameless) {
    QList<QWidget*> controls;
    for (QLineEdit* field : window->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(field->parentWidget())) // a list's own edit field
            controls += field;
    for (QComboBox* list : window->findChildren<QComboBox*>())
        controls += list;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        controls += button;
    // Without a floor on the count the loop below would pass on an empty list, for instance if the
    // controls were no longer children of the window.
    ASSERT_GT(controls.size(), 30);
    // isVisibleTo() asks whether the control would show whenever the window does, so a control is
    // skipped for being hidden itself and not because of the window's own state.
    for (QWidget* control : controls)
        if (control->isVisibleTo(window.get())) // not the menu bar's hidden overflow button
            EXPECT_FALSE(accessibleName(control).isEmpty())
                << control->metaObject()->className() << " " << control->objectName().toStdString();
}

TEST_F(AccessibleNamesTest, TheBarsArrowsAndItsRecordTextAreReadable) {
    EXPECT_EQ(accessibleName(c().Data1->firstButton()), "First record");
    EXPECT_EQ(accessibleName(c().Data1->previousButton()), "Previous record");
    EXPECT_EQ(accessibleName(c().Data1->nextButton()), "Next record");
    EXPECT_EQ(accessibleName(c().Data1->lastButton()), "Last record");
    // The record text is a child of the bar that a screen reader reaches.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(c().Data1);
    // This has to be an ASSERT, since the next lines dereference the interface.
    ASSERT_NE(bar, nullptr);
    // The children's names are gathered first and searched afterwards, so the test does not depend
    // on where the record text stands among the arrows.
    QStringList texts;
    for (int i = 0; i < bar->childCount(); ++i)
        texts += bar->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(texts.contains(c().Data1->caption())) << texts.join(" | ").toStdString();
}

QString accessibleDescription(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Description) : QString();
}

// The dialog is built but not shown: the name and the description must be set by construction, not
// by showing it.
TEST_F(AccessibleNamesTest, TheFindBoxIsNamedThoughNoCaptionStandsBesideIt) {
    vantrel::forms::FrmFind dialog(window.get());
    EXPECT_EQ(accessibleName(dialog.txtFind()), "Text to find");
    EXPECT_TRUE(
        accessibleDescription(dialog.txtFind()).contains("department, job title or job task"));
}

// The Info buttons are no tab stops: Shift+F1 in the rating box opens the
// same picker, and each box says so.
TEST_F(AccessibleNamesTest, ShiftF1InARatingBoxOpensItsSelectionCriteria) {
    const struct {
        const char* box;
        const char* info;
        const char* picker;
    } cases[] = {{"cboIntensity", "Command1", "frmInt"},
                 {"cboPostures", "Command2", "frmPos"},
                 {"cboSpeed", "Command3", "frmSpd"}};
    // Each pass has to leave the main window active with no picker open, because the next pass
    // sets the focus in it and sends it a key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QWidget* box = find(c.box);
        EXPECT_EQ(accessibleDescription(box), "Shift+F1 shows the selection criteria.");
        EXPECT_EQ(accessibleDescription(find(c.info)), find(c.info)->toolTip());
        box->setFocus();
        // The key goes to the widget inside the box that holds the focus. For a box with an edit
        // field of its own that is the field, and the shortcut has to work from there too.
        QTest::keyClick(box->focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
        auto* picker = window->findChild<QWidget*>(QString::fromLatin1(c.picker));
        // The picker is looked for right after the key click, so the test relies on the click
        // returning while the picker is still open.
        ASSERT_NE(picker, nullptr) << "no picker opened";
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), picker);
        picker->close();
        // Closing the modal picker is not enough here: the main window must be active again before
        // the next box can take the keyboard focus.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Elsewhere the key opens nothing.
    c().txtEmployer->setFocus();
    QTest::keyClick(c().txtEmployer, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The grey result fields take no focus from Tab; Calculate tells what they
// hold, with the score's band in words instead of its colour.
TEST_F(AccessibleNamesTest, CalculateTellsTheResultsAndTheScoresBand) {
    EXPECT_EQ(accessibleDescription(c().cmdCalculate), "Nothing calculated yet.");
    // The numbers give 200 efforts in 10 minutes, which is 20 a minute, and 6 of 10 minutes of
    // effort, which is 60 percent. With the poor ratings below they lift the score into the red
    // band.
    for (auto [field, text] : {std::pair{c().txtObsMin, "10"}, std::pair{c().txtObsSec, "0"},
                               std::pair{c().txtEffMin, "6"}, std::pair{c().txtEffSec, "0"},
                               std::pair{c().txtEfforts, "200"}, std::pair{c().txtHours, "8"}})
        field->setText(QString::fromLatin1(text));
    c().cboIntensity->setRatingText("Very Hard");
    c().cboPostures->setRatingText("Bad");
    c().cboSpeed->setRatingText("Fast");
    c().cmdCalculate->click();
    // The score is read from its field and not written into the test. Only its band is fixed, and
    // it has to be 7 or more or the wording expected below would not apply.
    const QString score = c().txtStrainIndex->text();
    ASSERT_GE(score.toDouble(), 7) << score.toStdString();

    const QString described = accessibleDescription(c().cmdCalculate);
    EXPECT_TRUE(described.startsWith(
        QStringLiteral("Results: STRAIN INDEX: %1 (red, 7 or more); ").arg(score)))
        << described.toStdString();
    for (QLineEdit* result :
         {c().txtEffPerMin, c().txtEffMinMult, c().txtDurationPerc, c().txtDurationMult,
          c().txtIntensityMult, c().txtPostureMult, c().txtSpeedMult, c().txtHoursMult}) {
        // An empty result would make the search below look for just the name and a colon, which
        // could be found without any value being told.
        ASSERT_FALSE(result->text().isEmpty()) << result->objectName().toStdString();
        // The label is taken from the result field's own accessible name, so the summary on
        // Calculate and the name of the field have to use the same words.
        EXPECT_TRUE(described.contains(
            QStringLiteral("%1: %2").arg(accessibleName(result), result->text())))
            << result->objectName().toStdString();
    }
    EXPECT_EQ(accessibleDescription(c().txtStrainIndex), "red, 7 or more");

    // A lower score, and its band follows.
    c().cboIntensity->setRatingText("Light");
    // The times and the hours stay as they were; the ratings and the effort count alone bring the
    // score down. 5 efforts in 10 minutes are 0.5 a minute.
    c().cboPostures->setRatingText("Very Good");
    c().cboSpeed->setRatingText("Very Slow");
    c().txtEfforts->setText("5");
    c().cmdCalculate->click();
    // The score must really be in the lowest band before its wording is checked; a description
    // left over from the first calculation would still say red.
    ASSERT_LE(c().txtStrainIndex->text().toDouble(), 3);
    EXPECT_TRUE(accessibleDescription(c().cmdCalculate)
                    .contains(QStringLiteral("STRAIN INDEX: %1 (green, 3 or less)")
                                  .arg(c().txtStrainIndex->text())));
}

} // namespace
