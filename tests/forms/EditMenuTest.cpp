/*
 * Triggers the Cut, Copy and Paste menu items and checks that they work by sending key strokes to
 * the focused widget. The keys are handled after the trigger has returned, so choose() runs the
 * event loop before it reads the field again. The fields and the clipboard start with different
 * texts, which makes a change in the wrong place visible, and the platform's log shows which keys
 * were sent.
 */
#include "StrainWindowFixture.h"

#include <QClipboard>

using Kind = vantrel::testing::RecordingPlatform::Kind;

class EditMenuTest : public StrainWindowTest {
protected:
    void SetUp() override {
        StrainWindowTest::SetUp();
        c().txtJob->setText("Assembler");
        c().txtTask->setText("Fit covers");
        c().txtEffPerMin->setText("13.5");
        QApplication::clipboard()->setText("Packer");
    }

    // Chooses the item and reports the focused field's text before and after the keys land.
    std::pair<QString, QString> choose(QAction* item, QLineEdit* focused) {
        const QString atReturn = focused->text();
        item->trigger();
        const QString during = focused->text();
        // The keys are still queued when trigger() returns; without this pass through the event
        // loop the second reading would repeat the first.
        QCoreApplication::processEvents();
        EXPECT_EQ(during, atReturn) << "the item waited for the keys to be handled";
        return {atReturn, focused->text()};
    }
};

TEST_F(EditMenuTest, CutTakesTheSelectionOfTheFocusedFieldOnly) {
    c().txtJob->setFocus();
    // Eight of the nine letters of "Assembler" are selected, so a cut leaves "r" and a delete of
    // the whole text would show.
    c().txtJob->setSelection(0, 8);
    const auto [before, after] = choose(window->menus().miCut, c().txtJob);
    EXPECT_EQ(after, "r");
    EXPECT_EQ(QApplication::clipboard()->text(), "Assemble");
    EXPECT_EQ(c().txtTask->text(), "Fit covers");
    const auto keys = platform.entriesOf(Kind::Keys);
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys[0].keys, (vantrel::platform::KeyStroke{Qt::Key_Delete, Qt::ShiftModifier}));
}

TEST_F(EditMenuTest, PasteReplacesTheSelectionOfTheFocusedFieldOnly) {
    c().txtJob->setFocus();
    c().txtJob->selectAll();
    const auto [before, after] = choose(window->menus().miPaste, c().txtJob);
    EXPECT_EQ(after, "Packer");
    EXPECT_EQ(c().txtTask->text(), "Fit covers");
    EXPECT_EQ(platform.entriesOf(Kind::Keys).value(0).keys,
              (vantrel::platform::KeyStroke{Qt::Key_Insert, Qt::ShiftModifier}));
}

TEST_F(EditMenuTest, CopyFromAGreyFieldCopiesButCutAndPasteCannotChangeIt) {
    c().txtEffPerMin->setFocus();
    c().txtEffPerMin->selectAll();
    choose(window->menus().miCopy, c().txtEffPerMin);
    EXPECT_EQ(QApplication::clipboard()->text(), "13.5");
    EXPECT_EQ(platform.entriesOf(Kind::Keys).value(0).keys,
              (vantrel::platform::KeyStroke{Qt::Key_Insert, Qt::ControlModifier}));

    c().txtEffPerMin->selectAll();
    choose(window->menus().miCut, c().txtEffPerMin);
    choose(window->menus().miPaste, c().txtEffPerMin);
    EXPECT_EQ(c().txtEffPerMin->text(), "13.5");
}

TEST_F(EditMenuTest, OnACommandButtonTheKeysDoNothing) {
    int clicks = 0;
    QObject::connect(c().Command4, &QPushButton::clicked, [&] { ++clicks; });
    c().Command4->setFocus();
    for (QAction* item : {window->menus().miCut, window->menus().miCopy, window->menus().miPaste})
        item->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), "Packer");
    EXPECT_EQ(c().txtJob->text(), "Assembler");
    // Three items give three recorded key strokes, so the unchanged clipboard and field show that
    // the button ignored them, not that nothing was sent.
    EXPECT_EQ(platform.entriesOf(Kind::Keys).size(), 3);
}
