/*
 * Tests the Print command of the main window from the menu action to the printer calls it causes.
 * A test starts the window on given rows, scripts the number of copies, triggers the action and
 * reads the recording printer's log, which itemsOf() folds into items to compare with the page
 * pageOf() expects. Around this stand the cases where printing stops early, and those showing that
 * edits are printed but not stored. The last test swaps the recording printer for a QtPrinter and
 * reads the PDF.
 */
#include "forms/BoundWindowFixture.h"
#include "forms/shared/ReportFileName.h"
#include "support/PdfProbe.h"
#include "support/TempDir.h"

#include "forms/main/DataControl.h"
#include "platform/QtPrinter.h"

#include <QPrinter>

#include <optional>

using vantrel::testing::RecordingPrinter;
using Call = RecordingPrinter::Call;
using Kind = vantrel::testing::RecordingPlatform::Kind;

namespace {

// One item of the page: a line of text, or a run of empty lines (empties > 0).
struct Item {
    QString text;
    // Size and weight in effect when the item was printed, so a wrong font shows up as a wrong
    // item.
    double size;
    bool bold;
    // In page coordinates, 8.5 wide; for a run of empty lines it is 0 on both sides of a
    // comparison, so x is not checked there.
    double x;
    // 0 marks a line of text, which leaves an item with an empty text distinct from an empty line.
    int empties = 0;

    // Compares all the fields, so two pages are equal only if text, font, position and spacing
    // agree item by item.
    friend bool operator==(const Item&, const Item&) = default;
    friend void PrintTo(const Item& item, std::ostream* out) {
        *out << (item.empties
                     ? std::to_string(item.empties) + " empty"
                     : "\"" + item.text.toStdString() + "\" at x " + std::to_string(item.x))
             << ", " << item.size << " pt" << (item.bold ? " bold" : "");
    }
};

// Used for the expected page and by itemsOf() alike, so runs from both compare equal.
Item empty(int count, double size, bool bold) {
    return {QString(), size, bold, 0, count};
}

// The analysed task every report test prints, all twelve printed fields filled.
const AppDirWithDatabase::Row kAnalysis = {{"employer", "Assembly"},
                                           {"job", "Fitter"},
                                           {"task", "Screw caps"},
                                           {"analyst", "R. Kim"},
                                           {"date", "2024-03-05"},
                                           {"hoursPerDay", "8"},
                                           {"percentduration", "25"},
                                           {"effortsPerMinute", "12"},
                                           {"intensity", "Hard"},
                                           {"posture", "Fair"},
                                           {"speed", "Fast"},
                                           {"strainindex", "13.5"},
                                           {"ObsMin", "2"}};

// The expected page for a row: 16 lines of text and 15 runs of empty lines, 31 items. Tests
// address items by position, such as 4 for the department, 6 for the job, 8 for the task and 28
// for the score, so inserting an item shifts those numbers.
std::vector<Item> pageOf(const AppDirWithDatabase::Row& row) {
    // A column the row lacks yields an empty text, so its label is still expected, with the blanks
    // after it.
    auto value = [&row](const std::string& column) {
        const auto found = row.find(column);
        return found == row.end() ? QString() : QString::fromStdString(found->second);
    };
    // The font of an empty run is the one still in effect from the line before it, as an empty
    // line takes its height from the font. The run after "TASK VARIABLES:" is therefore bold, and
    // the four before the closing rule are 14 points.
    return {
        empty(4, 20, true),
        {"VANTREL", 20, true, 3.0},
        {"Using the Strain Index Equation", 10, false, 3.2},
        empty(3, 10, false),
        {"DEPARTMENT:  " + value("employer"), 10, false, 1.5},
        empty(1, 10, false),
        {"JOB:  " + value("job"), 10, false, 1.5},
        empty(1, 10, false),
        {"TASK:  " + value("task"), 10, false, 1.5},
        empty(1, 10, false),
        {"ANALYST:  " + value("analyst"), 10, false, 1.5},
        empty(1, 10, false),
        {"DATE OF ANALYSIS:  " + value("date"), 10, false, 1.5},
        empty(2, 10, false),
        {"TASK VARIABLES:", 10, true, 1.0},
        empty(1, 10, true),
        {"HOURS PER DAY:  " + value("hoursPerDay"), 10, false, 1.5},
        empty(1, 10, false),
        {"PERCENT DURATION OF EFFORTS:  " + value("percentduration"), 10, false, 1.5},
        empty(1, 10, false),
        {"EFFORTS PER MINUTE:  " + value("effortsPerMinute"), 10, false, 1.5},
        empty(1, 10, false),
        {"INTENSITY OF EFFORTS:  " + value("intensity"), 10, false, 1.5},
        empty(1, 10, false),
        {"HAND/WRIST POSTURE:  " + value("posture"), 10, false, 1.5},
        empty(1, 10, false),
        {"SPEED:  " + value("speed"), 10, false, 1.5},
        empty(2, 10, false),
        {"STRAIN INDEX SCORE:   " + value("strainindex"), 14, true, 1.0},
        empty(4, 14, true),
        {"_____________________________________", 10, false, 3.5},
    };
}

// The outputs of one document as items, runs of empty lines folded together.
std::vector<Item> itemsOf(const QList<RecordingPrinter::Entry>& entries, int document) {
    std::vector<Item> items;
    for (const RecordingPrinter::Entry& entry : entries) {
        // Entries carry the number of their document, counted from 0, which separates the copies
        // in one log. Calls that print nothing, such as font changes, are passed over below.
        if (entry.document != document)
            continue;
        if (entry.call == Call::Line) {
            items.push_back({entry.text, entry.fontSize, entry.bold, entry.x});
        } else if (entry.call == Call::EmptyLine) {
            const Item run = empty(1, entry.fontSize, entry.bold);
            // Only neighbouring empty lines in the same font are folded. A change of size or
            // weight between two of them starts a new run, so a font change at the wrong place is
            // not hidden.
            if (!items.empty() && items.back().empties > 0 && items.back().size == run.size &&
                items.back().bold == run.bold)
                ++items.back().empties;
            else
                items.push_back(run);
        }
    }
    return items;
}

// Adds printing to the window fixture, which supplies the started window, its menu and controls,
// the database and the recording platform.
class ReportTest : public BoundWindowTest {
public:
    // Clears the record first, so every call is judged by its own log, with documents and printers
    // counted from zero. An empty optional stands for a cancelled dialog. The copies must be
    // scripted before the trigger, because the dialog asks for them during it.
    void print(std::optional<int> copies) {
        platform.clear();
        platform.printCopiesNext(copies);
        m().miPrint->trigger();
    }
    // Returned by reference because a test also sets failAtCall through it.
    RecordingPrinter::Log& log() { return platform.printerLog(); }
};

// The page is compared as items first; the raw log then shows what folding leaves out, namely the
// order of calls, redundant font changes and the release of the printer.
TEST_F(ReportTest, OneCopyIsThePageItemByItemThenTheEndOfTheDocument) {
    start({kAnalysis});
    print(1);

    EXPECT_EQ(itemsOf(log().entries, 0), pageOf(kAnalysis));
    int lines = 0, emptyLines = 0;
    for (const auto& entry : log().entries) {
        // Each comparison adds 1 or 0. The empty lines are counted singly here: the 15 runs of the
        // page add up to 25.
        lines += entry.call == Call::Line;
        emptyLines += entry.call == Call::EmptyLine;
    }
    EXPECT_EQ(lines, 16) << "12 field lines and 4 fixed ones";
    EXPECT_EQ(emptyLines, 25);

    // The coordinates come first and hold for every output; the end comes last.
    ASSERT_FALSE(log().entries.isEmpty());
    EXPECT_EQ(log().entries.first().call, Call::PageCoordinates);
    EXPECT_EQ(log().entries.last().call, Call::EndDocument);
    for (const auto& entry : log().entries)
        EXPECT_EQ(entry.coordinates, QRectF(0, 0, 8.5, 11));

    // The font changes exactly where the page changes it, and nowhere else.
    QStringList changes;
    // Collects the calls themselves, not the resulting fonts, so setting a size or weight that is
    // already in effect would appear as an extra entry and fail.
    for (const auto& entry : log().entries) {
        if (entry.call == Call::FontSize)
            changes << QString::number(entry.fontSize);
        else if (entry.call == Call::Bold)
            changes << (entry.bold ? "bold" : "regular");
    }
    EXPECT_EQ(changes, QStringList({"20", "bold", "10", "regular", "bold", "regular", "14", "bold",
                                    "10", "regular"}));

    EXPECT_EQ(log().printersOpened, 1);
    EXPECT_EQ(log().printersReleased, 1);
    EXPECT_TRUE(platform.transcript().isEmpty()) << "nothing is shown";
    const auto dialogs = platform.entriesOf(Kind::PrintDialog);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].owner, window.get());
}

// The dialog's copies: each a whole document of its own, the same page in each.
TEST_F(ReportTest, PrintToFileOffersTheAnalysisNameInTheDocumentsFolder) {
    start({kAnalysis});
    // A cancelled dialog is enough: the proposed path is handed over when the dialog opens and is
    // recorded with it.
    print(std::nullopt);
    const auto dialogs = platform.entriesOf(Kind::PrintDialog);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].text,
              vantrel::forms::proposedReportPath(c().txtEmployer->text(), c().txtJob->text(),
                                                 c().txtTask->text(), "pdf"));
    EXPECT_TRUE(dialogs[0].text.endsWith(vantrel::forms::reportFileBaseName(c().txtEmployer->text(),
                                                                            c().txtJob->text(),
                                                                            c().txtTask->text()) +
                                         ".pdf"));

    // What the fields show names the file, before it is stored.
    c().txtTask->setText("Fold lids");
    // print() has cleared the earlier dialog, so entry 0 is the new one.
    print(std::nullopt);
    EXPECT_TRUE(platform.entriesOf(Kind::PrintDialog).value(0).text.endsWith(" - Fold lids.pdf"));
}

// A cancelled dialog opens no printer. A count of 0 or -2 does open one but prints no document,
// and neither is reported as an error.
TEST_F(ReportTest, EveryCopyIsADocumentOfItsOwn) {
    start({kAnalysis});
    const struct {
        std::optional<int> copies;
        int documents;
        bool printerOpened;
    } cases[] = {{std::nullopt, 0, false}, {0, 0, true}, {-2, 0, true}, {1, 1, true}, {3, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies ? std::to_string(*c.copies) + " copies" : "cancelled");
        print(c.copies);
        EXPECT_EQ(log().documentsEnded(), c.documents);
        EXPECT_EQ(log().printersOpened, c.printerOpened ? 1 : 0);
        // Every copy must match the full page, so a font or position left over from the copy
        // before would show here.
        for (int document = 0; document < c.documents; ++document)
            EXPECT_EQ(itemsOf(log().entries, document), pageOf(kAnalysis)) << document;
        int coordinates = 0;
        for (const auto& entry : log().entries)
            coordinates += entry.call == Call::PageCoordinates;
        EXPECT_EQ(coordinates, c.documents) << "set afresh for every copy";
        EXPECT_TRUE(platform.transcript().isEmpty());
        // Printing leaves the cursor on its record.
        EXPECT_EQ(bar().caption(), "Record: 1 of 1");
    }
}

// Only two columns are filled, the others stay null. The page keeps all its 31 items, so empty
// fields do not move the lines below them.
TEST_F(ReportTest, ANullFieldPrintsItsLabelWithTheBlanks) {
    const AppDirWithDatabase::Row sparse = {{"employer", "Paint"}, {"hoursPerDay", "4"}};
    start({sparse});
    print(1);
    const std::vector<Item> items = itemsOf(log().entries, 0);
    EXPECT_EQ(items, pageOf(sparse));
    ASSERT_EQ(items.size(), 31u);
    EXPECT_EQ(items[6].text, "JOB:  ");
    EXPECT_EQ(items[28].text, "STRAIN INDEX SCORE:   ");
}

TEST_F(ReportTest, ALongValueRunsOnInItsOneLine) {
    // 300 characters are more than a line of the page can take; the text is expected in one call,
    // neither wrapped nor cut.
    const std::string longTask(300, 'x');
    start({{{"task", longTask}}});
    print(1);
    EXPECT_EQ(itemsOf(log().entries, 0)[8].text, "TASK:  " + QString::fromStdString(longTask));
}

// Without a current row the first field read fails: the title block is drawn,
// then the command ends without a word, without ending the document and
// without starting another copy.
TEST_F(ReportTest, WithoutACurrentRowTheCommandEndsSilentlyAfterTheTitle) {
    const struct {
        const char* situation;
        std::vector<AppDirWithDatabase::Row> rows;
        bool deleteFirst;
    } cases[] = {{"empty table", {}, false}, {"place of a deleted row", {kAnalysis}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        start(c.rows);
        // Deleting the only row leaves the window on a place without a row, a different way to
        // have no current record than an empty table. The deletion asks first, hence the scripted
        // Yes.
        if (c.deleteFirst) {
            platform.answerNext(vantrel::platform::Answer::Yes);
            m().miDelete->trigger();
        }
        const QString caption = bar().caption();
        // Three copies are requested so that a command carrying on after the failure would show up
        // as further documents.
        print(3);
        const std::vector<Item> page = pageOf({});
        // The title block is the first four items: the top run, the two title lines and the run
        // after them. These need no field, so an empty row serves to build them.
        const std::vector<Item> title(page.begin(), page.begin() + 4);
        EXPECT_EQ(itemsOf(log().entries, 0), title);
        EXPECT_EQ(log().documentsEnded(), 0);
        EXPECT_EQ(log().entries.last().call, Call::EmptyLine) << "nothing after the failed read";
        EXPECT_EQ(log().printersReleased, 1);
        EXPECT_TRUE(platform.transcript().isEmpty());
        EXPECT_EQ(bar().caption(), caption);
    }
}

// The first print measures how many calls one copy takes, so the failing call can be placed
// without a fixed number for the whole page.
TEST_F(ReportTest, AFailingPrinterEndsTheCommandKeepingTheCopiesAlreadyEnded) {
    start({kAnalysis});
    print(1);
    const int callsPerCopy = int(log().entries.size());

    platform.clear();
    platform.printCopiesNext(3);
    // A call in the middle of the second copy fails.
    log().failAtCall = callsPerCopy + 20;
    m().miPrint->trigger();

    EXPECT_EQ(log().documentsEnded(), 1);
    EXPECT_EQ(int(log().entries.size()), callsPerCopy + 20) << "nothing after the failure";
    // The printer is released even when a call on it fails.
    EXPECT_EQ(log().printersReleased, 1);
    EXPECT_TRUE(platform.transcript().isEmpty());
    EXPECT_EQ(bar().caption(), "Record: 1 of 1");
}

// The page shows what the screen shows, yet printing stores nothing: the
// edits reach the file when the cursor leaves the row, as ever.
TEST_F(ReportTest, PendingEditsArePrintedWithoutBeingStored) {
    // The second row gives Next somewhere to go, and leaving the first row is what stores the
    // edit.
    start({kAnalysis, {{"employer", "Paint"}}});
    c().txtJob->selectAll();
    type(c().txtJob, "Welder");
    print(1);
    EXPECT_EQ(itemsOf(log().entries, 0)[6].text, "JOB:  Welder");
    // Read from the database: the printed page already says "Welder" while the file still has the
    // old job.
    EXPECT_EQ(appDir->column("job")[0], "Fitter");
    EXPECT_EQ(bar().caption(), "Record: 1 of 2");

    m().miNext->trigger();
    EXPECT_EQ(appDir->column("job")[0], "Welder");
}

// An edit taken back after printing must not reach the file through what the
// report held.
TEST_F(ReportTest, AnEditUndoneAfterPrintingIsNotStored) {
    start({kAnalysis, {{"employer", "Paint"}}});
    c().txtJob->selectAll();
    type(c().txtJob, "Welder");
    print(1);
    c().txtJob->selectAll();
    // The job is typed back to its stored value, so the row as shown differs from the file only by
    // what follows.
    type(c().txtJob, "Fitter");
    c().txtTask->end(false);
    // A real change in another field makes leaving the row write something. Without it no write
    // might happen, and a stale "Welder" kept from printing would go unnoticed.
    type(c().txtTask, " twice");
    m().miNext->trigger();
    EXPECT_EQ(appDir->column("job")[0], "Fitter");
    EXPECT_EQ(appDir->column("task")[0], "Screw caps twice");
}

TEST_F(ReportTest, ALockOnTheFileDoesNotStopPrinting) {
    start({kAnalysis});
    c().txtJob->selectAll();
    type(c().txtJob, "Welder");
    AppDirWithDatabase::Connection other(appDir->databaseFile());
    // The second connection holds an exclusive transaction for the whole print, so an attempt by
    // the window to store the pending edit would run into the lock.
    ASSERT_EQ(other.tryExecute("BEGIN EXCLUSIVE"), 0);
    print(1);
    EXPECT_TRUE(platform.transcript().isEmpty()) << "nothing to report: nothing was written";
    EXPECT_EQ(log().documentsEnded(), 1);
    EXPECT_EQ(itemsOf(log().entries, 0)[6].text, "JOB:  Welder");
    // Ends the lock so that the window can use the file again when the test closes it.
    ASSERT_EQ(other.tryExecute("ROLLBACK"), 0);
}

// A new analysis not saved yet prints as typed; it is not stored by printing,
// and Save Task still stores it once.
TEST_F(ReportTest, AnUnsavedNewAnalysisPrintsAsTypedWithoutBeingStored) {
    start({kAnalysis});
    c().Command4->click();
    // Only the department is typed, so the job's line must show the empty new record and not
    // "Fitter" from the row shown before.
    type(c().txtEmployer, "Welding");
    print(1);
    const std::vector<Item> items = itemsOf(log().entries, 0);
    ASSERT_EQ(items.size(), 31u);
    EXPECT_EQ(items[4].text, "DEPARTMENT:  Welding");
    EXPECT_EQ(items[6].text, "JOB:  ");
    EXPECT_EQ(appDir->rowCount(), 1);
    // Save still being enabled shows that the new record is pending after printing.
    EXPECT_TRUE(c().cmdSave->isEnabled());

    c().cmdSave->click();
    // Exactly one row is added, so printing has not left a second copy of the record to be stored.
    EXPECT_EQ(appDir->rowCount(), 2);
    EXPECT_EQ(appDir->column("employer")[1], "Welding");
    EXPECT_EQ(bar().caption(), "Record: 2 of 2");
}

// The whole way through the Qt printer layer onto a PDF file, as "Print to
// File" in the printer dialog would have it.
TEST_F(ReportTest, TwoCopiesToAPdfFileAreTwoPagesOfTheReport) {
    // The page size is left at the device's default, because this test reads the text and measures
    // no positions.
    start({kAnalysis});
    vantrel::testing::TempDir dir;
    const QString file = dir.filePath("report.pdf");
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(file);
    // The lambda holds device by reference, so device must outlive every print made through this
    // factory. The QtPrinter is created only when the command asks for a printer.
    platform.setPrinterFactory(
        [&device] { return std::make_unique<vantrel::platform::QtPrinter>(device); });
    print(2);

    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(vantrel::testing::pdf::pageCount(file), 2);
    if (!vantrel::testing::pdf::haveTextTool())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the pages";
    const std::vector<QString> pages = vantrel::testing::pdf::pageTexts(file);
    ASSERT_EQ(pages.size(), 2u);
    // The labels are looked for with one blank after the colon although the page is printed with
    // two or three, as the text read back has such runs reduced to one.
    for (const QString& page : pages) {
        for (const char* text :
             {"VANTREL", "Using the Strain Index Equation", "DEPARTMENT: Assembly", "JOB: Fitter",
              "TASK: Screw caps", "ANALYST: R. Kim", "DATE OF ANALYSIS: 2024-03-05",
              "TASK VARIABLES:", "HOURS PER DAY: 8", "PERCENT DURATION OF EFFORTS: 25",
              "EFFORTS PER MINUTE: 12", "INTENSITY OF EFFORTS: Hard", "HAND/WRIST POSTURE: Fair",
              "SPEED: Fast", "STRAIN INDEX SCORE: 13.5", "_____________________________________"})
            EXPECT_TRUE(page.contains(QLatin1String(text))) << text << " in " << page.toStdString();
    }
    // Nothing on the page numbers the copies, so their texts must be identical.
    EXPECT_EQ(pages[0], pages[1]);
}

} // namespace
