// vantrel --score-jobs IN.csv OUT.csv: spreadsheet rows in, scored rows out,
// and every row that cannot be scored named with its line, nothing written.

#include "app/ScoreJobs.h"
#include "app/CommandLine.h"
#include "app/CsvRecords.h"
#include "data/CsvExport.h"
#include "model/rsi/Scores.h"
#include "support/CsvReader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace csv = vantrel::testing::csv;
using vantrel::testing::TempDir;

// Binary mode keeps CRLF, NUL and non-UTF-8 bytes as given, which the line-end and encoding tests
// depend on. The stream is a temporary, so it is flushed and closed when the statement ends, and a
// run started right after sees the whole file. An existing file is replaced.
void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Returns the raw bytes, so tests can compare files byte for byte. A file that cannot be opened
// gives an empty string rather than an error, so a test that must tell a missing file from an
// empty one checks for existence as well.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads a score as strictly as possible: std::from_chars ignores the locale and takes neither
// leading spaces nor a plus sign. The NAN start value stays when nothing can be read, and NAN
// compares equal to no figure, so the caller's own check fails too.
double number(const std::string& text) {
    double value = NAN;
    // The end has to be compared as well as the error code: for "3,706" from_chars succeeds with 3
    // and stops at the comma, and only the end position shows that text is left over.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

// What one in-process run gave back: the exit status the program would end with, and the texts for
// standard output and standard error kept apart, so that a test can demand that one of them is
// empty.
struct Outcome {
    int status = 0;
    std::string out, err;
};

// Runs the command inside the test process with string streams in place of the standard ones. The
// decimal mark of the session is passed in, with "." as the default, so that expected messages do
// not hang on the settings of the machine that runs the tests.
Outcome score(const std::filesystem::path& in, const std::filesystem::path& out,
              vantrel::data::CsvTexts texts = vantrel::data::CsvTexts::SpreadsheetSafe,
              char sessionDecimal = '.') {
    std::ostringstream o, e;
    Outcome run;
    run.status = vantrel::app::scoreJobsCommand(in, out, o, e, texts, sessionDecimal);
    run.out = o.str();
    run.err = e.str();
    return run;
}

// The output as rows of named fields, the header first.
struct Table {
    // Holds the column order, which the rows lose because a std::map sorts its keys. Tests of the
    // column order look here, tests of values look in the rows.
    std::vector<std::string> names;
    std::vector<std::map<std::string, std::string>> rows;
};

// Parses scored output with the tests' own CSV parser instead of the program's reader, so that a
// mistake shared by the program's reader and writer would still show. Output without any record
// makes at(0) throw, which fails the calling test.
Table readTable(const std::string& bytes) {
    // The byte order mark is three bytes long, which is why parsing starts at offset 3. The check
    // is an EXPECT because an ASSERT returns without a value and cannot be used in a function that
    // returns a table.
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    const std::vector<csv::Record> records = csv::parse(std::string_view(bytes).substr(3));
    Table table;
    for (const csv::Field& f : records.at(0))
        table.names.push_back(f.text);
    for (std::size_t r = 1; r < records.size(); ++r) {
        // Fields are matched to names by position, so a record with a field too few or too many
        // would put values under the wrong name. The row number counts from 1, with the header as
        // record 0.
        EXPECT_EQ(records[r].size(), table.names.size()) << "row " << r;
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < records[r].size(); ++i)
            row[table.names[i]] = records[r][i].text;
        table.rows.push_back(row);
    }
    return table;
}

// Columns in an order of their own, a column the program does not know
// (holding a comma, quotes and a line break), two jobs, one task seen again
// after another, and the three tasks of unequal hours of rsi_expected.py.
const std::string kJobs =
    "note,task,job,subtask,task_hours,posture,posture_degrees,intensity,efforts_per_minute,"
    "seconds_per_exertion\r\n"
    "the example,Insert,Cell 1,press,8,extension,20,0.3,10,2\r\n"
    "\"rotation, \"\"A\"\"\nsecond line\",Sort,Line 3,pick,0.5,extension,0,0.2,8,1\r\n"
    ",Pack,Line 3,fold,6,flexion,30,0.5,15,2\r\n"
    ",Tape,Line 3,seal,1.5,extension,50,0.7,4,5\r\n"
    ",Pack,Line 3,stack, 6 ,Extension,10,0.3,20,1\r\n";

// Follows one file through the whole command: summary, column order, copied inputs and scores.
// Pack stands on the third and fifth data rows with Tape between them, so the test also shows that
// rows are grouped by job and task and not by being next to each other.
TEST(ScoreJobs, RepeatsEveryRowAndAddsTheScores) {
    TempDir dir;
    writeFile(dir.path() / "in.csv", kJobs);
    const Outcome run = score(dir.path() / "in.csv", dir.path() / "out.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "5 sub-tasks of 4 tasks in 2 jobs scored into \"" +
                           (dir.path() / "out.csv").string() + "\".\n");
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv.part"));

    const std::string bytes = readFile(dir.path() / "out.csv");
    const Table table = readTable(bytes);
    // The ten input columns come first in the order of the file, the unknown "note" among them,
    // and the eight score columns are appended behind them.
    EXPECT_EQ(table.names,
              (std::vector<std::string>{"note", "task", "job", "subtask", "task_hours", "posture",
                                        "posture_degrees", "intensity", "efforts_per_minute",
                                        "seconds_per_exertion", "IM", "EM", "DM", "PM", "HM", "RSI",
                                        "COSI", "CUSI"}));
    ASSERT_EQ(table.rows.size(), 5u);
    // The inputs as they were, in the order they were.
    EXPECT_EQ(table.rows[1].at("note"), "rotation, \"A\"\nsecond line");
    // The spaces around the 6 are ignored when the number is read but kept when the row is copied.
    // The row also has to agree with the plain "6" of the other Pack row, so hours are compared as
    // numbers and not as texts.
    EXPECT_EQ(table.rows[4].at("task_hours"), " 6 ");
    // The capital letter is accepted as the same posture and is copied as typed, not normalised to
    // lower case.
    EXPECT_EQ(table.rows[4].at("posture"), "Extension");
    EXPECT_EQ(table.rows[3].at("subtask"), "seal");

    // By hand: 3.706 x 2.6 x 1.07 x 1 x 1.00015 = 10.31; the decimal reckoning
    // of rsi_expected.py gives the rest.
    const auto& example = table.rows[0];
    // These are compared as text, which checks the format too: 3.706 has no trailing zeros or
    // rounding noise, and a multiplier of one is written "1" and not "1.0".
    EXPECT_EQ(example.at("IM"), "3.706");
    EXPECT_EQ(example.at("EM"), "2.6");
    EXPECT_EQ(example.at("DM"), "1.07");
    EXPECT_EQ(example.at("PM"), "1");
    EXPECT_NEAR(number(example.at("HM")), 1.00015, 0.000005);
    EXPECT_NEAR(number(example.at("RSI")), 10.311635820300685, 1e-12);
    // Cell 1 has one task with one sub-task, so there is nothing to combine and both composite
    // scores must be the RSI itself, down to the last digit of the text.
    EXPECT_EQ(example.at("COSI"), example.at("RSI"));
    EXPECT_EQ(example.at("CUSI"), example.at("RSI"));
    // Pairs of row index and expected COSI. Rows 2 and 4 are the two sub-tasks of Pack, so they
    // carry the same COSI, while rows 1 and 3 belong to Sort and Tape.
    const std::vector<std::pair<std::size_t, double>> cosi{{1, 1.8187591907831107},
                                                           {2, 46.24866712328083},
                                                           {3, 16.232894681748892},
                                                           {4, 46.24866712328083}};
    for (const auto& [row, expected] : cosi) {
        EXPECT_NEAR(number(table.rows[row].at("COSI")), expected, 1e-11) << "row " << row;
        EXPECT_NEAR(number(table.rows[row].at("CUSI")), 48.70005028646813, 1e-11) << row;
    }
    // The two Pack rows keep RSIs of their own. Their plain sum, 33.711 + 12.788 = 46.499, is
    // above the COSI of 46.249 expected above, so a simple addition in place of the composite
    // would be caught.
    EXPECT_NEAR(number(table.rows[2].at("RSI")), 33.7113368004888, 1e-11);
    EXPECT_NEAR(number(table.rows[4].at("RSI")), 12.788076929247877, 1e-11);
    // RFC 4180 as written: CRLF after every record, quotes where needed.
    EXPECT_NE(bytes.find("\"rotation, \"\"A\"\"\nsecond line\",Sort,"), std::string::npos);
    // The last record ends in CRLF as well, while the line break inside the quoted note stays the
    // bare LF it was in the input.
    EXPECT_TRUE(bytes.ends_with("\r\n"));
}

// Spanish Excel's CSV: ";" between fields and a decimal comma. OUT is
// written the same way, with the same figures as from the "," file.
TEST(ScoreJobs, ReadsASemicolonFileWithDecimalCommasAndWritesItBackSo) {
    // The same five rows as kJobs, so the figures can be compared column by column. The comma in
    // the note has become a semicolon, since it is now the semicolon that forces a field into
    // quotes.
    const std::string semicolons =
        "note;task;job;subtask;task_hours;posture;posture_degrees;intensity;efforts_per_minute;"
        "seconds_per_exertion\r\n"
        "the example;Insert;Cell 1;press;8;extension;20;0,3;10;2\r\n"
        "\"rotation; \"\"A\"\"\nsecond line\";Sort;Line 3;pick;0,5;extension;0;0,2;8;1\r\n"
        ";Pack;Line 3;fold;6;flexion;30;0,5;15;2\r\n"
        ";Tape;Line 3;seal;1,5;extension;50;0.7;4;5\r\n" // a point is read as well
        ";Pack;Line 3;stack; 6 ;Extension;10;0,3;20;1\r\n";
    TempDir dir;
    writeFile(dir.path() / "in.csv", semicolons);
    writeFile(dir.path() / "commas.csv", kJobs);
    const Outcome run = score(dir.path() / "in.csv", dir.path() / "out.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "5 sub-tasks of 4 tasks in 2 jobs scored into \"" +
                           (dir.path() / "out.csv").string() + "\".\n");
    // Scores the comma file as the reference for the comparison below. The path ends in another
    // name so that both results are there at the same time.
    ASSERT_EQ(score(dir.path() / "commas.csv", dir.path() / "commas-out.csv").status, 0);

    const std::string bytes = readFile(dir.path() / "out.csv");
    // The separator of the input is used for the added score columns as well as for the copied
    // ones; a mix of the two would break the header into wrong fields.
    EXPECT_NE(bytes.find("\xEF\xBB\xBFnote;task;job;subtask;task_hours;posture;posture_degrees;"
                         "intensity;efforts_per_minute;seconds_per_exertion;IM;EM;DM;PM;HM;RSI;"
                         "COSI;CUSI\r\n"),
              std::string::npos)
        << bytes;
    // The copied 0,3 is as typed, and the program's own figures follow the same style: 3.706
    // becomes 3,706 and the hours multiplier starts with 1,000. None of them needs quotes, because
    // the comma does not separate fields here.
    EXPECT_NE(bytes.find("\r\nthe example;Insert;Cell 1;press;8;extension;20;0,3;10;2;3,706;2,6;"
                         "1,07;1;1,000"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("\"rotation; \"\"A\"\"\nsecond line\";Sort;"), std::string::npos);

    // The program's own reader is used here because its separator can be set. That is done before
    // the first record is taken; the second reader is left at its default, the comma.
    vantrel::app::CsvRecordReader semicolonRows(std::string_view(bytes).substr(3));
    semicolonRows.setSeparator(';');
    const std::string commaBytes = readFile(dir.path() / "commas-out.csv");
    vantrel::app::CsvRecordReader commaRows(std::string_view(commaBytes).substr(3));
    vantrel::app::CsvRecord mine, theirs;
    std::size_t rows = 0;
    while (commaRows.next(theirs)) {
        ASSERT_TRUE(semicolonRows.next(mine));
        ASSERT_EQ(mine.fields.size(), theirs.fields.size());
        // Columns 0 to 9 are the inputs, which differ between the two files in their decimal marks
        // and in the note. The eight score columns start at index 10.
        for (std::size_t i = 10; i < theirs.fields.size(); ++i) {
            std::string expected = theirs.fields[i];
            // Only the decimal mark may differ, so the texts are compared after swapping it, which
            // is stricter than comparing values. The header passes through the same loop
            // unchanged, as the score names hold no point.
            std::replace(expected.begin(), expected.end(), '.', ',');
            EXPECT_EQ(mine.fields[i], expected) << "row " << rows << ", column " << i;
        }
        ++rows;
    }
    // One header and five data rows. The count guards against a loop that ended early and compared
    // little or nothing.
    EXPECT_EQ(rows, 6u);
    // The semicolon file must end at the same record; the loop above stops with the comma file and
    // would not notice extra rows.
    EXPECT_FALSE(semicolonRows.next(mine));
}

// Messages of a ";" file: what was typed as typed, the program's own
// figures with the session's decimal mark, the decimal comma allowed.
TEST(ScoreJobs, MessagesOfASemicolonFileTellFiguresAsTheSessionWritesThem) {
    const std::string header = "job;task;task_hours;subtask;intensity;efforts_per_minute;"
                               "seconds_per_exertion;posture;posture_degrees\r\n";
    const std::string in = header + "J;T;8,5;a;0,3;25;2,5;extension;20\r\n"
                                    "J;T;6,5;b;0,3;1;1;extension;20\r\n"
                                    "J;U;1;c;0,3x;1;1;extension;20\r\n";
    for (const char decimal : {',', '.'}) {
        SCOPED_TRACE(decimal);
        TempDir dir;
        writeFile(dir.path() / "in.csv", in);
        const Outcome run = score(dir.path() / "in.csv", dir.path() / "out.csv",
                                  vantrel::data::CsvTexts::SpreadsheetSafe, decimal);
        EXPECT_EQ(run.status, 1);
        const std::string d(1, decimal);
        for (const std::string& message :
             {"line 2: efforts_per_minute × seconds_per_exertion: Efforts per minute × seconds "
              "per exertion is 62" +
                  d + "5 seconds of exertion per minute",
              "line 3: task_hours 6,5 differs from 8" + d + "5 on line 2",
              std::string("line 4: intensity: Intensity \"0,3x\" is not one number; enter a "
                          "number from 0 to 1, with \",\" or \".\" as the decimal point.")})
            EXPECT_NE(run.err.find(message), std::string::npos)
                << "wanted: " << message << "\ngot: " << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv"));
    }
}

// The jobs file of --export-csv as it is: its own scores are replaced, and
// the rows of a job without tasks and of a task without sub-tasks are
// copied through without scores.
TEST(ScoreJobs, ScoresTheJobsFileOfExportCsvAsItIs) {
    // The old scores 9 and 999 are values the calculation does not give for this row, so any that
    // survived would be seen. The second row has a task with hours but no sub-task, and the third
    // has a job and nothing more.
    const std::string exported =
        "\xEF\xBB\xBFjob_id,department,job,date,analyst,strain_uniqueid,proposal_of,task_id,task,"
        "task_hours,subtask_id,subtask,intensity,intensity_scale,efforts_per_minute,"
        "seconds_per_exertion,posture,posture_degrees,IM,EM,DM,PM,HM,RSI,COSI,CUSI,notes\r\n"
        "1,Assembly,Cell 1,,,,,1,Insert,8,1,press,0.3,fraction,10,2,extension,20,"
        "9,9,9,9,9,999,999,999,\"see, below\"\r\n"
        "1,Assembly,Cell 1,,,,,2,Check,2,,,,,,,,,,,,,,,,,\"see, below\"\r\n"
        "2,Assembly,Empty,,,,,,,,,,,,,,,,,,,,,,,,\r\n";
    TempDir dir;
    writeFile(dir.path() / "in.csv", exported);
    const Outcome run = score(dir.path() / "in.csv", dir.path() / "out.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    // The two rows without a sub-task are left out of the counts, so the task Check and the job
    // Empty do not appear in them. With counts of one the words must be in the singular.
    EXPECT_EQ(run.out, "1 sub-task of 1 task in 1 job scored into \"" +
                           (dir.path() / "out.csv").string() + "\".\n");
    const Table table = readTable(readFile(dir.path() / "out.csv"));
    // The score columns stood before "notes" in the input. They are dropped from there and
    // appended at the end, so "notes" moves up behind "posture_degrees" and each score name
    // appears once.
    EXPECT_EQ(table.names, (std::vector<std::string>{"job_id",
                                                     "department",
                                                     "job",
                                                     "date",
                                                     "analyst",
                                                     "strain_uniqueid",
                                                     "proposal_of",
                                                     "task_id",
                                                     "task",
                                                     "task_hours",
                                                     "subtask_id",
                                                     "subtask",
                                                     "intensity",
                                                     "intensity_scale",
                                                     "efforts_per_minute",
                                                     "seconds_per_exertion",
                                                     "posture",
                                                     "posture_degrees",
                                                     "notes",
                                                     "IM",
                                                     "EM",
                                                     "DM",
                                                     "PM",
                                                     "HM",
                                                     "RSI",
                                                     "COSI",
                                                     "CUSI"}));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0].at("IM"), "3.706");
    EXPECT_NEAR(number(table.rows[0].at("RSI")), 10.311635820300685, 1e-12);
    EXPECT_EQ(table.rows[0].at("notes"), "see, below");
    // A row without a sub-task gets empty score fields, not 0, which would read as a real result,
    // and not the old values, which would be out of date.
    for (const std::size_t bare : {1u, 2u}) {
        SCOPED_TRACE(bare);
        for (const char* name : {"IM", "EM", "DM", "PM", "HM", "RSI", "COSI", "CUSI"})
            EXPECT_EQ(table.rows[bare].at(name), "") << name;
    }
    EXPECT_EQ(table.rows[1].at("task"), "Check");
    EXPECT_EQ(table.rows[2].at("job"), "Empty");
}

// Each figure is the shortest text that reads back as the very double the
// calculation gave.
TEST(ScoreJobs, NumbersReadBackAsTheSameDoubles) {
    TempDir dir;
    writeFile(dir.path() / "in.csv", kJobs);
    ASSERT_EQ(score(dir.path() / "in.csv", dir.path() / "out.csv").status, 0);
    const Table table = readTable(readFile(dir.path() / "out.csv"));
    using namespace vantrel::model::rsi;
    // The sub-tasks are given in the order of the rows, fold before stack. The figures below are
    // compared for exact equality, so the model must be fed just as the command feeds it.
    const Task pack{{{0.5, 15, 2, Posture::Flexion, 30}, {0.3, 20, 1, Posture::Extension, 10}}, 6};
    const Task sort{{{0.2, 8, 1, Posture::Extension, 0}}, 0.5};
    const Task tape{{{0.7, 4, 5, Posture::Extension, 50}}, 1.5};
    // The tasks stand in the order in which the file first names them, which makes Pack the task
    // at index 1. Its first sub-task, fold, is data row 2 of the table.
    const JobScore line3 = scoreJob({sort, pack, tape});
    const SubtaskScore& fold = line3.tasks[1].subtasks[0];
    const auto& row = table.rows[2];
    const std::vector<std::pair<const char*, double>> figures{{"IM", fold.im},
                                                              {"EM", fold.em},
                                                              {"DM", fold.dm},
                                                              {"PM", fold.pm},
                                                              {"HM", fold.hm},
                                                              {"RSI", fold.rsi},
                                                              {"COSI", line3.tasks[1].cosi},
                                                              {"CUSI", line3.cusi}};
    for (const auto& [name, value] : figures) {
        // An exact comparison on purpose, unlike the EXPECT_NEAR checks elsewhere: a figure
        // rounded to, say, 15 digits would pass a tolerance and fail here.
        EXPECT_EQ(number(row.at(name)), value) << name;
        char shorter[32];
        // One digit fewer would no longer read back as the same double.
        const std::string& text = row.at(name);
        // Counts the characters other than the point, so "3.706" gives 4, and the zero before the
        // point of a figure below one counts too. A text with an exponent gives 0, which skips the
        // check that follows.
        const std::size_t digits = text.find_first_of("eE") == std::string::npos
                                       ? text.size() - (text.find('.') != std::string::npos)
                                       : 0;
        if (digits > 2) {
            // For a count of 4 the precision is 2, so 3.706 is printed as 3.7 and must read back
            // as another double. The condition above keeps the precision at 1 or more.
            const int n = std::snprintf(shorter, sizeof shorter, "%.*g", int(digits) - 2, value);
            EXPECT_NE(number(std::string(shorter, std::size_t(n))), value) << name << " " << text;
        }
    }
}

// A rating of 3 on the ten-point scale has to give the same multiplier and RSI as the intensity
// 0.3 in the first row of kJobs. The file ends its lines with a bare LF, which is accepted like
// CRLF.
TEST(ScoreJobs, TakesBorgCR10InsteadOfIntensity) {
    TempDir dir;
    writeFile(dir.path() / "in.csv",
              "job,task,task_hours,subtask,borg_cr10,efforts_per_minute,seconds_per_exertion,"
              "posture,posture_degrees\n"
              "Cell 1,Insert,8,press,3,10,2,extension,20\n");
    ASSERT_EQ(score(dir.path() / "in.csv", dir.path() / "out.csv").status, 0);
    const Table table = readTable(readFile(dir.path() / "out.csv"));
    EXPECT_EQ(table.rows.at(0).at("IM"), "3.706");
    EXPECT_NEAR(number(table.rows[0].at("RSI")), 10.311635820300685, 1e-12);
}

// Equal RSIs with different efforts: the order of the rows decides.
TEST(ScoreJobs, TiedSubtasksCountInTheOrderOfTheRows) {
    // The two files hold the same two rows in opposite order, and their expected COSIs differ:
    // 10.244 with A first, 9.360 with B first. A sort that did not keep tied rows in file order
    // could give either figure for either file.
    const std::string header = "job,task,task_hours,subtask,intensity,efforts_per_minute,"
                               "seconds_per_exertion,posture,posture_degrees\n";
    const std::string a = "J,T,4,A,0.3,1.5,11,extension,10\n";
    const std::string b = "J,T,4,B,0.3,9.25,1,extension,20\n";
    TempDir dir;
    writeFile(dir.path() / "ab.csv", header + a + b);
    writeFile(dir.path() / "ba.csv", header + b + a);
    ASSERT_EQ(score(dir.path() / "ab.csv", dir.path() / "ab.out.csv").status, 0);
    ASSERT_EQ(score(dir.path() / "ba.csv", dir.path() / "ba.out.csv").status, 0);
    // Row 0 is A in one file and B in the other, but the COSI is the figure of the whole task, so
    // the first row serves for both.
    EXPECT_NEAR(number(readTable(readFile(dir.path() / "ab.out.csv")).rows[0].at("COSI")),
                10.24424184475767, 1e-11);
    EXPECT_NEAR(number(readTable(readFile(dir.path() / "ba.out.csv")).rows[0].at("COSI")),
                9.359887912183213, 1e-11);
}

const std::string kHeader = "job,task,task_hours,subtask,intensity,efforts_per_minute,"
                            "seconds_per_exertion,posture,posture_degrees\r\n";

// One input that must be refused, shared by two tests. The messages are looked up as parts of
// standard error, so a case may give just the piece that matters to it.
struct Refused {
    const char* name;
    std::string in;
    std::vector<std::string> messages; // each must appear on stderr, one to a line
};

TEST(ScoreJobs, NamesEveryRowItCannotScoreAndWritesNothing) {
    const std::string ok = "J,T,8,s,0.3,10,2,extension,20\r\n";
    const std::vector<Refused> cases{
        {"an empty file", "", {"in.csv, line 1: the file is empty"}},
        {"a missing column",
         "job,task,subtask,intensity,efforts_per_minute,seconds_per_exertion,posture\r\n",
         {"in.csv, line 1: the header row lacks the columns task_hours, posture_degrees"}},
        {"no intensity at all",
         "job,task,task_hours,subtask,efforts_per_minute,seconds_per_exertion,posture,"
         "posture_degrees\r\n",
         {"line 1: the header row lacks the column intensity (or borg_cr10)"}},
        {"intensity and CR-10 both",
         "borg_cr10," + kHeader,
         {"line 1: there are columns intensity and borg_cr10; keep one of them"}},
        {"a column named twice", "job," + kHeader, {"line 1: the column \"job\" is named twice"}},
        {"a score column named twice",
         "rsi,RSI," + kHeader,
         {"line 1: the column \"RSI\" is named twice"}},
        {"a row short of fields",
         kHeader + ok + "J,T,8,s,0.3,10,2,extension\r\n",
         {"in.csv, line 3: 8 fields where the header row has 9"}},
        {"text for a number",
         kHeader + "J,T,8,s,abc,10,2,extension,20\r\n",
         {"in.csv, line 2: intensity: Intensity \"abc\" is not one number; enter a number from "
          "0 to 1, with \".\" as the decimal point."}},
        {"a decimal comma",
         kHeader + "J,T,8,s,\"0,3\",10,2,extension,20\r\n",
         {"line 2: intensity: Intensity \"0,3\" is not one number"}},
        {"an empty field",
         kHeader + "J,T,8,s,0.3,,2,extension,20\r\n",
         {"line 2: efforts_per_minute: Efforts per minute is empty; enter a number above 0."}},
        {"intensity above 1",
         kHeader + "J,T,8,s,1.5,10,2,extension,20\r\n",
         {"line 2: intensity: Intensity 1.5 is outside the allowed range; enter a number from 0 "
          "to 1."}},
        {"CR-10 above 10",
         "job,task,task_hours,subtask,borg_cr10,efforts_per_minute,seconds_per_exertion,posture,"
         "posture_degrees\r\nJ,T,8,s,11,10,2,extension,20\r\n",
         {"line 2: borg_cr10: Borg CR-10 11 is outside the allowed range; enter a number from 0 "
          "to 10."}},
        {"no efforts",
         kHeader + "J,T,8,s,0.3,0,2,extension,20\r\n",
         {"line 2: efforts_per_minute: Efforts per minute 0 is outside the allowed range; enter "
          "a number above 0."}},
        {"negative seconds",
         kHeader + "J,T,8,s,0.3,10,-2,extension,20\r\n",
         {"line 2: seconds_per_exertion: Seconds per exertion -2 is outside"}},
        {"an unknown posture",
         kHeader + "J,T,8,s,0.3,10,2,bent,20\r\n",
         {"line 2: posture: Posture \"bent\" is neither flexion nor extension."}},
        {"an angle beyond 90",
         kHeader + "J,T,8,s,0.3,10,2,flexion,95\r\n",
         {"line 2: posture_degrees: Posture degrees 95 is outside the allowed range; enter a "
          "number from 0 to 90."}},
        {"no hours",
         kHeader + "J,T,0,s,0.3,10,2,extension,20\r\n",
         {"line 2: task_hours: Hours per day 0 is outside the allowed range; enter a number "
          "above 0 and at most 24."}},
        {"more than a day",
         kHeader + "J,T,25,s,0.3,10,2,extension,20\r\n",
         {"line 2: task_hours: Hours per day 25 is outside"}},
        {"more than a minute of exertion",
         kHeader + "J,T,8,s,0.3,20,3.5,extension,20\r\n",
         {"line 2: efforts_per_minute × seconds_per_exertion: Efforts per minute × seconds per "
          "exertion is 70 seconds of exertion per minute; it can be at most 60."}},
        {"sub-tasks over a minute together",
         kHeader + "J,T,8,a,0.3,10,3,extension,20\r\nK,T,8,b,0.3,10,3,extension,20\r\n"
                   "J,T,8,c,0.3,10,3.5,extension,20\r\n",
         {"in.csv, line 2: job \"J\", task \"T\" (lines 2, 4): The sub-tasks of the task "
          "together exert for 65 seconds per minute"}},
        {"tasks over a day",
         kHeader + "J,A,16,a,0.3,10,2,extension,20\r\nJ,B,8.5,b,0.3,10,2,extension,20\r\n",
         {"in.csv, line 2: job \"J\" (lines 2, 3): The tasks of the job add up to 24.5 hours "
          "per day; together they can be at most 24."}},
        {"hours that disagree",
         kHeader + ok + "J,T,6,t,0.3,10,2,extension,20\r\n",
         {"in.csv, line 3: task_hours 6 differs from 8 on line 2 for job \"J\", task \"T\"; the "
          "sub-tasks of a task share its hours"}},
        {"every bad row, each on its line",
         kHeader + "J,T,8,s,x,10,2,extension,20\r\n\"multi\nline\",T,8,s,0.3,10,2,extension,20\r\n"
                   "K,T,8,s,0.3,10,2,sideways,20\r\n",
         {"line 2: intensity:", "line 5: posture:", "vantrel: 2 problems in "}},
        {"a quote left open",
         kHeader + ok + "J,\"T,8,s,0.3,10,2,extension,20\r\n",
         {"in.csv, line 3: a quoted field is not closed. No file was written."}},
        {"not UTF-8",
         kHeader + ok + "J,T\xE9,8,s,0.3,10,2,extension,20\r\n",
         {"in.csv, line 3: the text is not UTF-8. No file was written."}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir.path() / "in.csv", c.in);
        // An output file is put there beforehand, so that a run which opened or emptied it before
        // finding the fault would be noticed.
        writeFile(dir.path() / "out.csv", "kept");
        const Outcome run = score(dir.path() / "in.csv", dir.path() / "out.csv");
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.empty()) << run.out;
        for (const std::string& message : c.messages)
            EXPECT_NE(run.err.find(message), std::string::npos)
                << "wanted: " << message << "\ngot: " << run.err;
        // The closing sentence must be the last thing on standard error, whether the run ended in
        // a count of problems or broke off at a syntax error.
        EXPECT_TRUE(run.err.ends_with("No file was written.\n")) << run.err;
        // An OUT.csv that was there stays as it was, and nothing else appears.
        EXPECT_EQ(readFile(dir.path() / "out.csv"), "kept");
        // The folder may hold in.csv and out.csv and nothing else, which also rules out a
        // temporary file left behind under whatever name.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  2);
    }
}

// Both ends of the command are tried: an input that does not exist, and an output in a folder that
// does not exist and is not created. The messages carry the operating system's reason, so the user
// can tell a wrong path from other failures.
TEST(ScoreJobs, SaysWhenAFileCannotBeReadOrWritten) {
    TempDir dir;
    const Outcome missing = score(dir.path() / "none.csv", dir.path() / "out.csv");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.csv: could not be read: No such file or directory. No file "
                               "was written."),
              std::string::npos)
        << missing.err;

    writeFile(dir.path() / "in.csv", kJobs);
    const Outcome nowhere = score(dir.path() / "in.csv", dir.path() / "no folder" / "out.csv");
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("out.csv: could not be written: No such file or directory."),
              std::string::npos)
        << nowhere.err;
}

// OUT.csv named after a database by mistake: the database stays as it is,
// and a stranger's OUT.csv.part beside it is never touched.
TEST(ScoreJobs, NeverWritesOverADatabaseOrAnotherPartFile) {
    TempDir dir;
    writeFile(dir.path() / "in.csv", kJobs);
    // The length 16 is given because the text ends in a NUL, which a plain conversion from the
    // literal would drop. These are the bytes an SQLite 3 file begins with; the other 4080 are
    // filler that brings the file to 4096 bytes.
    const std::string database = std::string("SQLite format 3\0", 16) + std::string(4080, '\x01');
    writeFile(dir.path() / "Strain.mdb", database);
    const Outcome ontoDatabase = score(dir.path() / "in.csv", dir.path() / "Strain.mdb");
    EXPECT_EQ(ontoDatabase.status, 1);
    EXPECT_NE(ontoDatabase.err.find("is a database; writing over it would destroy it."),
              std::string::npos)
        << ontoDatabase.err;
    // Compared byte for byte, since a database that merely still exists could have been cut short
    // or changed.
    EXPECT_EQ(readFile(dir.path() / "Strain.mdb"), database);

    writeFile(dir.path() / "out.csv.part", "my notes");
    // The run must succeed although a file with the .part name is in the way: it may neither
    // refuse because of that file nor use it for its own writing.
    ASSERT_EQ(score(dir.path() / "in.csv", dir.path() / "out.csv").status, 0);
    EXPECT_EQ(readFile(dir.path() / "out.csv.part"), "my notes");
    EXPECT_EQ(readTable(readFile(dir.path() / "out.csv")).rows.size(), 5u);
}

// The input has to be read in full before the output takes its place. Emptying jobs.csv first
// would leave nothing to score, and the five rows at the end would be missing.
TEST(ScoreJobs, InAndOutMayBeTheSameFile) {
    TempDir dir;
    writeFile(dir.path() / "jobs.csv", kJobs);
    ASSERT_EQ(score(dir.path() / "jobs.csv", dir.path() / "jobs.csv").status, 0);
    EXPECT_EQ(readTable(readFile(dir.path() / "jobs.csv")).rows.size(), 5u);
}

TEST(ScoreJobs, TheCommandLineTakesInAndOut) {
    using vantrel::app::CommandLine;
    // The first entry stands for the program's name, as in argv, so the two operands follow the
    // option directly.
    const CommandLine command =
        vantrel::app::parseCommandLine({"vantrel", "--score-jobs", "in.csv", "out.csv"});
    EXPECT_EQ(command.action, CommandLine::Action::ScoreJobs);
    EXPECT_EQ(command.scoreJobsIn, "in.csv");
    EXPECT_EQ(command.scoreJobsOut, "out.csv");
    const CommandLine help = vantrel::app::parseCommandLine({"vantrel", "--help"});
    // The help line is compared with its spacing and line end, so a change to its wording or to
    // the column layout has to be made here too.
    EXPECT_TRUE(help.output.contains("      --score-jobs IN.csv OUT.csv      score the sub-tasks "
                                     "of IN.csv with the Revised Strain Index into OUT.csv and "
                                     "exit\n"))
        << help.output.toStdString();
    // One file too few, one too many, a database option between the two files, and a second action
    // on the same line. These are usage errors with exit code 2, while a file that cannot be
    // scored gives 1.
    for (const QStringList& wrong :
         {QStringList{"vantrel", "--score-jobs", "in.csv"},
          QStringList{"vantrel", "--score-jobs", "in.csv", "out.csv", "x.csv"},
          QStringList{"vantrel", "--score-jobs", "in.csv", "-d", "x.mdb", "out.csv"},
          QStringList{"vantrel", "--import-access", "old.mdb", "--score-jobs", "in.csv",
                      "out.csv"}}) {
        const CommandLine refused = vantrel::app::parseCommandLine(wrong);
        EXPECT_EQ(refused.exitCode, 2) << wrong.join(' ').toStdString();
    }
}

// The program itself, as a script would run it.
TEST(ScoreJobs, TheProgramExitsOneAndWritesNothingOnAFault) {
    TempDir dir;
    writeFile(dir.path() / "bad.csv", kHeader + "J,T,8,s,0.3,10,2,extension,200\r\n");
    writeFile(dir.path() / "good.csv", kJobs);
    const std::string program = VANTREL_PROGRAM;
    // Runs the program through the shell, with paths in single quotes so that spaces in them do no
    // harm. Both streams go to files in the folder that the next run overwrites, so a test must
    // read them before it calls this again.
    const auto run = [&](const std::string& in, const std::string& out) {
        const std::string command =
            "'" + program + "' --score-jobs '" + (dir.path() / in).string() + "' '" +
            (dir.path() / out).string() + "' >'" + (dir.path() / "stdout").string() + "' 2>'" +
            (dir.path() / "stderr").string() + "'";
        const int status = std::system(command.c_str());
        // An exit status is 0 or more, so -1 marks a shell that could not be started or was ended
        // by a signal and cannot be mistaken for the expected 0 or 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("bad.csv", "bad.out.csv"), 1);
    EXPECT_NE(readFile(dir.path() / "stderr").find("bad.csv, line 2: posture_degrees:"),
              std::string::npos)
        << readFile(dir.path() / "stderr");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "bad.out.csv"));
    EXPECT_EQ(run("good.csv", "good.out.csv"), 0);
    EXPECT_EQ(readTable(readFile(dir.path() / "good.out.csv")).rows.size(), 5u);
    // The file now holds the output of the second run, as the redirection emptied it first. A
    // successful run has to leave standard error empty, so that scripts may take text there as
    // trouble.
    EXPECT_TRUE(readFile(dir.path() / "stderr").empty());
}

// Vantrel's own jobs CSV names each job and task by its id: two jobs of one
// name, and two tasks of one name in a job, stay apart. Without the ids the
// names decide, and rows of one name are one job.
TEST(ScoreJobs, JobAndTaskIdsDecideWhichRowsBelongTogether) {
    // The rows of jobs 1 and 2 alternate and both are named "Assembly". Job 1 also has two tasks
    // named "Pack", with 6 and 1.5 hours, which would be a contradiction if the names decided.
    const std::string withIds =
        "job_id,job,task_id,task,task_hours,subtask,intensity,efforts_per_minute,"
        "seconds_per_exertion,posture,posture_degrees\r\n"
        "1,Assembly,10,Pack,6,fold,0.5,15,2,flexion,30\r\n"
        "2,Assembly,20,Pack,6,stack,0.2,8,1,extension,0\r\n"
        "1,Assembly,11,Pack,1.5,seal,0.7,4,5,extension,50\r\n"
        "2,Assembly,21,Tape,2,wrap,0.3,10,2,extension,20\r\n";
    TempDir dir;
    writeFile(dir.path() / "ids.csv", withIds);
    const Outcome run = score(dir.path() / "ids.csv", dir.path() / "ids.out.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("4 sub-tasks of 4 tasks in 2 jobs"), std::string::npos) << run.out;
    const Table table = readTable(readFile(dir.path() / "ids.out.csv"));
    ASSERT_EQ(table.rows.size(), 4u);

    using namespace vantrel::model::rsi;
    const Task fold{{{0.5, 15, 2, Posture::Flexion, 30}}, 6};
    const Task seal{{{0.7, 4, 5, Posture::Extension, 50}}, 1.5};
    const Task stack{{{0.2, 8, 1, Posture::Extension, 0}}, 6};
    const Task wrap{{{0.3, 10, 2, Posture::Extension, 20}}, 2};
    // Job 1 is made of rows 0 and 2, job 2 of rows 1 and 3, with the tasks in file order. The
    // scores come straight from the model, so the test checks the grouping and not the formula.
    const JobScore first = scoreJob({fold, seal});
    const JobScore second = scoreJob({stack, wrap});
    // A guard for the test itself: if both jobs had the same CUSI, the four comparisons that
    // follow would pass even with the rows assigned to the wrong job.
    ASSERT_NE(first.cusi, second.cusi);
    EXPECT_EQ(number(table.rows[0].at("CUSI")), first.cusi);
    EXPECT_EQ(number(table.rows[2].at("CUSI")), first.cusi);
    EXPECT_EQ(number(table.rows[1].at("CUSI")), second.cusi);
    EXPECT_EQ(number(table.rows[3].at("CUSI")), second.cusi);
    // Tasks 10 and 11 share a name and a job, and each has a COSI of its own.
    EXPECT_EQ(number(table.rows[0].at("COSI")), first.tasks[0].cosi);
    EXPECT_EQ(number(table.rows[2].at("COSI")), first.tasks[1].cosi);
    EXPECT_EQ(number(table.rows[1].at("COSI")), second.tasks[0].cosi);

    // The same rows without the ids: one job "Assembly" whose task "Pack" has
    // rows of 6 and 1.5 hours, which is refused.
    const std::string byNames = "job,task,task_hours,subtask,intensity,efforts_per_minute,"
                                "seconds_per_exertion,posture,posture_degrees\r\n"
                                "Assembly,Pack,6,fold,0.5,15,2,flexion,30\r\n"
                                "Assembly,Pack,6,stack,0.2,8,1,extension,0\r\n"
                                "Assembly,Pack,1.5,seal,0.7,4,5,extension,50\r\n"
                                "Assembly,Tape,2,wrap,0.3,10,2,extension,20\r\n";
    writeFile(dir.path() / "names.csv", byNames);
    const Outcome merged = score(dir.path() / "names.csv", dir.path() / "names.out.csv");
    EXPECT_EQ(merged.status, 1);
    EXPECT_NE(merged.err.find("names.csv, line 4: task_hours 1.5 differs from 6 on line 2 for job "
                              "\"Assembly\", task \"Pack\""),
              std::string::npos)
        << byNames << merged.err;
}

// The first row with an id fixes the name and, for a task, the hours. A later row that differs is
// refused instead of one of the two values being picked in silence.
TEST(ScoreJobs, RowsOfOneIdMustAgree) {
    const std::string header =
        "job_id,job,task_id,task,task_hours,subtask,intensity,"
        "efforts_per_minute,seconds_per_exertion,posture,posture_degrees\r\n";
    const std::string ok = "7,Line,70,Pack,8,a,0.3,10,2,extension,20\r\n";
    // The job id in the fourth case is a single space, which counts as empty just as the missing
    // task id does. An empty id does not fall back to the name, since that could join rows that
    // were meant to stay apart.
    const std::vector<Refused> cases{
        {"hours that disagree within one task",
         header + ok + "7,Line,70,Pack,6,b,0.3,10,2,extension,20\r\n",
         {"in.csv, line 3: task_hours 6 differs from 8 on line 2 for job \"Line\" (job_id 7), "
          "task \"Pack\" (task_id 70); the sub-tasks of a task share its hours"}},
        {"two names for one job",
         header + ok + "7,Lines,70,Pack,8,b,0.3,10,2,extension,20\r\n",
         {"in.csv, line 3: job \"Lines\" differs from \"Line\" on line 2 for job_id 7; the rows "
          "of a job share its name"}},
        {"two names for one task",
         header + ok + "7,Line,70,Packing,8,b,0.3,10,2,extension,20\r\n",
         {"in.csv, line 3: task \"Packing\" differs from \"Pack\" on line 2 for task_id 70; the "
          "rows of a task share its name"}},
        {"no job id",
         header + ok + " ,Line,70,Pack,8,b,0.3,10,2,extension,20\r\n",
         {"in.csv, line 3: job_id is empty; with a job_id column each row names its job by it"}},
        {"no task id",
         header + ok + "7,Line,,Pack,8,b,0.3,10,2,extension,20\r\n",
         {"in.csv, line 3: task_id is empty; with a task_id column each row names its task by "
          "it"}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir.path() / "in.csv", c.in);
        const Outcome run = score(dir.path() / "in.csv", dir.path() / "out.csv");
        EXPECT_EQ(run.status, 1);
        for (const std::string& message : c.messages)
            EXPECT_NE(run.err.find(message), std::string::npos)
                << "wanted: " << message << "\ngot: " << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv"));
    }
}

// A spreadsheet would run these as formulas: written with a leading ' as
// --export-csv writes them, or as they are with --exact.
TEST(ScoreJobs, GuardsFormulasUnlessAskedForTheExactTexts) {
    // Pairs of a text and its guarded form. "-5" and "+1.5e3" begin with a sign but are whole
    // numbers and stay as they are, while "-2+3" is a sum and is guarded. In "a=b" the sign is not
    // at the start, so nothing is added.
    const std::vector<std::pair<std::string, std::string>> texts{
        {"=HYPERLINK(\"http://example.org/x\",\"y\")",
         "'=HYPERLINK(\"http://example.org/x\",\"y\")"},
        {"@SUM(1+1)", "'@SUM(1+1)"},
        {"+cmd|calc!A1", "'+cmd|calc!A1"},
        {"-2+3", "'-2+3"},
        {"\tx", "'\tx"},
        {"-5", "-5"},
        {"+1.5e3", "+1.5e3"},
        {"a=b", "a=b"},
    };
    // The header begins with an equals sign too, as a spreadsheet treats a column name like any
    // other cell.
    std::string in = "=note,job,task,task_hours,subtask,intensity,efforts_per_minute,"
                     "seconds_per_exertion,posture,posture_degrees\r\n";
    std::string field;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The field writer appends to the string it is given, so without this each row would also
        // carry the texts of the rows before it.
        field.clear();
        // Written in the exact form so that the input holds the raw text, quoted where commas or
        // quotes need it but without the guard. A guard added here would hide whether the command
        // adds one.
        vantrel::app::appendCsvField(field, texts[i].first, vantrel::data::CsvTexts::Exact);
        // The text as the note, as the job's name and as the sub-task's.
        in += field + "," + field + ",T,1," + field + ",0.3,1,1,extension,0\r\n";
    }
    TempDir dir;
    writeFile(dir.path() / "in.csv", in);
    ASSERT_EQ(score(dir.path() / "in.csv", dir.path() / "safe.csv").status, 0);
    ASSERT_EQ(score(dir.path() / "in.csv", dir.path() / "exact.csv", vantrel::data::CsvTexts::Exact)
                  .status,
              0);
    const Table safe = readTable(readFile(dir.path() / "safe.csv"));
    const Table exact = readTable(readFile(dir.path() / "exact.csv"));
    // The guard applies to the header as well, so the column has another name in each file, and
    // the lookups below must use the name that goes with the file.
    EXPECT_EQ(safe.names.front(), "'=note");
    EXPECT_EQ(exact.names.front(), "=note");
    ASSERT_EQ(safe.rows.size(), texts.size());
    ASSERT_EQ(exact.rows.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].first);
        for (const char* column : {"'=note", "job", "subtask"})
            EXPECT_EQ(safe.rows[i].at(column), texts[i].second) << column;
        for (const char* column : {"=note", "job", "subtask"})
            EXPECT_EQ(exact.rows[i].at(column), texts[i].first) << column;
        // Each job is its own: the guard changes the text written, not the grouping.
        EXPECT_EQ(safe.rows[i].at("CUSI"), exact.rows[i].at("CUSI"));
    }

    using vantrel::app::CommandLine;
    const CommandLine exactRun =
        vantrel::app::parseCommandLine({"vantrel", "--score-jobs", "in.csv", "out.csv", "--exact"});
    EXPECT_EQ(exactRun.action, CommandLine::Action::ScoreJobs);
    EXPECT_TRUE(exactRun.exactCsv);
    // Without the option the guard stays on; the exact form has to be asked for.
    EXPECT_FALSE(
        vantrel::app::parseCommandLine({"vantrel", "--score-jobs", "in.csv", "out.csv"}).exactCsv);
    // The option changes how another action writes, so on its own it is a usage error, and the
    // message names the two actions it goes with.
    const CommandLine alone = vantrel::app::parseCommandLine({"vantrel", "--exact"});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_TRUE(alone.error.contains("--exact goes with --export-csv or --score-jobs"))
        << alone.error.toStdString();
}

// IN is read only from a file or a pipe, and no line of it may pass 1 MiB:
// a device, a folder or a file of one endless line ends the run at once.
TEST(ScoreJobs, RefusesWhatIsNoFileAndLinesBeyondTheLimit) {
    // 2 to the power of 20 is 1048576, the number of bytes quoted in the messages below.
    constexpr std::size_t kLongest = 1u << 20;
    const std::string ok = "J,T,8,s,0.3,10,2,extension,20\n";
    const std::string header = "note," + kHeader;
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder.csv");
    writeFile(dir.path() / "long.csv",
              header + "," + ok + std::string(kLongest + 1, 'x') + "," + ok + "," + ok);
    // The x run, the comma and the row without its line feed make exactly 1048576 bytes, since the
    // size of the row includes that line feed. The line end is therefore not counted towards the
    // limit.
    writeFile(dir.path() / "longest.csv",
              header + std::string(kLongest - ok.size(), 'x') + "," + ok);
    writeFile(dir.path() / "quoted.csv",
              header + "\"two\nlines\"," + ok + "\"" + std::string(kLongest, 'y') + "\n\"," + ok);
    // Three MiB without a line break: a reader that waited for the end of the line before it
    // looked at the length would take in the whole file first.
    writeFile(dir.path() / "endless.csv", std::string(3 * kLongest, '\0'));
    struct Case {
        std::filesystem::path in;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {dir.path() / "folder.csv", "folder.csv: is a folder, not a file."},
             {"/dev/zero", "/dev/zero: is a device, not a file or a named pipe."},
             {"/dev/null", "/dev/null: is a device, not a file or a named pipe."},
             {dir.path() / "long.csv",
              "long.csv, line 3: the line is longer than 1048576 bytes (1 MiB)"},
             {dir.path() / "quoted.csv",
              "quoted.csv, line 4: the line is longer than 1048576 bytes (1 MiB)"},
             {dir.path() / "endless.csv",
              "endless.csv, line 1: the line is longer than 1048576 bytes (1 MiB)"},
         }) {
        SCOPED_TRACE(c.in.string());
        const Outcome run = score(c.in, dir.path() / "out.csv");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // /dev/null reads as an empty file, so a reader that did not look at what it was given
        // would call it empty. The message has to tell what the path is instead.
        EXPECT_EQ(run.err.find("empty"), std::string::npos) << run.err;
        EXPECT_TRUE(run.err.ends_with("No file was written.\n")) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv"));
    }
    // A line of exactly the limit is taken.
    const Outcome longest = score(dir.path() / "longest.csv", dir.path() / "out.csv");
    // The accepted case comes after the loop because it creates out.csv, which the cases above
    // require to be absent.
    EXPECT_EQ(longest.status, 0) << longest.err;
}

// A named pipe is read as it comes, once a writer opens it.
TEST(ScoreJobs, ReadsANamedPipe) {
    TempDir dir;
    const std::filesystem::path fifo = dir.path() / "jobs.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The writer needs a thread of its own: opening a named pipe for writing blocks until a reader
    // opens it, and the reader waits for a writer in the same way, so one thread doing both in
    // turn would hang.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        // Moves on by what was really written, because a write to a pipe may take fewer bytes than
        // it was offered. An error ends the loop, and the reader then sees a short file.
        for (std::size_t at = 0; at < kJobs.size();) {
            // In pieces, so that a reader that stops at the first read misses rows.
            const ssize_t n =
                ::write(fd, kJobs.data() + at, std::min<std::size_t>(7, kJobs.size() - at));
            if (n <= 0)
                break;
            at += std::size_t(n);
        }
        ::close(fd);
    });
    const Outcome run = score(fifo, dir.path() / "out.csv");
    // A reader that gave up without opening the pipe would leave the writer waiting.
    const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Comes after the non-blocking open, which returns at once without a writer and lets a writer
    // that is still waiting go on. The other order could wait here for ever.
    writer.join();
    if (release >= 0)
        ::close(release);
    // The checks wait until the thread is joined: a failed ASSERT leaves the function, and
    // destroying a thread that is still joinable would end the whole test program.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readTable(readFile(dir.path() / "out.csv")).rows.size(), 5u);
}

// Names that hold %1, %2, %L1 or %% reach the messages as they are.
TEST(ScoreJobs, MessagesQuoteNamesAsTheyAre) {
    TempDir dir;
    const std::filesystem::path in = dir.path() / "in%1here%2.csv";
    // The job id, task id, task name and a sub-task each hold something that looks like a
    // placeholder. If a name were put into a message that is filled in step by step, as with
    // QString::arg, its %1 or %2 would be taken for the next gap.
    writeFile(in, "job_id,job,task_id,task,task_hours,subtask,intensity,efforts_per_minute,"
                  "seconds_per_exertion,posture,posture_degrees\r\n"
                  "%2,A%2B,%1,%L1 %% 1,8,lift,0.3,10,2,extension,20\r\n"
                  "%2,A%2B,%1,%L1 %% 1,6,%1,0.3,10,2,extension,20\r\n"
                  "%2,A%2B,%L1,T,8,lift,0.3,10,2,sideways,20\r\n");
    const Outcome run = score(in, dir.path() / "out.csv");
    EXPECT_EQ(run.status, 1);
    for (const std::string& message : std::vector<std::string>{
             "in%1here%2.csv, line 3: task_hours 6 differs from 8 on line 2 for job \"A%2B\" "
             "(job_id %2), task \"%L1 %% 1\" (task_id %1); the sub-tasks of a task share its hours",
             "in%1here%2.csv, line 4: posture: Posture \"sideways\" is neither flexion nor "
             "extension.",
             "vantrel: 2 problems in " + in.string() + ". No file was written.\n"})
        EXPECT_NE(run.err.find(message), std::string::npos) << message << "\n" << run.err;
}

// The program itself: IN as a file name that is not UTF-8, and as standard
// input from a pipe or a file ("-").
TEST(ScoreJobs, TheProgramTakesAnyFileNameAndStandardInput) {
    TempDir dir;
    // The byte E9 on its own is no valid UTF-8, so the name cannot go through a conversion to
    // Unicode text and back without care; the file would then not be found.
    const std::filesystem::path in = dir.path() / "jobs-\xE9t\xE9.csv";
    const std::filesystem::path out = dir.path() / "scored-\xFF.csv";
    writeFile(in, kJobs);
    const std::string program = VANTREL_PROGRAM;
    // The redirection of standard error is put at the end of the command, so in a pipeline it
    // applies to the program, which comes last. The shell also reports the status of that last
    // command, not that of cat.
    const auto run = [&](const std::string& command) {
        const int status =
            std::system((command + " 2>'" + (dir.path() / "stderr").string() + "'").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("'" + program + "' --score-jobs '" + in.string() + "' '" + out.string() +
                  "' >/dev/null"),
              0)
        << readFile(dir.path() / "stderr");
    ASSERT_TRUE(std::filesystem::exists(out)) << readFile(dir.path() / "stderr");
    EXPECT_EQ(readTable(readFile(out)).rows.size(), 5u);

    const std::filesystem::path piped = dir.path() / "piped.csv";
    EXPECT_EQ(run("cat '" + in.string() + "' | '" + program + "' --score-jobs - '" +
                  piped.string() + "' >/dev/null"),
              0)
        << readFile(dir.path() / "stderr");
    // The same rows must give the same bytes whether they come by name or through a pipe, so the
    // source of the input leaves no trace in the output.
    EXPECT_EQ(readFile(piped), readFile(out));
    // A redirected file is tried apart from the pipe because standard input is then a regular
    // file, another of the kinds that are accepted.
    const std::filesystem::path redirected = dir.path() / "redirected.csv";
    EXPECT_EQ(run("'" + program + "' --score-jobs - '" + redirected.string() + "' <'" +
                  in.string() + "' >/dev/null"),
              0)
        << readFile(dir.path() / "stderr");
    EXPECT_EQ(readFile(redirected), readFile(out));
    // Standard input that is a device is no file either.
    EXPECT_EQ(run("'" + program + "' --score-jobs - '" + redirected.string() + "' </dev/null"), 1);
    // The message speaks of standard input and not of "-", which would tell the user little.
    EXPECT_NE(readFile(dir.path() / "stderr")
                  .find("standard input: is a device, not a file or a named pipe."),
              std::string::npos)
        << readFile(dir.path() / "stderr");
}

// The records of a text given piece by piece, however it is cut, are those
// of the whole text, and so are its errors and their lines.
TEST(CsvRecords, APieceAtATimeReadsAsTheWholeText) {
    using vantrel::app::CsvRecord;
    using vantrel::app::CsvRecordReader;
    using vantrel::app::CsvSyntaxError;
    // Records and their lines, or the error and its line.
    const auto readAll = [](CsvRecordReader reader) {
        // Puts everything the reader gives into one text: the line on which a record starts, then
        // its fields in brackets. The brackets keep an empty field apart from none, and a
        // difference in line numbers shows as well.
        std::string seen;
        CsvRecord record;
        try {
            while (reader.next(record)) {
                seen += std::to_string(record.line) + ":";
                for (const std::string& field : record.fields)
                    seen += "[" + field + "]";
                seen += "\n";
            }
        } catch (const CsvSyntaxError& error) {
            // The error is added to the records read before it, so two ways of reading agree only
            // if they fail at the same point, with the same line and the same words.
            seen += "error on line " + std::to_string(error.line()) + ": " + error.what();
        }
        return seen;
    };
    // Chosen for what a cut can split: the byte order mark, CRLF, a doubled quote, a two-byte
    // character. Others end without a line break, leave a quote open, have text behind a closing
    // quote or end in half a character.
    const std::vector<std::string> texts{
        "\xEF\xBB\xBF" + kJobs,
        kJobs + "\n\n,last,\"\"",
        "a,\"b\"\"\r\nc\"\r\n\r\nd\r\n",
        "a,\"open\r\nnever closed",
        "a\rb\n",
        "a,\"x\"y\n",
        "ok\n\"caf\xC3\xA9\"\n\xC3\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::string whole = readAll(CsvRecordReader(std::string_view(text)));
        // Pieces of 1 cut between any two bytes, while 2 and 7 shift the cuts, so that pairs
        // sometimes arrive whole and sometimes divided.
        for (const std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(7)}) {
            std::size_t at = 0;
            // The reader calls this when it needs more text: it appends to the buffer and returns
            // true, or returns false once the text is used up. The position starts at 0 again for
            // each piece size.
            const std::string pieces = readAll(CsvRecordReader([&](std::string& buffer) {
                if (at >= text.size())
                    return false;
                // substr stops at the end of the text, so the last piece may be shorter, and the
                // position may then pass the end, which the test above allows for with >=.
                buffer += text.substr(at, piece);
                at += piece;
                return true;
            }));
            EXPECT_EQ(pieces, whole) << "in pieces of " << piece;
        }
    }
    EXPECT_EQ(readAll(CsvRecordReader(std::string_view(texts[2]))), "1:[a][b\"\r\nc]\n4:[d]\n");
    EXPECT_EQ(readAll(CsvRecordReader(std::string_view(texts[3]))),
              "error on line 1: a quoted field is not closed");
    EXPECT_EQ(readAll(CsvRecordReader(std::string_view(texts[6]))),
              "1:[ok]\n2:[caf\xC3\xA9]\nerror on line 3: the text is not UTF-8");
}

} // namespace
