#include "StrainWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

struct MenuRow {
    const char* name;
    const char* caption; // "-" for a separator
};

struct ExpectedMenu {
    const char* name;
    const char* title;
    std::vector<MenuRow> items;
};

const ExpectedMenu kMenus[] = {
    {"mnuFile",
     "&File",
     {{"miFind", "Fi&nd"},
      {"miDelete", "&Delete"},
      {"miFileLine1", "-"},
      {"miPrint", "&Print"},
      {"miSavePdf", "Sa&ve Report as PDF..."},
      {"miExport", "&Export Analyses..."},
      {"miFileLine2", "-"},
      {"miExit", "E&xit"}}},
    {"mnuEdit", "&Edit", {{"miCut", "Cu&t"}, {"miCopy", "&Copy"}, {"miPaste", "&Paste"}}},
    {"mnuJobs",
     "&Jobs",
     {{"miNext", "Ne&xt"},
      {"miPrevious", "&Previous"},
      {"miJobsLine", "-"},
      {"miRevisedJobs", "Revised Strain &Index..."},
      {"miRateRevised", "&Rate with the Revised Index..."}}},
    {"mnuHelp", "&Help", {{"miContents", "Contents"}, {"miHelpLine", "-"}, {"miAbout", "About"}}},
};

} // namespace

TEST_F(StrainWindowTest, MenuBarHoldsTheFourMenusWithTheirItemsInOrder) {
    const QList<QAction*> titles = window->menuBar()->actions();
    ASSERT_EQ(titles.size(), std::size(kMenus));
    for (size_t m = 0; m < std::size(kMenus); ++m) {
        const ExpectedMenu& expected = kMenus[m];
        SCOPED_TRACE(expected.name);
        QMenu* menu = titles[qsizetype(m)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), expected.name);
        EXPECT_EQ(menu->title(), expected.title);
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), qsizetype(expected.items.size()));
        for (size_t i = 0; i < expected.items.size(); ++i) {
            const MenuRow& row = expected.items[i];
            SCOPED_TRACE(row.name);
            QAction* action = items[qsizetype(i)];
            EXPECT_EQ(action->objectName(), row.name);
            if (std::string_view(row.caption) == "-") {
                EXPECT_TRUE(action->isSeparator());
            } else {
                EXPECT_FALSE(action->isSeparator());
                EXPECT_EQ(action->text(), row.caption);
            }
            EXPECT_TRUE(action->isEnabled());
            EXPECT_TRUE(action->shortcut().isEmpty()) << "menus have no shortcut keys";
        }
    }
}

TEST_F(StrainWindowTest, HelpContentsOpensTheHelpFileOfTheApplicationDirectory) {
    window->menus().miContents->trigger();
    const auto help = platform.entriesOf(vantrel::testing::RecordingPlatform::Kind::Help);
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help[0].text, appDir.path() + "/StrainHelp.hlp");
    EXPECT_EQ(help[0].owner, window.get());
    EXPECT_EQ(platform.entries().size(), 1) << "nothing else is shown or sounded";
}
