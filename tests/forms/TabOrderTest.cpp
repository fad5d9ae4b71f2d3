/*
 * Presses Tab and Shift+Tab in the fixture's window and compares the names of the widgets that
 * take the focus with slices of one expected ring. walk sends each key to whichever widget has the
 * focus at that moment, so the window's own chain decides where the next key goes. The last test
 * covers widgets outside that ring, by focus policy and by a click.
 */
#include "StrainWindowFixture.h"

namespace {

const QStringList kTabSequence = {
    "txtEmployer", "txtDate",   "txtJob",       "txtAnalyst", "txtTask",   "txtObsMin",
    "txtObsSec",   "txtEffMin", "txtEffSec",    "txtEfforts", "txtHours",  "cboIntensity",
    "cboPostures", "cboSpeed",  "cmdCalculate", "Command4",   "cmdBrowse", "cmdSave"};

QStringList walk(QWidget* start, int steps, Qt::Key key) {
    start->setFocus();
    QStringList visited;
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        visited.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                   : QStringLiteral("<none>"));
    }
    return visited;
}

} // namespace

TEST_F(StrainWindowTest, TabVisitsTheInputsAndButtonsInOrderAndWrapsWhileSaveIsDisabled) {
    // Indexes 1 to 16, txtDate to cmdBrowse, leave out cmdSave at 17; the two names added make 18
    // steps, one past the wrap.
    QStringList expected = kTabSequence.mid(1, 16);
    expected << "txtEmployer"
             << "txtDate";
    EXPECT_EQ(walk(c().txtEmployer, 18, Qt::Key_Tab), expected);
}

TEST_F(StrainWindowTest, TabIncludesSaveTaskWhileItIsEnabled) {
    c().cmdSave->setEnabled(true);
    QStringList expected = kTabSequence.mid(1);
    expected << "txtEmployer";
    EXPECT_EQ(walk(c().txtEmployer, 18, Qt::Key_Tab), expected);
}

TEST_F(StrainWindowTest, ShiftTabRunsTheOtherWay) {
    // Reversed, this starts at cmdBrowse, the first stop backwards from txtEmployer.
    QStringList expected = kTabSequence.mid(0, 17);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(walk(c().txtEmployer, 17, Qt::Key_Backtab), expected);
}

TEST_F(StrainWindowTest, InfoButtonsAndGreyFieldsTakeTheFocusOnlyByClick) {
    for (const char* name :
         {"Command1", "Command2", "Command3", "txtEffPerMin", "txtStrainIndex", "txtID"}) {
        SCOPED_TRACE(name);
        QWidget* widget = find(name);
        EXPECT_EQ(widget->focusPolicy(), Qt::ClickFocus);
    }
    QTest::mouseClick(c().txtHoursMult, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), c().txtHoursMult);
}
