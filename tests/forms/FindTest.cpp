/*
 * Tests the search from the modal dialog to the row it lands on. Triggering Find blocks until the
 * dialog closes, so whenFindShows() queues its script first and the dialog's own event loop runs
 * it; find() wraps this for a plain confirmed search. The confirmed text lives in the static
 * FrmFind::LastSearch, which outlasts the dialog and is cleared around each test. startOnRow()
 * empties the log and the captions, so later checks on messages, pointer shapes and moves concern
 * the search alone.
 */
#include "BoundWindowFixture.h"
#include "forms/find/FrmFind.h"
#include "forms/main/CommandPrompts.h"
#include "forms/shared/LegacyFont.h"
#include "forms/shared/Twips.h"
#include "support/TempDir.h"

#include <QTimer>

#include <functional>

using vantrel::forms::CommandPrompts;
using vantrel::forms::FrmFind;
using vantrel::platform::Icon;
using vantrel::platform::MousePointer;
using Kind = vantrel::testing::RecordingPlatform::Kind;
namespace twips = vantrel::forms::twips;

namespace {

// Runs act on the find dialog once it is shown modally. A dialog that act
// leaves open is closed, so that a failing test cannot hang in the dialog.
void whenFindShows(std::function<void(FrmFind&)> act) {
    // A timer of zero fires once an event loop runs, here the one inside the modal dialog. act is
    // captured by value because this function has returned by then.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<FrmFind*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the find dialog is not the active modal window";
            // A dialog that is open but not the active modal window would hold up the trigger for
            // good, so any visible one is rejected before giving up.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* open = qobject_cast<FrmFind*>(widget); open && open->isVisible())
                    open->reject();
            return;
        }
        act(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the find dialog is still open";
            dialog->reject();
        }
    });
}

// Replaces whatever the box holds and clicks Find.
void confirm(FrmFind& dialog, const QString& text) {
    // setText replaces the box's content whatever is selected, so the result does not depend on
    // the text offered from the last search.
    dialog.txtFind()->setText(text);
    QTest::mouseClick(dialog.cmdFind(), Qt::LeftButton);
}

class FindTest : public BoundWindowTest {
protected:
    // LastSearch is static, so a text confirmed in one test would be offered and searched again in
    // the next.
    void SetUp() override { FrmFind::LastSearch.clear(); }
    void TearDown() override { FrmFind::LastSearch.clear(); }

    // Rows in the order the cursor holds them; each matches through another column.
    static std::vector<Row> rows() {
        // Where a search stops depends on these words: "Pa" occurs in rows 2 and 3 alone, "Mask"
        // in row 3 and "Fitter" in row 1, so a case can say exactly which row must be reached.
        return {{{"employer", "Assembly"}, {"job", "Fitter"}, {"task", "Screw caps"}},
                {{"employer", "Packing"}, {"job", "Packer"}, {"task", "Fold boxes"}},
                {{"employer", "Paint"}, {"job", "Sprayer"}, {"task", "Mask parts"}},
                {{"employer", "O'Brien Ltd"}, {"task", "Weld frames"}}, // job is NULL
                {{"employer", "Sägewerk"}, {"job", "Holzfäller"}, {"task", "Stämme schälen"}}};
    }

    void startOnRow(int index) {
        start(rows());
        // index counts from zero and the caption from one: 2 means two steps from the first row
        // and "Record: 3 of 5".
        for (int i = 0; i < index; ++i)
            m().miNext->trigger();
        ASSERT_EQ(bar().caption(), QStringLiteral("Record: %1 of 5").arg(index + 1));
        // The start and the steps have left entries of their own; without clearing them the
        // one-caption check in Searching would count them too.
        platform.clear();
        captions.clear();
    }

    void find(const QString& text) {
        whenFindShows([text](FrmFind& dialog) { confirm(dialog, text); });
        m().miFind->trigger();
    }

    QList<MousePointer> pointers() const {
        QList<MousePointer> result;
        for (const auto& entry : platform.entriesOf(Kind::Pointer))
            result.append(entry.pointer);
        return result;
    }

    // The hourglass was shown for the search and the arrow is back.
    void expectHourglassShownAndTakenAway() const {
        const auto seen = pointers();
        EXPECT_TRUE(seen.contains(MousePointer::Hourglass));
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.last(), MousePointer::Default);
        EXPECT_EQ(platform.mousePointer(), MousePointer::Default);
    }

    void expectNothingToSearch() const {
        EXPECT_EQ(platform.transcript(), (QStringList{"<beep>", CommandPrompts::kNothingToSearch}));
        const auto messages = platform.entriesOf(Kind::Message);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].caption, "Vantrel");
        EXPECT_EQ(messages[0].icon, Icon::None);
        EXPECT_EQ(messages[0].buttons, vantrel::platform::Buttons::Ok);
        EXPECT_EQ(platform.mousePointer(), MousePointer::Default);
        EXPECT_TRUE(pointers().isEmpty() || pointers().last() == MousePointer::Default);
    }
};

TEST_F(FindTest, TheDialogStandsAsStoredAndOnlyItsButtonsCloseIt) {
    start(rows());
    whenFindShows([](FrmFind& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmFind");
        EXPECT_EQ(dialog.windowTitle(), "Find");
        EXPECT_TRUE(dialog.isModal());
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(dialog.windowIcon().isNull());
        EXPECT_EQ(dialog.font(), vantrel::forms::legacyFont());
        // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel and 4680 by 1125
        // comes to 312 by 75.
        EXPECT_EQ(dialog.size(), twips::toPixels(QSize(4680, 1125)));
        EXPECT_EQ(dialog.txtFind()->geometry(), twips::toPixels(240, 120, 4095, 375));
        EXPECT_EQ(dialog.cmdFind()->geometry(), twips::toPixels(480, 600, 1215, 375));
        EXPECT_EQ(dialog.cmdCancel()->geometry(), twips::toPixels(2880, 600, 1215, 375));
        EXPECT_EQ(dialog.cmdFind()->text(), "&Find");
        EXPECT_EQ(dialog.cmdCancel()->text(), "Cancel");
        EXPECT_EQ(dialog.focusWidget(), dialog.txtFind());
        EXPECT_EQ(dialog.txtFind()->nextInFocusChain(), dialog.cmdFind());
        EXPECT_EQ(dialog.cmdFind()->nextInFocusChain(), dialog.cmdCancel());
        EXPECT_EQ(dialog.txtFind()->text(), "") << "nothing confirmed yet";

        // Neither button is the default or the cancel button.
        QTest::keyClicks(dialog.txtFind(), "Paint");
        QTest::keyClick(dialog.txtFind(), Qt::Key_Return);
        QTest::keyClick(dialog.txtFind(), Qt::Key_Enter);
        QTest::keyClick(dialog.txtFind(), Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.txtFind()->text(), "Paint");
        // The text is in the box but not confirmed; LastSearch changes with the Find button, not
        // with typing.
        EXPECT_EQ(FrmFind::LastSearch, "");

        // A button that has the focus takes Enter, as any focused button does.
        dialog.cmdFind()->setFocus();
        QTest::keyClick(dialog.cmdFind(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    m().miFind->trigger();
    EXPECT_EQ(FrmFind::LastSearch, "Paint");
    EXPECT_EQ(c().txtEmployer->text(), "Paint");
    EXPECT_EQ(window->findChildren<FrmFind*>().size(), 0) << "unloaded after each use";
}

TEST_F(FindTest, CancelDoesNothingAndTheNextFindOffersTheConfirmedTextSelected) {
    startOnRow(0);
    find("Pack");
    EXPECT_EQ(c().txtEmployer->text(), "Packing");
    platform.clear();
    captions.clear();

    whenFindShows([](FrmFind& dialog) {
        EXPECT_EQ(dialog.txtFind()->text(), "Pack");
        EXPECT_EQ(dialog.txtFind()->selectedText(), "Pack") << "typing replaces it";
        // The offered "Pack" is selected, so the keys replace it; Cancel then drops "Paint", and
        // LastSearch is still "Pack".
        QTest::keyClicks(dialog.txtFind(), "Paint");
        QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
    });
    m().miFind->trigger();
    EXPECT_EQ(c().txtEmployer->text(), "Packing");
    EXPECT_TRUE(captions.isEmpty()) << "no move";
    EXPECT_TRUE(platform.entries().isEmpty()) << "no message, no beep, no hourglass";
    EXPECT_EQ(FrmFind::LastSearch, "Pack");

    whenFindShows([](FrmFind& dialog) {
        EXPECT_EQ(dialog.txtFind()->text(), "Pack") << "Cancel kept the confirmed text";
        QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
    });
    m().miFind->trigger();
}

TEST_F(FindTest, FindWithAnEmptyBoxDoesNothingAndForgetsTheLastText) {
    startOnRow(1);
    // Set directly to have a text on offer without running a search, which would move the cursor.
    FrmFind::LastSearch = "Paint";
    whenFindShows([](FrmFind& dialog) {
        QTest::keyClick(dialog.txtFind(), Qt::Key_Delete); // the whole text was selected
        EXPECT_EQ(dialog.txtFind()->text(), "");
        // An empty box still counts as confirmed: the empty text overwrites "Paint", but no search
        // follows and the row stays.
        QTest::mouseClick(dialog.cmdFind(), Qt::LeftButton);
    });
    m().miFind->trigger();
    EXPECT_EQ(FrmFind::LastSearch, "");
    EXPECT_EQ(c().txtEmployer->text(), "Packing");
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_TRUE(platform.entries().isEmpty());
}

// The close box ignores what was typed and searches the last confirmed text again.
TEST_F(FindTest, ClosingThroughTheFrameRepeatsTheLastConfirmedSearch) {
    startOnRow(0);
    whenFindShows([](FrmFind& dialog) {
        // These keys leave LastSearch empty, so closing by the frame has no text to repeat.
        QTest::keyClicks(dialog.txtFind(), "Paint");
        dialog.close();
    });
    m().miFind->trigger();
    EXPECT_EQ(c().txtEmployer->text(), "Assembly") << "nothing confirmed yet: nothing searched";
    EXPECT_TRUE(platform.entries().isEmpty());

    find("Pa"); // Packing
    // The first "Pa" stopped at "Packing", row 2. Repeating it goes on to row 3, whereas a search
    // for the "Assembly" in the box would have ended at row 1.
    whenFindShows([](FrmFind& dialog) {
        dialog.txtFind()->setText("Assembly");
        dialog.close();
    });
    m().miFind->trigger();
    EXPECT_EQ(c().txtEmployer->text(), "Paint") << "Pa searched again from Packing";
    EXPECT_EQ(FrmFind::LastSearch, "Pa");
    EXPECT_EQ(bar().caption(), "Record: 3 of 5");
}

struct SearchCase {
    const char* name;
    // Counted from zero, while barAfterwards names records from one.
    int startRow;
    const char* text;
    const char* employerAfterwards;
    const char* barAfterwards;
};

void PrintTo(const SearchCase& test, std::ostream* out) {
    *out << test.name;
}

class Searching : public FindTest, public ::testing::WithParamInterface<SearchCase> {};

// The search runs from the row after the current one to the end, then from the top, and reaches
// the current row last. From row 4, "Fitter" is not in row 5, so it goes round to row 1; from row
// 3, "Mask" comes back to row 3 itself and still counts as found.
TEST_P(Searching, LandsOnTheFirstMatchAfterTheCurrentRowGoingRoundFromTheTop) {
    const SearchCase& test = GetParam();
    startOnRow(test.startRow);
    find(QString::fromUtf8(test.text));
    EXPECT_EQ(c().txtEmployer->text(), QString::fromUtf8(test.employerAfterwards));
    EXPECT_EQ(bar().caption(), test.barAfterwards);
    EXPECT_EQ(captions, QStringList{test.barAfterwards}) << "one Reposition, for the match";
    EXPECT_TRUE(platform.transcript().isEmpty());
    EXPECT_TRUE(m().miDelete->isEnabled());
    EXPECT_FALSE(c().cmdSave->isEnabled());
    expectHourglassShownAndTakenAway();
}

// SQLite's own LIKE by default folds case for ASCII letters alone, so "STÄMME SCHÄLEN" and
// "holzfÄller" would miss their row under it. The underscore does act as in LIKE: "P_int" matches
// "Paint" with any one character for the a.
INSTANTIATE_TEST_SUITE_P(
    Cases, Searching,
    ::testing::Values(
        SearchCase{"EmployerAfterTheCurrentRow", 0, "Pa", "Packing", "Record: 2 of 5"},
        SearchCase{"NextMatchNotTheCurrentOne", 1, "Pa", "Paint", "Record: 3 of 5"},
        SearchCase{"JobTitle", 0, "Sprayer", "Paint", "Record: 3 of 5"},
        SearchCase{"JobTaskWhereTheJobIsNull", 0, "weld", "O'Brien Ltd", "Record: 4 of 5"},
        SearchCase{"OnlyBeforeTheCurrentRow", 3, "Fitter", "Assembly", "Record: 1 of 5"},
        SearchCase{"WrapsFromTheLastRow", 4, "mask", "Paint", "Record: 3 of 5"},
        SearchCase{"TheCurrentRowIsTheOnlyMatch", 2, "Mask", "Paint", "Record: 3 of 5"},
        SearchCase{"Apostrophe", 0, "O'Brien", "O'Brien Ltd", "Record: 4 of 5"},
        SearchCase{"OtherCase", 0, "PACKER", "Packing", "Record: 2 of 5"},
        SearchCase{"OtherCaseBeyondAscii", 0, "STÄMME SCHÄLEN", "Sägewerk", "Record: 5 of 5"},
        SearchCase{"LowerCaseOfAnUpperUmlaut", 0, "holzfÄller", "Sägewerk", "Record: 5 of 5"},
        SearchCase{"UnderscoreIsAnyOneCharacter", 0, "P_int", "Paint", "Record: 3 of 5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindTest, NoMatchSaysSoAndReturnsToTheRememberedRow) {
    startOnRow(2);
    find("Welding");
    EXPECT_EQ(platform.transcript(), QStringList{CommandPrompts::kNotFound});
    const auto message = platform.entriesOf(Kind::Message).at(0);
    EXPECT_EQ(message.text, "No Record Found.");
    EXPECT_EQ(message.caption, "Not Found");
    EXPECT_EQ(message.icon, Icon::Exclamation);
    EXPECT_EQ(message.buttons, vantrel::platform::Buttons::Ok);
    EXPECT_EQ(message.owner, window.get());
    EXPECT_EQ(c().txtEmployer->text(), "Paint");
    // The cursor left row 3 for the search, so coming back is a move of its own and gives one
    // caption though the row is the same.
    EXPECT_EQ(captions, QStringList{"Record: 3 of 5"}) << "the return is a Reposition";
    EXPECT_EQ(FrmFind::LastSearch, "Welding");
    expectHourglassShownAndTakenAway();
    // The hourglass comes before the search and the arrow after the message.
    const auto kinds = platform.kinds();
    const auto messageAt = kinds.indexOf(Kind::Message);
    // The order in the log is hourglass, message, arrow: pointer entries must stand on both sides
    // of the message.
    EXPECT_EQ(pointers().first(), MousePointer::Hourglass);
    EXPECT_LT(kinds.indexOf(Kind::Pointer), messageAt);
    EXPECT_GT(kinds.lastIndexOf(Kind::Pointer), messageAt);
}

// A quoted literal built by pasting the text would match every row here.
TEST_F(FindTest, QuotesInTheTextAreOnlySearchedFor) {
    startOnRow(0);
    find("x' OR 'a'='a");
    EXPECT_EQ(platform.transcript(), QStringList{CommandPrompts::kNotFound});
    EXPECT_EQ(c().txtEmployer->text(), "Assembly");
}

TEST_F(FindTest, OnAnEmptyTableItBeepsAndSaysThereIsNothingToSearch) {
    start({});
    platform.clear();
    find("Paint");
    expectNothingToSearch();
    EXPECT_EQ(bar().caption(), "Record: 0 of 0");
    EXPECT_EQ(FrmFind::LastSearch, "Paint");
}

TEST_F(FindTest, AtEndOfFileItBeepsAndSaysThereIsNothingToSearch) {
    startOnRow(4);
    m().miNext->trigger(); // from the last row onto EOF
    platform.clear();
    captions.clear();
    find("Paint");
    expectNothingToSearch();
    EXPECT_EQ(bar().caption(), "Record: 0 of 5") << "the cursor stays at EOF";
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_FALSE(m().miDelete->isEnabled());
}

// Right after a delete the cursor stands on the deleted row's place, without a current row.
TEST_F(FindTest, AfterADeleteItBeepsAndSaysThereIsNothingToSearch) {
    startOnRow(1);
    platform.answerNext(vantrel::platform::Answer::Yes);
    m().miDelete->trigger();
    // Removes the delete question, since expectNothingToSearch() wants the beep and one message as
    // the whole transcript.
    platform.clear();
    find("Paint");
    expectNothingToSearch();
    EXPECT_EQ(c().txtEmployer->text(), "Packing") << "still on show";
}

TEST_F(FindTest, WithoutADatabaseItSaysThereIsNothingToSearch) {
    vantrel::testing::TempDir empty;
    startOn(empty.folder());
    platform.clear();
    find("Paint");
    expectNothingToSearch();
}

// Another program deletes the row on show; nothing matches, and the way back is gone.
TEST_F(FindTest, AFailureOfTheSearchEndsInTheErrorMessage) {
    startOnRow(2);
    AppDirWithDatabase::Connection other(appDir->databaseFile());
    // The window still shows "Paint" and remembers it as the row to return to, but that row is
    // gone from the file.
    ASSERT_EQ(other.tryExecute("DELETE FROM Strain WHERE employer = 'Paint'"), 0);
    find("Welding");
    // The failed search reports first, then the failed return adds the beep and the second
    // message. Two messages rule out expectNothingToSearch(), which allows one.
    EXPECT_EQ(platform.transcript(),
              (QStringList{CommandPrompts::kNotFound, "<beep>", CommandPrompts::kNothingToSearch}));
    EXPECT_EQ(platform.mousePointer(), MousePointer::Default);
    EXPECT_EQ(pointers().last(), MousePointer::Default);
}

TEST_F(FindTest, EditsOfTheRowOnShowAreStoredBeforeTheSearchLeavesIt) {
    startOnRow(0);
    c().txtJob->selectAll();
    type(c().txtJob, "Riveter");
    find("Paint");
    // "Paint" is found two rows on, yet the edit lands in row 1: it is written before the cursor
    // leaves.
    EXPECT_EQ(appDir->column("job")[0], "Riveter");
    EXPECT_EQ(c().txtEmployer->text(), "Paint");
    EXPECT_TRUE(platform.transcript().isEmpty());

    // Edited into a match: the search sees the stored text, not the old one.
    c().txtTask->selectAll();
    type(c().txtTask, "Sand doors");
    // Row 3 is both start and only match, so the search has to go round to it. It finds "Sand
    // doors" because the edit reached the file before the comparison; the stored task was "Mask
    // parts".
    find("Sand doors");
    EXPECT_EQ(appDir->column("task")[2], "Sand doors");
    EXPECT_EQ(c().txtEmployer->text(), "Paint") << "the only match is the row itself";
    EXPECT_EQ(platform.transcript(), QStringList{});
}

TEST_F(FindTest, ARefusedWriteBackIsReportedOnceAndNothingMoves) {
    startOnRow(0);
    c().txtJob->selectAll();
    type(c().txtJob, "Riveter");
    AppDirWithDatabase::Connection other(appDir->databaseFile());
    ASSERT_EQ(other.tryExecute("BEGIN EXCLUSIVE"), 0);
    platform.answerNext(vantrel::platform::Answer::No); // keep the edit
    find("Paint");
    const auto messages = platform.entriesOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("The changes to this analysis could not be saved."))
        << messages[0].text.toStdString();
    // The failed write has been reported by its own question; the search stops there and adds
    // neither a beep nor a second message.
    EXPECT_TRUE(platform.entriesOf(Kind::Beep).isEmpty());
    EXPECT_EQ(c().txtEmployer->text(), "Assembly");
    EXPECT_EQ(c().txtJob->text(), "Riveter") << "the edit is still on screen";
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_EQ(platform.mousePointer(), MousePointer::Default);
    // The lock has to go before the next try, which gets no queued answer and stores the edit kept
    // on the screen.
    ASSERT_EQ(other.tryExecute("ROLLBACK"), 0);

    platform.clear();
    find("Paint");
    EXPECT_EQ(appDir->column("job")[0], "Riveter");
    EXPECT_EQ(c().txtEmployer->text(), "Paint");
}

// Find leaves a new row the way every move does: stored when typed into, dropped when not.
TEST_F(FindTest, ANewRowIsStoredOrDroppedBeforeTheSearch) {
    startOnRow(1);
    c().Command4->click();
    type(c().txtEmployer, "Welding shop");
    // The typed row is stored as the sixth before the search starts, so "Welding" can match it;
    // "Weld frames" in row 4 does not contain the word.
    find("Welding");
    EXPECT_EQ(appDir->rowCount(), 6);
    EXPECT_EQ(appDir->column("employer")[5], "Welding shop");
    EXPECT_EQ(c().txtEmployer->text(), "Welding shop") << "found as the last row";
    EXPECT_EQ(bar().caption(), "Record: 6 of 6");
    EXPECT_FALSE(c().cmdSave->isEnabled());
    EXPECT_TRUE(platform.transcript().isEmpty());

    c().Command4->click();
    // New Task began on row 6, so that is the row remembered: the blank row is dropped, nothing
    // matches, and the cursor returns there.
    find("Nothing like it");
    EXPECT_EQ(appDir->rowCount(), 6) << "the untouched blank row was dropped";
    EXPECT_EQ(platform.transcript(), QStringList{CommandPrompts::kNotFound});
    EXPECT_EQ(c().txtEmployer->text(), "Welding shop") << "back on the row before New Task";
    EXPECT_FALSE(c().cmdSave->isEnabled());
}

} // namespace
