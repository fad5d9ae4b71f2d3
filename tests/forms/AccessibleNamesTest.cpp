// What a screen reader says for each control of the main window: the name
// comes from the caption beside the control, through Qt's accessibility
// interface (the one the AT-SPI bridge reads).

#include "StrainWindowFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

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

TEST_F(AccessibleNamesTest, NoFieldListOrButtonIsNameless) {
    QList<QWidget*> controls;
    for (QLineEdit* field : window->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(field->parentWidget())) // a list's own edit field
            controls += field;
    for (QComboBox* list : window->findChildren<QComboBox*>())
        controls += list;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        controls += button;
    ASSERT_GT(controls.size(), 30);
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
    ASSERT_NE(bar, nullptr);
    QStringList texts;
    for (int i = 0; i < bar->childCount(); ++i)
        texts += bar->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(texts.contains(c().Data1->caption())) << texts.join(" | ").toStdString();
}

} // namespace
