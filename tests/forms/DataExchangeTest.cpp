/*
 * Exercises the ways data leaves or enters the main window: saving the report as PDF, exporting
 * the rows to CSV, and converting an Access file. Menu actions are triggered while a recording
 * platform answers the dialogs from replies scripted beforehand. Results are then read from three
 * sides: the platform's record of messages and dialogs, the files in a temporary folder, and the
 * database through a connection separate from the window's. The successful conversion is tested
 * without a window, by calling the offer directly with a converter fed from made rows. Several
 * tests have one form for Windows and another for other systems.
 */
#include "BoundWindowFixture.h"
#include "access/AccessError.h"
#include "access/StrainImport.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "forms/main/AccessConversion.h"
#include "forms/shared/ReportFileName.h"
#include "support/CsvReader.h"
#include "support/PdfProbe.h"
#include "support/TempDir.h"

#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using Kind = vantrel::testing::RecordingPlatform::Kind;
using vantrel::testing::RecordingPrinter;
namespace csv = vantrel::testing::csv;
namespace fs = std::filesystem;

// Keys are column names of table Strain, and columns left out are stored as NULL. Employer, job
// and task also make up the file name the PDF dialog suggests, so changing them here changes the
// names expected below.
const AppDirWithDatabase::Row kAnalysis = {
    {"employer", "Assembly"},  {"job", "Fitter"},          {"task", "Screw caps"},
    {"analyst", "R. Kim"},     {"date", "2024-03-05"},     {"hoursPerDay", "8"},
    {"percentduration", "25"}, {"effortsPerMinute", "12"}, {"intensity", "Hard"},
    {"posture", "Fair"},       {"speed", "Fast"},          {"strainindex", "13.5"}};

// A file that cannot be opened gives the same empty array as an empty file. Comparing the result
// with known content therefore also proves that the file is there.
QByteArray readAll(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Sorted, so that lists can be compared as a whole. QDir::Files leaves out folders, hidden files
// and FIFOs, which is why the tests with such targets list the folder themselves.
QStringList filesIn(const QString& dir) {
    QStringList names = QDir(dir).entryList(QDir::Files);
    names.sort();
    return names;
}

// Words in reading order, one blank between them, as pdftotext gives a page.
QString words(const QStringList& lines) {
    // Built once and kept for later calls. The lines are joined before the split, so a blank at a
    // line's edge and the joining one count as a single gap: "JOB:  Fitter" and " II" give "JOB:
    // Fitter II".
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return lines.join(QLatin1Char(' ')).split(blanks, Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

// Each helper clears the platform's record, scripts the dialog's reply and only then triggers the
// menu action. What a test reads afterwards thus belongs to that one action, and anything needed
// from an earlier action must be copied before the next helper runs.
class DataExchangeTest : public BoundWindowTest {
public:
    // The text of the page File > Print draws for the current row.
    QString printedText() {
        // Empties the printer log as well as the messages, so lines of an earlier print cannot mix
        // with this one.
        platform.clear();
        platform.printCopiesNext(1);
        m().miPrint->trigger();
        QStringList lines;
        for (const RecordingPrinter::Entry& entry : platform.printerLog().entries) {
            // The log also holds other kinds of printer calls; only drawn text lines count for the
            // comparison.
            if (entry.call == RecordingPrinter::Call::Line)
                lines << entry.text;
        }
        return words(lines);
    }

    // A path stands for the name chosen in the save dialog, std::nullopt for a cancelled dialog.
    void savePdf(std::optional<QString> file) {
        platform.clear();
        platform.saveFileNext(std::move(file));
        m().miSavePdf->trigger();
    }

    // Takes its argument as savePdf does. The export also stores pending edits, so calling it can
    // change the database.
    void exportTo(std::optional<QString> file) {
        platform.clear();
        platform.saveFileNext(std::move(file));
        m().miExport->trigger();
    }

    // Googletest builds a new fixture object for each test, so this folder starts empty and its
    // listing can be compared exactly. The database lies in another folder and does not appear in
    // it.
    vantrel::testing::TempDir out;
};

TEST_F(DataExchangeTest, ThePdfReportIsThePrintedPageOfTheSameRow) {
    // The second row makes a report taken from the wrong row show up as different text.
    start({kAnalysis, {{"employer", "Paint"}}});
    // Printed before savePdf clears the record. The later check that no print dialog appeared then
    // speaks of the PDF alone, not of this print.
    const QString printed = printedText();
    const QString file = out.filePath("report.pdf");
    savePdf(file);

    const auto dialogs = platform.entriesOf(Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(
        dialogs[0].text,
        QDir(vantrel::forms::documentsFolder()).filePath("Assembly - Fitter - Screw caps.pdf"));
    EXPECT_TRUE(platform.entriesOf(Kind::PrintDialog).isEmpty()) << "no printer dialog";
    EXPECT_TRUE(platform.transcript().isEmpty()) << platform.transcript().join("|").toStdString();
    // The exact list also shows that no temporary file stayed behind.
    EXPECT_EQ(filesIn(out.folder()), QStringList{"report.pdf"});
    EXPECT_EQ(vantrel::testing::pdf::pageCount(file), 1);
    // GTEST_SKIP leaves the test at once. The checks that need no external tool stand above it, so
    // they run on machines without pdftotext too.
    if (!vantrel::testing::pdf::haveTextTool())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the page";
    const std::vector<QString> pages = vantrel::testing::pdf::pageTexts(file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], printed);
    EXPECT_TRUE(printed.contains("DEPARTMENT: Assembly")) << printed.toStdString();
}

TEST_F(DataExchangeTest, ThePdfShowsPendingEditsWithoutStoringThem) {
    start({kAnalysis});
    // The text is added to what the field holds: "Fitter" becomes "Fitter II".
    type(c().txtJob, " II");
    const QString file = out.filePath("edited"); // no extension: .pdf is added
    savePdf(file);
    ASSERT_TRUE(QFile::exists(file + ".pdf"));
    // The suggested name comes from the text on screen, not from the stored row. Only the part
    // after the last slash is compared, which leaves the folder out.
    EXPECT_EQ(platform.entriesOf(Kind::SaveDialog)[0].text.section('/', -1),
              "Assembly - Fitter II - Screw caps.pdf");
    // Read through a new connection to the file, so it shows what is really stored and not what
    // the window holds.
    EXPECT_EQ(appDir->column("job")[0], "Fitter") << "nothing stored";
    EXPECT_EQ(c().txtJob->text(), "Fitter II") << "the edit stays on screen";
    if (!vantrel::testing::pdf::haveTextTool())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the page";
    EXPECT_TRUE(vantrel::testing::pdf::pageTexts(file + ".pdf")[0].contains("JOB: Fitter II"));
}

TEST_F(DataExchangeTest, SavingAPdfCancelledFailedOrWithoutARowWritesNothing) {
    start({kAnalysis});
    savePdf(std::nullopt);
    EXPECT_TRUE(platform.transcript().isEmpty());
    EXPECT_TRUE(filesIn(out.folder()).isEmpty());

    // A folder that is not there: said, and nothing left behind.
    savePdf(out.filePath("gone/report.pdf"));
    ASSERT_EQ(platform.transcript().size(), 1);
    EXPECT_TRUE(platform.transcript()[0].startsWith("The report could not be saved as PDF."))
        << platform.transcript()[0].toStdString();
    EXPECT_TRUE(filesIn(out.folder()).isEmpty());

    // After the last row there is no analysis to save; the dialog is not shown.
    m().miNext->trigger();
    platform.clear();
    m().miSavePdf->trigger();
    EXPECT_EQ(platform.transcript(),
              QStringList{"There is no analysis to save: move to an analysis first."});
    EXPECT_TRUE(platform.entriesOf(Kind::SaveDialog).isEmpty());
}

TEST_F(DataExchangeTest, ExportStoresPendingEditsFirstAndWritesEveryRowWhileTheWindowStays) {
    // The second row has a comma and quotes inside a value, which CSV must quote and double. The
    // third has no values at all, yet still counts as an analysis.
    start({kAnalysis, {{"employer", "Paint"}, {"job", "Sprayer, \"wet\""}}, {}});
    m().miNext->trigger(); // the second row
    type(c().txtTask, "Mask parts");
    const QString file = out.filePath("analyses.csv");
    exportTo(file);

    const auto dialogs = platform.entriesOf(Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].text.section('/', -1), "Strain analyses.csv");
    // Index 1 is the second row, since column() lists the rows in uniqueid order.
    EXPECT_EQ(appDir->column("task")[1], "Mask parts") << "stored before the export";
    EXPECT_EQ(bar().caption(), "Record: 2 of 3") << "the window stays on its row";
    EXPECT_EQ(c().txtTask->text(), "Mask parts");
    EXPECT_EQ(platform.transcript(), QStringList{"3 analyses were exported to \"" +
                                                 QDir::toNativeSeparators(file) + "\"."});

    const QByteArray bytes = readAll(file);
    // The file starts with the UTF-8 byte order mark. Its three bytes are cut off before parsing,
    // or they would become part of the first header field.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const std::vector<csv::Record> records = csv::parse(bytes.mid(3).toStdString());
    // One header record and three rows, so the table's second row is records[2]. Within a record,
    // fields 1, 2 and 3 are employer, job and task.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].size(), 24u);
    EXPECT_EQ(records[2][1].text, "Paint");
    EXPECT_EQ(records[2][2].text, "Sprayer, \"wet\"");
    EXPECT_EQ(records[2][3].text, "Mask parts");
    // The whole field is compared, its flag included, and not just the empty text.
    EXPECT_EQ(records[3][1], (csv::Field{"", false})) << "NULL";
    EXPECT_EQ(filesIn(out.folder()), QStringList{"analyses.csv"});
}

// The save dialog asks only whether to replace; the database itself, under
// any name, another database and a journal are refused, and every analysis stays.
TEST_F(DataExchangeTest, ExportAndPdfNeverWriteOverADatabase) {
    start({kAnalysis, {{"employer", "Paint"}}});
    const QString database = appDir->databaseFile();
    const QString linked = out.filePath("linked.csv");
#ifdef _WIN32
    // QFile::link makes a shortcut there, a file of its own: a hard link is the same file.
    fs::create_hard_link(database.toStdWString(), linked.toStdWString());
#else
    // On these systems QFile::link makes a symbolic link: another path and another suffix, but the
    // same database behind it.
    ASSERT_TRUE(QFile::link(database, linked));
#endif
    const QString other = out.filePath("other.mdb");
    // A database the window does not have open, so comparing paths with the open one would not be
    // enough to recognise it.
    ASSERT_TRUE(QFile::copy(database, other));
    const QByteArray before = readAll(database);
    // SQLite keeps its rollback journal beside the database under the same name with "-journal"
    // added, so that name belongs to the database as well.
    for (const QString& target : {database, linked, database + "-journal", other}) {
        SCOPED_TRACE(target.toStdString());
        exportTo(target);
        ASSERT_EQ(platform.transcript().size(), 1);
        EXPECT_TRUE(platform.transcript()[0].startsWith("The analyses were not exported: \"" +
                                                        QDir::toNativeSeparators(target) + "\" "))
            << platform.transcript()[0].toStdString();
        EXPECT_TRUE(platform.transcript()[0].endsWith("Choose another name for the CSV file."));
        savePdf(target);
        ASSERT_EQ(platform.transcript().size(), 1);
        EXPECT_TRUE(platform.transcript()[0].startsWith("The report was not saved: \"" +
                                                        QDir::toNativeSeparators(target)))
            << platform.transcript()[0].toStdString();
    }
    // Each savePdf clears the record, so after the loop only the PDF message for the last target,
    // other.mdb, is left. The reason is checked for that one alone.
    EXPECT_TRUE(
        platform.transcript()[0].contains("is a database; writing over it would destroy it."));
    EXPECT_EQ(readAll(database), before);
    EXPECT_EQ(appDir->column("employer").size(), 2u);
    // Two of the targets lie in the database's own folder, so just the link and the copy are
    // expected here.
    EXPECT_EQ(filesIn(out.folder()), (QStringList{"linked.csv", "other.mdb"}));
    // Still open for writing: a change is stored.
    type(c().txtTask, " again");
    // Leaving the row is what stores the edit. That it arrives in the file shows the window's
    // connection survived the refused attempts.
    m().miNext->trigger();
    EXPECT_EQ(appDir->column("task")[0], "Screw caps again");
}

// A FIFO or a symbolic link chosen in the dialog: refused in words that say
// what it is, and left as it is, as is the file the link leads to.
#ifdef _WIN32
// On Windows the device NUL, or a folder, chosen in the dialog: refused in
// words that say what it is, and left as it is.
TEST_F(DataExchangeTest, ExportAndPdfLeaveWhatIsNotAFileAlone) {
    start({kAnalysis});
    const QString folder = out.filePath("folder.csv");
    ASSERT_TRUE(QDir().mkdir(folder));
    // With a suffix, which the dialogs would add to a name without one.
    const struct {
        QString target;
        // The part of the message between the quoted name and the closing advice; both actions
        // must use the same words for it.
        QString words;
    } cases[] = {
        {QStringLiteral("\\\\.\\pipe\\vantrel-out.csv"),
         "is a named pipe (FIFO), not a file; it was left as it is."},
        {folder, "is a folder, not a file; it was left as it is."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        exportTo(c.target);
        ASSERT_EQ(platform.transcript().size(), 1);
        // Compared in full, since the export and the PDF differ only in how the message begins and
        // in the kind of file named at its end.
        EXPECT_EQ(platform.transcript()[0],
                  "The analyses were not exported: \"" + QDir::toNativeSeparators(c.target) +
                      "\" " + c.words + "\n\nChoose another name for the CSV file.");
        savePdf(c.target);
        ASSERT_EQ(platform.transcript().size(), 1);
        EXPECT_EQ(platform.transcript()[0],
                  "The report was not saved: \"" + QDir::toNativeSeparators(c.target) + "\" " +
                      c.words + "\n\nChoose another name for the PDF file.");
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Unlike filesIn, this listing includes folders and system entries, so anything left beside
    // the folder would be seen.
    EXPECT_EQ(QDir(out.folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"folder.csv"}));
}
#else
TEST_F(DataExchangeTest, ExportAndPdfLeaveWhatIsNotAFileAlone) {
    start({kAnalysis});
    const QString fifo = out.filePath("pipe.csv");
    // Opening a FIFO for writing normally waits until someone reads from it. The target must be
    // recognised before it is opened, or this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    const QString real = out.filePath("real.csv");
    QFile mine(real);
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("my own");
    // Closing flushes the buffered text to disk, where the comparison at the end expects it.
    mine.close();
    const QString link = out.filePath("link.csv");
    // The link's target is relative and is resolved from the link's own folder, so it leads to the
    // file just written.
    ASSERT_TRUE(QFile::link(QStringLiteral("real.csv"), link));
    const struct {
        QString target;
        QString words;
    } cases[] = {
        {fifo, "is a named pipe (FIFO), not a file; it was left as it is."},
        {link, "is a symbolic link, which Vantrel never replaces by a file; it was left as it is."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        exportTo(c.target);
        ASSERT_EQ(platform.transcript().size(), 1);
        EXPECT_EQ(platform.transcript()[0], "The analyses were not exported: \"" + c.target +
                                                "\" " + c.words +
                                                "\n\nChoose another name for the CSV file.");
        savePdf(c.target);
        ASSERT_EQ(platform.transcript().size(), 1);
        EXPECT_EQ(platform.transcript()[0], "The report was not saved: \"" + c.target + "\" " +
                                                c.words +
                                                "\n\nChoose another name for the PDF file.");
    }
    EXPECT_TRUE(fs::is_fifo(fifo.toStdString()));
    // Two kinds of damage are told apart: replacing the link by a file would fail here, writing
    // through it would change the content read next.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(real), "my own");
    // QDir::System is needed for the FIFO to be listed at all.
    EXPECT_EQ(QDir(out.folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"link.csv", "pipe.csv", "real.csv"}));
}
#endif

TEST_F(DataExchangeTest, ExportCancelledInTheDialogWritesNothing) {
    start({kAnalysis});
    exportTo(std::nullopt);
    EXPECT_TRUE(platform.transcript().isEmpty());
    EXPECT_TRUE(filesIn(out.folder()).isEmpty());
}

TEST_F(DataExchangeTest, ALargeExportShowsItsProgressAndCanBeCancelled) {
    start({kAnalysis});
    {
        // Enough rows that the export outlasts the dialog's delay on a fast machine.
        AppDirWithDatabase::Connection db(appDir->databaseFile());
        // The recursion starts at 1 and stops once i reaches 1500000, so it adds 1,500,000 rows to
        // the one already there. A single statement is one transaction, which keeps the filling
        // quick.
        db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                   "1500000) INSERT INTO Strain (employer, job, task) SELECT 'Dept ' || i, "
                   "'Job', 'Task' FROM n");
    }
    // A new window sees the new rows.
    window.reset();
    startOn(appDir->path());
    bool shown = false;
    QTimer cancel;
    // Runs while exportTo has not yet returned, as events are still handled during the export. The
    // captured locals outlive it because the timer is stopped before they go out of scope.
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        auto* progress = window->findChild<QProgressDialog*>("exportProgress");
        // The dialog can exist before it is visible, as it appears only after a delay. Cancelling
        // waits until it is really shown.
        if (progress && progress->isVisible()) {
            shown = true;
            EXPECT_TRUE(progress->labelText().contains("big.csv"));
            const auto* label = progress->findChild<QLabel*>();
            EXPECT_TRUE(label && label->textFormat() == Qt::PlainText)
                << "a file's name is never read as markup";
            progress->cancel();
        }
    });
    cancel.start(5);
    const QString file = out.filePath("big.csv");
    exportTo(file);
    cancel.stop();
    EXPECT_TRUE(shown) << "the progress dialog was shown";
    EXPECT_TRUE(platform.transcript().isEmpty()) << "a cancelled export says nothing";
    EXPECT_TRUE(filesIn(out.folder()).isEmpty()) << "and leaves no file";
    // The pointer must return to normal on the cancelled path too, not just after a finished
    // export.
    EXPECT_EQ(platform.mousePointer(), vantrel::platform::MousePointer::Default);
}

#ifdef _WIN32
// Nothing reads Access files on Windows: the window says what the file is and
// what to do, offers no conversion, and writes nothing.
TEST_F(DataExchangeTest, AnAccessFileIsNamedForWhatItIsAndNothingIsWritten) {
    appDir = std::make_unique<AppDirWithDatabase>();
    const QString file = appDir->databaseFile();
    // QFile::copy does not overwrite an existing file, so the Strain.mdb made by the fixture has
    // to go first.
    QFile::remove(file);
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VANTREL_ACCESS_TEST_FIXTURES "/DateTestDatabase.mdb"), file));
    const QByteArray before = readAll(file);
    startOn(appDir->path());
    const QStringList said = platform.transcript();
    ASSERT_EQ(said.size(), 1) << said.join("|").toStdString();
    EXPECT_TRUE(said[0].contains("is a Microsoft Access database. The Windows version of Vantrel "
                                 "cannot read Access databases: convert it with Vantrel on Linux"))
        << said[0].toStdString();
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(filesIn(appDir->path()), QStringList{"Strain.mdb"});
}
#else
TEST_F(DataExchangeTest, AnAccessFileIsOfferedForConversionAndNoWritesNothing) {
    appDir = std::make_unique<AppDirWithDatabase>();
    const QString file = appDir->databaseFile();
    QFile::remove(file);
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VANTREL_ACCESS_TEST_FIXTURES "/DateTestDatabase.mdb"), file));
    // The copy takes over the fixture file's permissions. Making it writable ensures that a
    // read-only file is not what keeps the content unchanged.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = readAll(file);

    // Scripted before the window starts, because the question is asked during the start.
    platform.answerNext(vantrel::platform::Answer::No);
    startOn(appDir->path());
    const QStringList said = platform.transcript();
    // The first message is the offer, the second says that the file cannot be opened.
    ASSERT_EQ(said.size(), 2) << said.join("|").toStdString();
    EXPECT_TRUE(said[0].startsWith("\"" + QDir::toNativeSeparators(file) +
                                   "\" is a Microsoft Access database"))
        << said[0].toStdString();
    EXPECT_TRUE(said[0].contains("kept unchanged beside it as \"Strain.mdb.access\""));
    EXPECT_EQ(platform.entries()[0].buttons, vantrel::platform::Buttons::YesNo);
    EXPECT_TRUE(said[1].contains("Access database")) << "then, as before, it cannot be opened";
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(filesIn(appDir->path()), QStringList{"Strain.mdb"});

    // Yes, on a file without table Strain: why, and still nothing written.
    window.reset();
    platform.clear();
    platform.answerNext(vantrel::platform::Answer::Yes);
    startOn(appDir->path());
    // Entry 0 is the question and entry 1 the reason for the failure. Further messages may follow,
    // so only a minimum is required.
    ASSERT_GE(platform.transcript().size(), 2);
    EXPECT_TRUE(platform.transcript()[1].startsWith(
        "The Access database could not be converted; nothing was written."));
    EXPECT_TRUE(platform.transcript()[1].contains("has no table Strain."));
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(filesIn(appDir->path()), QStringList{"Strain.mdb"});
}
#endif

// The conversion itself runs on rows made by the test (no Access file with a
// table Strain can be made here); the window's part is what it says.
TEST(AccessConversionOffer, YesConvertsInPlaceAndSaysHowManyCameOver) {
#ifdef _WIN32
    GTEST_SKIP()
        << "the Windows build offers no conversion: libmdb, which reads Access files, does not "
           "build there";
#else
    vantrel::testing::TempDir dir;
    const fs::path file = (dir.filePath("Strain.mdb")).toStdString();
    fs::copy_file(VANTREL_ACCESS_TEST_FIXTURES "/DateTestDatabase.mdb", file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    vantrel::testing::RecordingPlatform platform;
    platform.answerNext(vantrel::platform::Answer::Yes);

    // The last argument does the conversion. The test passes its own, so the fixture file only
    // serves to be recognised as an Access database while the rows come from TwoRows.
    vantrel::forms::offerAccessConversion(file, platform, nullptr, [](const fs::path& target) {
        using namespace vantrel::access;
        class TwoRows : public TableReader {
        public:
            TwoRows() {
                // The columns take their names and order from the model, so row[0] below is
                // uniqueid and row[1] is employer.
                for (const std::string_view name : vantrel::model::columnNames())
                    columns_.push_back({std::string(name), JetType::Text});
            }
            const std::vector<JetColumn>& columns() const override { return columns_; }
            // Gives uniqueid 10 with "Dept 1", then 20 with "Dept 2", then false. The count is
            // raised while filling row[0], so row[1] must come after it.
            bool next(JetRow& row) override {
                if (made_ == 2)
                    return false;
                // Resets every column, so nothing remains from the row before and the columns not
                // set here arrive as NULL.
                row.assign(columns_.size(), Null{});
                row[0] = std::int64_t(++made_ * 10);
                row[1] = std::string("Dept ") + char('0' + made_);
                return true;
            }

        private:
            std::vector<JetColumn> columns_;
            int made_ = 0;
        } rows;
        // Source and target are the same path: the new database takes the place of the Access
        // file.
        return importStrainTable(rows, target, target, true);
    });
    EXPECT_EQ(platform.transcript().size(), 2);
    EXPECT_EQ(platform.transcript()[1],
              "2 analyses were brought over from the Access database.\n\nThe Access file is kept "
              "unchanged as \"" +
                  QDir::toNativeSeparators(dir.filePath("Strain.mdb.access")) + "\".");
    EXPECT_EQ(platform.mousePointer(), vantrel::platform::MousePointer::Default);
    // Opened under the original name, which must now hold the converted database.
    const auto database = vantrel::data::Database::open(file);
    vantrel::data::Cursor cursor(*database);
    cursor.moveLast();
    EXPECT_EQ(cursor.recordCount(), 2);
    // The last row still has 20, not 2: the ids are brought over and not numbered anew.
    EXPECT_EQ(cursor.field(vantrel::model::Column::UniqueId), "20");
#endif
}

} // namespace
