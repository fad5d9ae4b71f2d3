/*
 * Holds the main window's menus to a written table and then follows some items to their effect.
 * The table fixes the order, captions, object names and shortcuts, so a change to a menu has to be
 * made there as well. The other tests trigger the help item and read what the recording platform
 * noted, or press shortcut keys in several controls and count how often the matching action fires.
 */
#include "StrainWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

namespace {

// A row may leave out the shortcut; the item is then expected to have none, since an empty key
// sequence is written as an empty string.
struct MenuRow {
    const char* name;
    const char* caption;      // "-" for a separator
    const char* shortcut{""}; // as QKeySequence writes it
};

struct ExpectedMenu {
    const char* name;
    const char* title;
    std::vector<MenuRow> items;
};

// Captions keep their "&" because the action's raw text is compared. No access letter occurs twice
// within a menu; a repeated one would make the key move between the items instead of choosing one.
const ExpectedMenu kMenus[] = {
    {"mnuFile",
     "&File",
     {{"miFind", "Fi&nd", "Ctrl+F"},
      {"miDelete", "&Delete"},
      {"miFileLine1", "-"},
      {"miPrint", "&Print", "Ctrl+P"},
      {"miSavePdf", "Sa&ve Report as PDF..."},
      {"miExport", "&Export Analyses..."},
      {"miFileLine2", "-"},
      {"miExit", "E&xit", "Ctrl+Q"},
      {"miFileLine3", "-"},
      {"miOpenDatabase", "&Open Database...", "Ctrl+O"},
      {"miNewDatabase", "Ne&w Database..."},
      {"miRecentLine", "-"}}},
    {"mnuEdit", "&Edit", {{"miCut", "Cu&t"}, {"miCopy", "&Copy"}, {"miPaste", "&Paste"}}},
    {"mnuJobs",
     "&Jobs",
     {{"miNext", "Ne&xt"},
      {"miPrevious", "&Previous"},
      {"miJobsLine", "-"},
      {"miRevisedJobs", "Revised Strain &Index..."},
      {"miRateRevised", "&Rate with the Revised Index..."},
      {"miTimeFromVideo", "Time from &Video..."}}},
    {"mnuHelp",
     "&Help",
     {{"miContents", "Contents", "F1"}, {"miHelpLine", "-"}, {"miAbout", "About"}}},
};

} // namespace

TEST_F(StrainWindowTest, MenuBarHoldsTheFourMenusWithTheirItemsInOrder) {
    const QList<QAction*> titles = window->menuBar()->actions();
    // Fatal on a mismatch, because the loop indexes the titles by the table's positions.
    ASSERT_EQ(titles.size(), std::size(kMenus));
    for (size_t m = 0; m < std::size(kMenus); ++m) {
        const ExpectedMenu& expected = kMenus[m];
        SCOPED_TRACE(expected.name);
        QMenu* menu = titles[qsizetype(m)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), expected.name);
        EXPECT_EQ(menu->title(), expected.title);
        const QList<QAction*> items = menu->actions();
        // actions() lists hidden items too, so the File menu must hold exactly its 12 rows, with
        // no entry yet below miRecentLine.
        ASSERT_EQ(items.size(), qsizetype(expected.items.size()));
        for (size_t i = 0; i < expected.items.size(); ++i) {
            const MenuRow& row = expected.items[i];
            SCOPED_TRACE(row.name);
            QAction* action = items[qsizetype(i)];
            EXPECT_EQ(action->objectName(), row.name);
            // The string_view makes this compare characters; two plain char pointers would be
            // compared by address.
            if (std::string_view(row.caption) == "-") {
                EXPECT_TRUE(action->isSeparator());
            } else {
                EXPECT_FALSE(action->isSeparator());
                EXPECT_EQ(action->text(), row.caption);
            }
            // The line above the databases opened last shows only with them.
            if (action == window->menus().miRecentLine)
                EXPECT_FALSE(action->isVisible()) << "no other database opened yet";
            else
                EXPECT_TRUE(action->isEnabled());
            // toString() writes the portable form by default, so "Ctrl+F" is expected on every
            // platform and in every language.
            EXPECT_EQ(action->shortcut().toString(), row.shortcut);
        }
    }
}

TEST_F(StrainWindowTest, HelpContentsOpensTheHelpFileOfTheApplicationDirectory) {
    // No event loop turn follows, so the help request must reach the platform before trigger()
    // returns.
    window->menus().miContents->trigger();
    const auto help = platform.entriesOf(vantrel::testing::RecordingPlatform::Kind::Help);
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help[0].text, appDir.path() + "/StrainHelp.hlp");
    EXPECT_EQ(help[0].owner, window.get());
    EXPECT_EQ(platform.entries().size(), 1) << "nothing else is shown or sounded";
}

// The keys reach their commands from any control of the window, the rating
// boxes (which take no typed character) included, and type nothing.
TEST_F(StrainWindowTest, ShortcutKeysChooseTheirMenuItemsFromTheFields) {
    const vantrel::forms::StrainMenus& m = window->menus();
    // These are the five items that have a shortcut in kMenus; a shortcut added there is pressed
    // here only if it gets a row too.
    const struct {
        QAction* item;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{m.miOpenDatabase, Qt::Key_O, Qt::ControlModifier},
                {m.miFind, Qt::Key_F, Qt::ControlModifier},
                {m.miPrint, Qt::Key_P, Qt::ControlModifier},
                {m.miExit, Qt::Key_Q, Qt::ControlModifier},
                {m.miContents, Qt::Key_F1, Qt::NoModifier}};
    // The list's type is spelled out because the controls are pointers to different widget
    // classes, from which no common type would be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{c().txtEmployer, c().txtObsMin,
                                                            c().cboIntensity, c().cmdCalculate}) {
        SCOPED_TRACE(control->objectName().toStdString());
        for (const auto& k : keys) {
            SCOPED_TRACE(k.item->objectName().toStdString());
            // Only the choice is looked at here: the commands have tests of their own.
            QObject::disconnect(k.item, &QAction::triggered, nullptr, nullptr);
            // Made after the disconnect, which removes every receiver of triggered and would cut
            // off the spy as well. A new spy for each key also starts the count at zero.
            QSignalSpy chosen(k.item, &QAction::triggered);
            control->setFocus();
            QTest::keyClick(control, k.key, k.modifiers);
            // A key sequence shared by two enabled actions is ambiguous to Qt and triggers
            // neither, so a clash shows up here as a count of 0.
            EXPECT_EQ(chosen.count(), 1);
        }
    }
    // Looked at once, after all 20 key presses, since a letter typed in any round would still be
    // in the field.
    EXPECT_EQ(c().txtEmployer->text(), QString()) << "no key typed a letter";
    EXPECT_EQ(c().txtObsMin->text(), QString());
}
