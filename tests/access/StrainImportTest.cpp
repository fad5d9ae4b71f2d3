/*
 * Checks how rows of an Access table become the texts of a converted strain database, and what
 * remains on disk when a conversion succeeds, is refused, fails while reading or is killed. Most
 * tests pass hand-made rows through a TableReader to importStrainTable, so the values are exact
 * and the source path serves for naming and in-place replacement rather than for content. Other
 * tests go through importAccessDatabase with real files. The fixture gives each test a directory
 * of its own, and comparing that directory's whole listing and the files' bytes is how leftovers
 * or changes show up.
 */
#include "access/StrainImport.h"
#include "AccessTestSupport.h"
#include "access/AccessError.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/Store.h"
#include "data/StrainDatabaseFile.h"
#include "data/jobs/SqliteJobStore.h"
#include "model/Columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <limits>
#include <optional>

namespace {

using namespace vantrel::access;
using vantrel::model::Column;
using Kind = AccessError::Kind;
namespace fs = std::filesystem;

// A table Strain as the reader interface gives it, with rows made by the test.
class RowsReader : public TableReader {
public:
    // Each row must hold one value per column, in the same order; nothing here checks that.
    RowsReader(std::vector<JetColumn> columns, std::vector<JetRow> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    const std::vector<JetColumn>& columns() const override { return columns_; }
    // Hands out a copy of the next row. At the end it returns false and leaves row as it was.
    // There is no rewind, so every conversion needs a fresh reader.
    bool next(JetRow& row) override {
        if (at_ == rows_.size())
            return false;
        row = rows_[at_++];
        return true;
    }

private:
    std::vector<JetColumn> columns_;
    std::vector<JetRow> rows_;
    // Index of the row to give next; equal to rows_.size() once the rows are used up.
    std::size_t at_ = 0;
};

// The 24 columns as an old file declares them: the counts and hours as
// numbers, the rest as texts, uniqueid an AutoNumber.
std::vector<JetColumn> strainColumns() {
    // The columns stand in the order of the Column values, so a test can change one with
    // columns[std::size_t(Column::Date)] as long as it has not reordered them.
    std::vector<JetColumn> columns;
    for (int i = 0; i < vantrel::model::kColumnCount; ++i) {
        const auto column = static_cast<Column>(i);
        JetType type = JetType::Text;
        // The range test leans on the order of the enumerators: whatever lies from ObsMin to
        // HoursPerDay, both included, becomes a Double. A text column inserted between them would
        // silently change type here.
        if (column == Column::UniqueId)
            type = JetType::LongInteger;
        else if (column >= Column::ObsMin && column <= Column::HoursPerDay)
            type = JetType::Double;
        columns.push_back({std::string(vantrel::model::columnName(column)), type});
    }
    return columns;
}

// Builds a row that fits strainColumns(): same length, same order, NULL wherever no value is set.
// Tests rely on such gaps, for instance Job, to see that NULL survives the conversion.
JetRow analysis(std::int64_t id, const std::string& employer) {
    JetRow row(vantrel::model::kColumnCount, Null{});
    // The key is written to position 0, so UniqueId has to stay the first column. Being an int64,
    // it is held as a whole number, unlike the doubles below.
    row[0] = id;
    row[std::size_t(Column::Employer)] = employer;
    row[std::size_t(Column::ObsMin)] = 1.0;
    row[std::size_t(Column::ObsSec)] = 30.0;
    row[std::size_t(Column::HoursPerDay)] = 7.5;
    row[std::size_t(Column::Intensity)] = std::string("Hard");
    // Stored as a text although it looks like a number, in line with the Text type strainColumns()
    // gives this column.
    row[std::size_t(Column::StrainIndex)] = std::string("40.5");
    return row;
}

class StrainImport : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests running at the same time do not share
        // files.
        dir = fs::path(::testing::TempDir()) /
              ("strain-import-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run may have left if it ended before TearDown; the listings
        // compared in the tests would otherwise contain its files.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted to be comparable
        // with a fixed list.
        std::ranges::sort(names);
        return names;
    }

    // An Access file to convert in place: any real one will do, since the
    // rows come from the constructed reader.
    fs::path accessOriginal() const {
        // copy_file throws when its target exists, so this works once per test unless Strain.mdb
        // has been moved away in between.
        const fs::path original = dir / "Strain.mdb";
        fs::copy_file(vantrel::testing::jet4Fixture(), original);
        return original;
    }

    fs::path dir;
};

// In text, nullopt expects NULL and "" expects an empty text; the two must not be mixed up.
struct MappingCase {
    const char* what;
    JetValue value;
    std::optional<std::string> text;
};

// Dates count days from 1899-12-30, with the time of day as the fraction. For -1.25 the day is -1,
// 1899-12-29, and the fraction 0.25 still counts forwards to 06:00. Seconds are rounded before the
// parts are split: 59.6 s becomes 00:01:00, and 86399.6 s becomes 86400, which is midnight of the
// next day and therefore prints without a time.
TEST(StrainMapping, EachJetTypeGivesTheTextItsFieldShows) {
    // Doubles are expected with 15 significant digits, so 40/3 ends after thirteen decimals. A
    // Single needs its own shorter form: 0.15f widened to double would print as 0.150000005960464.
    // Currency counts ten-thousandths, so 125000 is 12.5 and -5 is -0.0005.
    const MappingCase cases[] = {
        {"NULL", Null{}, std::nullopt},
        {"Text", std::string("Assembly"), "Assembly"},
        {"empty Text stays empty, not NULL", std::string(), ""},
        {"Text with accents and quotes", std::string("Zoë – “Gießerei”"), "Zoë – “Gießerei”"},
        {"Memo with a line break", std::string("line 1\r\nline 2"), "line 1\r\nline 2"},
        {"Yes/No yes", true, "True"},
        {"Yes/No no", false, "False"},
        {"Byte", std::int64_t{255}, "255"},
        {"Integer", std::int64_t{-32768}, "-32768"},
        {"Long Integer", std::int64_t{2147483647}, "2147483647"},
        {"Single as typed, not widened", 0.15f, "0.15"},
        {"Single whole", 6.0f, "6"},
        {"Double through NumberToText", 40.0 / 3.0, "13.3333333333333"},
        {"Double fraction", 0.0625, "0.0625"},
        {"Double small", 0.00001, "1E-05"},
        {"Double large", 1.5e16, "1.5E+16"},
        {"Currency", Currency{125000}, "12.5"},
        {"Currency negative", Currency{-5}, "-0.0005"},
        {"Decimal", Decimal{"123.4500"}, "123.45"},
        {"Date/Time with a time", DateTime{45366.4375}, "2024-03-15T10:30:00"},
        {"Date/Time at midnight", DateTime{45366.0}, "2024-03-15"},
        {"Date/Time on day zero is a time", DateTime{0.75}, "18:00:00"},
        {"Date/Time day zero at midnight", DateTime{0.0}, "1899-12-30"},
        {"Date/Time before 1900, time counted forwards", DateTime{-1.25}, "1899-12-29T06:00:00"},
        {"Date/Time to the nearest second", DateTime{45366.0 + 59.6 / 86400},
         "2024-03-15T00:01:00"},
        {"Date/Time last second rounds to next day", DateTime{45366.0 + 86399.6 / 86400},
         "2024-03-16"},
        {"Replication ID as text", std::string("{6B29FC40-CA47-1067-B31D-00DD010662DA}"),
         "{6B29FC40-CA47-1067-B31D-00DD010662DA}"},
    };
    for (const MappingCase& c : cases)
        EXPECT_EQ(fieldText(c.value), c.text) << c.what;
}

// These values must throw rather than turn into NULL or an empty text, which would lose data
// unnoticed. Day 3.0e6 falls after the year 9999.
TEST(StrainMapping, BinaryDataAndImpossibleDatesHaveNoText) {
    EXPECT_THROW(fieldText(Bytes{{1, 2, 3}}), AccessError);
    EXPECT_THROW(fieldText(DateTime{3.0e6}), AccessError);
    EXPECT_THROW(fieldText(std::numeric_limits<double>::infinity()), AccessError);
}

TEST_F(StrainImport, EveryRowArrivesWithItsUniqueidAndTheTextOfEachColumn) {
    std::vector<JetColumn> columns = strainColumns();
    // Any capitalisation, any order, and columns of its own that are left behind.
    columns[std::size_t(Column::StrainIndex)].name = "StrainIndex";
    columns[std::size_t(Column::Date)].type = JetType::DateTime;
    columns.push_back({"Remarks", JetType::Memo});
    std::vector<JetRow> rows = {analysis(3, "Assembly"), analysis(7, "Zoë’s “Paint” shop, 2nd"),
                                analysis(12, "")};
    // Gives every row a value for the added Remarks column, keeping rows and columns equally long.
    for (JetRow& row : rows)
        row.push_back(std::string("not brought over"));
    rows[0][std::size_t(Column::Date)] = DateTime{45366.0};
    rows[1][std::size_t(Column::ObsSec)] = 0.1;
    // Columns and rows are reversed together, so each value stays under its own heading, but
    // uniqueid is now last and Remarks first. Only a lookup by name can pass. Changes made through
    // Column positions have to come before this step.
    std::ranges::reverse(columns);
    for (JetRow& row : rows)
        std::ranges::reverse(row);
    RowsReader reader(columns, rows);

    // Collects the progress calls: one after each row, with the running total rather than a step
    // of one.
    std::vector<std::uint64_t> told;
    const ImportResult result = importStrainTable(reader, dir / "Old.mdb", dir / "New.mdb", false,
                                                  [&](std::uint64_t n) { told.push_back(n); });
    EXPECT_EQ(result.analyses, 3u);
    EXPECT_EQ(told, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_TRUE(result.keptOriginal.empty());
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"New.mdb"}));

    // Reads the result back through the program's own database classes, so the file must be one
    // they accept.
    const auto database = vantrel::data::Database::open(dir / "New.mdb");
    vantrel::data::Cursor cursor(*database);
    using Row = vantrel::data::Cursor::Row;
    std::vector<Row> stored;
    for (cursor.moveFirst(); !cursor.eof(); cursor.moveNext())
        stored.push_back(cursor.row());
    // Stops the test here if rows are missing, since the checks below index into the list.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0][0], "3");
    EXPECT_EQ(stored[1][0], "7");
    EXPECT_EQ(stored[2][0], "12");
    EXPECT_EQ(stored[0][std::size_t(Column::Date)], "2024-03-15");
    EXPECT_EQ(stored[1][std::size_t(Column::Employer)], "Zoë’s “Paint” shop, 2nd");
    EXPECT_EQ(stored[2][std::size_t(Column::Employer)], "") << "empty stays empty";
    EXPECT_EQ(stored[1][std::size_t(Column::ObsSec)], "0.1");
    EXPECT_EQ(stored[0][std::size_t(Column::HoursPerDay)], "7.5");
    EXPECT_EQ(stored[0][std::size_t(Column::StrainIndex)], "40.5");
    EXPECT_EQ(stored[0][std::size_t(Column::Job)], std::nullopt) << "NULL stays NULL";

    // A new analysis gets a uniqueid above every one brought over.
    cursor.addNew();
    cursor.setField(Column::Employer, "New");
    cursor.update();
    cursor.moveLast();
    // The highest uniqueid brought over is 12, so the next is 13; numbering by row count would
    // have given 4.
    EXPECT_EQ(cursor.field(Column::UniqueId), "13");
}

TEST_F(StrainImport, ConvertingInPlaceKeepsTheAccessFileUnchangedBeside) {
    const fs::path original = accessOriginal();
    // Taken before the conversion, as the path holds a different file afterwards.
    const std::string bytes = vantrel::testing::readBytes(original);
    RowsReader reader(strainColumns(), {analysis(1, "Assembly"), analysis(2, "Paint")});
    const ImportResult result = importStrainTable(reader, original, original, true);
    EXPECT_EQ(result.analyses, 2u);
    EXPECT_EQ(result.keptOriginal, dir / "Strain.mdb.access");
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"Strain.mdb", "Strain.mdb.access"}));
    EXPECT_EQ(vantrel::testing::readBytes(dir / "Strain.mdb.access"), bytes);
    // The original path must now open as a converted database, while the Access bytes live on
    // under the .access name.
    EXPECT_NO_THROW(vantrel::data::Database::open(original));

    // A second old file converted in the same place keeps the first one kept.
    fs::rename(original, dir / "converted.mdb");
    fs::copy_file(vantrel::testing::jet4Fixture(), original);
    RowsReader again(strainColumns(), {analysis(1, "Assembly")});
    // The .access name is taken, so the second original is kept with the suffix -2 and the first
    // is not replaced.
    EXPECT_EQ(importStrainTable(again, original, original, true).keptOriginal,
              dir / "Strain.mdb.access-2");
    EXPECT_EQ(vantrel::testing::readBytes(dir / "Strain.mdb.access"), bytes);
}

// An Access file keeps no jobs: the converted file has no job tables and
// reads as one without jobs, and the first job saved makes them there.
TEST_F(StrainImport, AConvertedFileGetsItsJobTablesAtTheFirstSavedJob) {
    const fs::path original = accessOriginal();
    // The uniqueid 4 is the analysis the job below refers to.
    RowsReader reader(strainColumns(), {analysis(4, "Assembly")});
    importStrainTable(reader, original, original, true);
    using namespace vantrel::data::jobs;
    auto store = SqliteJobStore::open(original);
    // Checked before anything is saved: opening the store and reading from it must work without
    // the tables.
    EXPECT_FALSE(store->hasJobTables());
    EXPECT_TRUE(store->readJobSummaries(0, 10).empty());
    EXPECT_FALSE(store->readJob(1));
    Job job;
    job.title = "Line 3";
    job.analysis = 4;
    job.tasks = {
        {0, "Pack", 6, {{0, "fold", {0.3, 10, 2, vantrel::model::rsi::Posture::Extension, 20}}}}};
    const Job stored = store->addJob(job);
    EXPECT_TRUE(store->hasJobTables());
    // Reads through a newly opened store, so the job has to come from the file and not from the
    // state of the first store.
    EXPECT_EQ(SqliteJobStore::open(original)->readJob(stored.id), stored);
    // Saving a job must leave the analyses alone: still the single row that was converted.
    EXPECT_EQ(vantrel::data::Database::open(original)->store().countRows(), 1);
}

// One input that must be refused, with the error kind and a fragment of the message. Where rows is
// empty, the columns alone have to be enough for the refusal.
struct Refusal {
    const char* what;
    std::vector<JetColumn> columns;
    std::vector<JetRow> rows;
    Kind kind;
    const char* says;
};

TEST_F(StrainImport, RefusedConversionsWriteNothingAndSayWhy) {
    // Gives the usual columns less the named ones, for use with no rows, since analysis() always
    // fills the full width.
    auto without = [](std::initializer_list<Column> gone) {
        std::vector<JetColumn> columns;
        for (const JetColumn& column : strainColumns()) {
            if (std::ranges::none_of(
                    gone, [&](Column c) { return vantrel::model::columnName(c) == column.name; }))
                columns.push_back(column);
        }
        return columns;
    };
    auto withOle = strainColumns();
    withOle[std::size_t(Column::Task)].type = JetType::Ole;
    JetRow noKey = analysis(1, "A");
    noKey[0] = Null{};
    JetRow fractionKey = analysis(1, "A");
    fractionKey[0] = 2.5;
    JetRow textKey = analysis(1, "A");
    textKey[0] = std::string("A-17");
    JetRow badDate = analysis(2, "B");
    // More than 27000 years before day zero. The key of this row is good, so the message can name
    // it by uniqueid; rows with a bad key are named by their position, counted from 1.
    badDate[std::size_t(Column::Date)] = DateTime{-1.0e7};
    const Refusal refusals[] = {
        {"one column missing",
         without({Column::HoursPerDay}),
         {},
         Kind::MissingColumns,
         "lacks the column hoursPerDay in table Strain."},
        {"columns missing",
         without({Column::Posture, Column::StrainIndex}),
         {},
         Kind::MissingColumns,
         "lacks the columns posture, strainindex in table Strain."},
        {"a column of pictures",
         withOle,
         {},
         Kind::BadValue,
         "keeps task of table Strain as OLE Object"},
        {"no uniqueid",
         strainColumns(),
         {analysis(1, "A"), noKey},
         Kind::BadValue,
         "uniqueid is not a whole number (row 2)"},
        {"a fraction as uniqueid",
         strainColumns(),
         {fractionKey},
         Kind::BadValue,
         "uniqueid is not a whole number (row 1)"},
        {"a text as uniqueid",
         strainColumns(),
         {textKey},
         Kind::BadValue,
         "uniqueid is not a whole number (row 1)"},
        {"a uniqueid twice",
         strainColumns(),
         {analysis(4, "A"), analysis(4, "B")},
         Kind::BadValue,
         "holds two analyses with uniqueid 4 in table Strain."},
        {"a date Access cannot hold",
         strainColumns(),
         {analysis(1, "A"), badDate},
         Kind::BadValue,
         "column date of table Strain, uniqueid 2."},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        RowsReader reader(refusal.columns, refusal.rows);
        try {
            importStrainTable(reader, dir / "Old.mdb", dir / "New.mdb", false);
            ADD_FAILURE() << "converted";
        } catch (const AccessError& error) {
            EXPECT_EQ(error.kind(), refusal.kind);
            const std::string text = error.what();
            // The message must quote the source path, not the target's.
            EXPECT_NE(text.find("\"" + (dir / "Old.mdb").string() + "\""), std::string::npos)
                << text;
            EXPECT_NE(text.find(refusal.says), std::string::npos) << text;
        }
        // Neither a target nor a work file may remain. This also gives the next case an empty
        // directory, as all cases share one.
        EXPECT_TRUE(filesInDir().empty());
    }
}

TEST_F(StrainImport, FilesWithoutATableStrainOrNotFromAccessAreRefused) {
    const fs::path vantrelFile = dir / "Vantrel.mdb";
    vantrel::data::createStrainDatabase(vantrelFile);
    const fs::path textFile = dir / "notes.mdb";
    vantrel::testing::writeBytes(textFile, "Strain Index notes\n");
    const fs::path noStrain = dir / "DateTest.mdb";
    fs::copy_file(vantrel::testing::jet4Fixture(), noStrain);
    // The listing every refusal below is compared with; it must be taken after the three files are
    // made.
    const std::vector<std::string> before = filesInDir();
    const std::string vantrelBytes = vantrel::testing::readBytes(vantrelFile);

    struct Case {
        fs::path file;
        Kind kind;
        const char* says;
    };
    // The first file is one this program makes itself: its .mdb name does not make it an Access
    // database, so converting it again is refused.
    for (const Case& c : {Case{vantrelFile, Kind::NotAccess, "is not a Microsoft Access database."},
                          Case{textFile, Kind::NotAccess, "is not a Microsoft Access database."},
                          Case{noStrain, Kind::NoSuchTable, "has no table Strain."}}) {
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(c.file.string() + (inPlace ? " in place" : " to a new file"));
            try {
                importAccessDatabase(c.file, inPlace ? c.file : dir / "New.mdb");
                ADD_FAILURE() << "converted";
            } catch (const AccessError& error) {
                EXPECT_EQ(error.kind(), c.kind);
                // Compares the whole message, so path, quotes and final full stop all count.
                EXPECT_EQ(std::string(error.what()),
                          "The Access database \"" + c.file.string() + "\" " + c.says);
            }
            EXPECT_EQ(filesInDir(), before);
        }
    }
    EXPECT_EQ(vantrel::testing::readBytes(vantrelFile), vantrelBytes);
}

TEST_F(StrainImport, AnExistingTargetIsNeverOverwritten) {
    const fs::path target = dir / "New.mdb";
    vantrel::testing::writeBytes(target, "keep me");
    const fs::path old = dir / "Old.mdb";
    fs::copy_file(vantrel::testing::jet4Fixture(), old);
    EXPECT_THROW(importAccessDatabase(old, target), AccessError);
    // Columns and row are valid here, which leaves the existing target as the reason to refuse.
    RowsReader reader(strainColumns(), {analysis(1, "A")});
    EXPECT_THROW(importStrainTable(reader, old, target, false), AccessError);
    EXPECT_EQ(vantrel::testing::readBytes(target), "keep me");
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"New.mdb", "Old.mdb"}));
}

// A reader that fails part-way, as a damaged page would.
class FailingReader : public RowsReader {
public:
    using RowsReader::RowsReader;
    // Throws on the third call, so two rows have already been handed over when the failure comes.
    bool next(JetRow& row) override {
        if (++read_ == 3)
            throw AccessError(Kind::Unreadable, "page 7 is damaged");
        return RowsReader::next(row);
    }

private:
    // Counts the calls of next, including the one that throws.
    int read_ = 0;
};

TEST_F(StrainImport, AReadFailurePartWayLeavesTheOriginalInPlaceAndNothingElse) {
    const fs::path original = accessOriginal();
    const std::string bytes = vantrel::testing::readBytes(original);
    FailingReader reader(strainColumns(), {analysis(1, "A"), analysis(2, "B"), analysis(3, "C")});
    EXPECT_THROW(importStrainTable(reader, original, original, true), AccessError);
    // Neither a work file nor a .access copy may be left: the original may be set aside only once
    // all rows have been read.
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"Strain.mdb"}));
    EXPECT_EQ(vantrel::testing::readBytes(original), bytes);
}

// Rows made on demand, so that a conversion lasts long enough to be killed.
class ManyRowsReader : public TableReader {
public:
    explicit ManyRowsReader(std::uint64_t count) : columns_(strainColumns()), count_(count) {}
    const std::vector<JetColumn>& columns() const override { return columns_; }
    bool next(JetRow& row) override {
        if (made_ == count_)
            return false;
        ++made_;
        // made_ has just been raised, so the uniqueids run from 1 to count_ without gaps or
        // repeats.
        row = analysis(std::int64_t(made_), "Department " + std::to_string(made_));
        return true;
    }

private:
    std::vector<JetColumn> columns_;
    std::uint64_t count_;
    std::uint64_t made_ = 0;
};

// Runs a conversion in a child process and kills it with SIGKILL once it has
// written `killAfter` rows (told through a pipe).
void convertAndKill(const fs::path& source, const fs::path& target, bool inPlace,
                    std::uint64_t rows, std::uint64_t killAfter) {
    // killAfter must lie between 1 and rows, and well below rows, so that work is still left when
    // the signal arrives. A failed ASSERT only returns from this function; the calling test goes
    // on.
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(told[0]);
        ManyRowsReader reader(rows);
        try {
            importStrainTable(reader, source, target, inPlace, [&](std::uint64_t n) {
                // Equality makes this fire for one row only, so a single byte goes through the
                // pipe.
                if (n == killAfter) {
                    const char byte = 'k';
                    (void)!write(told[1], &byte, 1);
                    // Goes on converting until the signal arrives.
                }
            });
        } catch (...) {
            // The child leaves by _exit on both paths. Returning would let it carry on with the
            // test run as a second copy of the parent.
            _exit(2);
        }
        _exit(0);
    }
    // The parent has to drop its own writing end: otherwise the read below would wait for ever if
    // the child ended without sending its byte.
    close(told[1]);
    char byte = 0;
    ASSERT_EQ(read(told[0], &byte, 1), 1) << "the conversion ended before it could be killed";
    kill(child, SIGKILL);
    close(told[0]);
    int status = 0;
    // Once this returns the child is gone, so the files no longer change while the caller inspects
    // them.
    waitpid(child, &status, 0);
    // A child that reached one of its _exit calls was not ended by the signal, and the test would
    // then prove nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the conversion finished before the kill";
}

TEST_F(StrainImport, AConversionKilledPartWayLeavesTheOriginalUntouchedAndNoConvertedFile) {
    const fs::path original = accessOriginal();
    const std::string bytes = vantrel::testing::readBytes(original);
    // One kill comes right after the first row, the other after a tenth of the 200000 rows, when
    // far more has been written.
    for (const std::uint64_t killAfter : {std::uint64_t{1}, std::uint64_t{20000}}) {
        SCOPED_TRACE(killAfter);
        convertAndKill(original, original, true, 200000, killAfter);
        EXPECT_EQ(vantrel::testing::readBytes(original), bytes);
        // The original must not have been renamed yet, since the conversion had not finished.
        EXPECT_FALSE(fs::exists(dir / "Strain.mdb.access"));
        // At most the work files of the killed conversions, under names of their own.
        for (const std::string& name : filesInDir())
            EXPECT_TRUE(name == "Strain.mdb" || name.find(".mdb.converting") != std::string::npos)
                << name;

        convertAndKill(original, dir / "New.mdb", false, 200000, killAfter);
        EXPECT_FALSE(fs::exists(dir / "New.mdb"));
        EXPECT_EQ(vantrel::testing::readBytes(original), bytes);
    }
    // The next conversion clears what the killed ones left.
    RowsReader reader(strainColumns(), {analysis(1, "A")});
    // Two conversions follow, one for each target used above, and the listing afterwards must be
    // free of work files from both.
    importStrainTable(reader, original, original, true);
    RowsReader other(strainColumns(), {analysis(1, "A")});
    // Strain.mdb is now the converted file, so the kept Access file is named as the source.
    importStrainTable(other, dir / "Strain.mdb.access", dir / "New.mdb", false);
    EXPECT_EQ(filesInDir(),
              (std::vector<std::string>{"New.mdb", "Strain.mdb", "Strain.mdb.access"}));
    EXPECT_EQ(vantrel::testing::readBytes(dir / "Strain.mdb.access"), bytes);
}

} // namespace
