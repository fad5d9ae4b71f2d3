/*
 * Checks the record-moving bar on its own, without a window or database: its caption and tool tip,
 * the signal behind each arrow, and the order of the arrows from left to right.
 */
#include "forms/main/DataControl.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using vantrel::forms::DataControl;

TEST(DataControl, ShowsItsStoredCaptionAndToolTipUntilTold) {
    DataControl bar;
    EXPECT_EQ(bar.caption(), "Click on arrows to move through database");
    EXPECT_EQ(bar.toolTip(), "Move up or down through database");
    bar.setCaption("Record: 3 of 12");
    EXPECT_EQ(bar.caption(), "Record: 3 of 12");
}

TEST(DataControl, EachArrowReportsItsOwnMoveAndTakesNoFocus) {
    DataControl bar;
    bar.resize(569, 25);
    // Qt holds back a hidden widget's resize event until it is shown, so this comes before the
    // clicks and the comparison of positions.
    bar.show();
    QSignalSpy first(&bar, &DataControl::firstClicked);
    QSignalSpy previous(&bar, &DataControl::previousClicked);
    QSignalSpy next(&bar, &DataControl::nextClicked);
    QSignalSpy last(&bar, &DataControl::lastClicked);
    const std::pair<QToolButton*, QSignalSpy*> arrows[] = {{bar.firstButton(), &first},
                                                           {bar.previousButton(), &previous},
                                                           {bar.nextButton(), &next},
                                                           {bar.lastButton(), &last}};
    for (const auto& [button, spy] : arrows) {
        // An arrow that took the focus would pull it out of the field being edited.
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(button, Qt::LeftButton);
        // All four spies are checked after each click, so an arrow wired to two signals or to a
        // neighbour's fails too.
        for (const auto& [other, otherSpy] : arrows)
            EXPECT_EQ(otherSpy->size(), other == button ? 1 : 0);
        // Without this the first arrow's spy would still hold 1 when the second arrow is clicked,
        // where 0 is expected.
        spy->clear();
    }
    // Left to right: first, previous, caption, next, last.
    EXPECT_LT(bar.firstButton()->x(), bar.previousButton()->x());
    EXPECT_LT(bar.previousButton()->x(), bar.nextButton()->x());
    EXPECT_LT(bar.nextButton()->x(), bar.lastButton()->x());
}
