/*
 * Holds the three rating boxes of the main window to their fixed levels. The first two tests run
 * over kLists, which pairs each box's object name with its expected items; the others take a
 * single box, since they test how keys are passed on. A box looks editable and lets Delete
 * through, yet refuses typed characters and Backspace. Enter belongs to the list while it is open
 * and reaches the Calculate button only once it is closed.
 */
#include "StrainWindowFixture.h"

#include <QAbstractItemView>

namespace {

const std::pair<const char*, QStringList> kLists[] = {
    {"cboIntensity", {"Light", "Somewhat Hard", "Hard", "Very Hard", "Near Maximal"}},
    {"cboPostures", {"Very Good", "Good", "Fair", "Bad", "Very Bad"}},
    {"cboSpeed", {"Very Slow", "Slow", "Fair", "Fast", "Very Fast"}},
};

QStringList itemsOf(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

} // namespace

TEST_F(StrainWindowTest, RatingListsHoldTheFiveLevelsInOrderAndChooseNone) {
    for (const auto& [name, levels] : kLists) {
        SCOPED_TRACE(name);
        auto* box = find<vantrel::forms::RatingComboBox>(name);
        EXPECT_TRUE(box->isEditable());
        EXPECT_EQ(itemsOf(box), levels);
        EXPECT_TRUE(box->currentText().isEmpty());
    }
}

TEST_F(StrainWindowTest, RatingBoxesRefuseEveryTypedCharacter) {
    for (const auto& [name, levels] : kLists) {
        SCOPED_TRACE(name);
        auto* box = find<vantrel::forms::RatingComboBox>(name);
        box->setCurrentIndex(2);
        box->setFocus();
        // Places the cursor inside the text, because at position 0 Backspace would have nothing to
        // remove and would prove nothing.
        box->lineEdit()->setCursorPosition(2);
        QTest::keyClicks(box, "ab Z9.,-");
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_A, Qt::ShiftModifier);
        EXPECT_EQ(box->currentText(), levels[2]);
        // Typed text must not slip in through the line edit either.
        QTest::keyClicks(box->lineEdit(), "xy");
        EXPECT_EQ(box->currentText(), levels[2]);
    }
}

TEST_F(StrainWindowTest, RatingBoxesStillTakeArrowKeysAndDelete) {
    auto* box = c().cboPostures;
    box->setCurrentIndex(1);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->currentText(), "Fair");
    // From "Fair" at index 2, two steps up lead to index 0, "Very Good".
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->currentText(), "Very Good");

    box->lineEdit()->setCursorPosition(0);
    // Right moves the cursor from 0 to 1, so Delete takes out the "e" and "Very Good" becomes "Vry
    // Good".
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->currentText(), "Vry Good");
}

TEST_F(StrainWindowTest, AnOpenRatingListTakesEnterForItself) {
    int calculations = 0;
    QObject::connect(c().cmdCalculate, &QPushButton::clicked, [&] { ++calculations; });
    c().cboSpeed->setFocus();
    c().cboSpeed->showPopup();
    QAbstractItemView* list = c().cboSpeed->view();
    ASSERT_TRUE(list->isVisible());
    // Rows count from 0, so row 3 is the fourth level, "Fast".
    list->setCurrentIndex(list->model()->index(3, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(c().cboSpeed->currentText(), "Fast");
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(calculations, 0);

    // Closed again, the box passes Enter on to Calculate.
    QTest::keyClick(c().cboSpeed, Qt::Key_Return);
    EXPECT_EQ(calculations, 1);
}
