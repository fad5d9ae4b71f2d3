#include "StrainWindowFixture.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>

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
        QCoreApplication::processEvents();
        EXPECT_EQ(during, atReturn) << "the item waited for the keys to be handled";
        return {atReturn, focused->text()};
    }
};

TEST_F(EditMenuTest, CutTakesTheSelectionOfTheFocusedFieldOnly) {
    c().txtJob->setFocus();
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
    EXPECT_EQ(platform.entriesOf(Kind::Keys).size(), 3);
}

// The Edit menu chosen from the keyboard (Alt+E, then the item's letter) or
// with the mouse acts alike on the field and the selection it had when the
// menu opened.
enum class Way { Keyboard, Mouse };

struct ChoiceCase {
    const char* name;
    Way way;
    char letter; // the item's access key
    QString clipboardAfter;
    QString fieldAfter;
};

class EditMenuChoiceTest : public EditMenuTest, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    QAction* itemOf(char letter) const {
        switch (letter) {
        case 't':
            return window->menus().miCut;
        case 'c':
            return window->menus().miCopy;
        default:
            return window->menus().miPaste;
        }
    }

    void choose(Way way, char letter) {
        QMenu* edit = window->menus().mnuEdit;
        if (way == Way::Keyboard) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }, 2000));
            QTest::keyClick(edit, Qt::Key(Qt::Key_A + (letter - 'a')));
        } else {
            QMenuBar* bar = window->menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(edit->menuAction()).center());
            ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }, 2000));
            QTest::mouseClick(edit, Qt::LeftButton, {},
                              edit->actionGeometry(itemOf(letter)).center());
        }
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }
};

TEST_P(EditMenuChoiceTest, ActsOnTheSelectionTheFieldHadWhenTheMenuOpened) {
    const ChoiceCase& p = GetParam();
    c().txtAnalyst->setText("J. Smith");
    c().txtAnalyst->setFocus();
    c().txtAnalyst->setSelection(3, 5); // "Smith"
    QApplication::clipboard()->setText("Jones");

    choose(p.way, p.letter);

    EXPECT_FALSE(window->menus().mnuEdit->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), c().txtAnalyst);
    EXPECT_EQ(QApplication::clipboard()->text(), p.clipboardAfter);
    EXPECT_EQ(c().txtAnalyst->text(), p.fieldAfter);
    EXPECT_EQ(c().txtJob->text(), "Assembler") << "no other field is touched";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EditMenuChoiceTest,
    ::testing::Values(ChoiceCase{"keyboard_cut", Way::Keyboard, 't', "Smith", "J. "},
                      ChoiceCase{"keyboard_copy", Way::Keyboard, 'c', "Smith", "J. Smith"},
                      ChoiceCase{"keyboard_paste", Way::Keyboard, 'p', "Jones", "J. Jones"},
                      ChoiceCase{"mouse_cut", Way::Mouse, 't', "Smith", "J. "},
                      ChoiceCase{"mouse_copy", Way::Mouse, 'c', "Smith", "J. Smith"},
                      ChoiceCase{"mouse_paste", Way::Mouse, 'p', "Jones", "J. Jones"}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaving the menu with Escape gives the field back its selection too.
TEST_F(EditMenuTest, EscapeFromTheMenuLeavesTheSelectionAsItWas) {
    c().txtDate->setText("XYZ");
    c().txtDate->setFocus();
    c().txtDate->selectAll();
    QTest::keyClick(c().txtDate, Qt::Key_E, Qt::AltModifier);
    QMenu* edit = window->menus().mnuEdit;
    ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }, 2000));
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), c().txtDate);
    EXPECT_EQ(c().txtDate->selectedText(), "XYZ");
}
