// Nothing an analyst stored is changed behind their back: rows that are only
// looked at stay byte for byte as they were, an edit writes only its own
// column, a change another Vantrel (in a process of its own) made meanwhile
// is never overwritten unseen, and edits of a row deleted underneath them
// are offered as a new analysis instead of vanishing.

#include "BoundWindowFixture.h"
#include "forms/find/FrmFind.h"
#include "support/TempDir.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <functional>

using vantrel::forms::CommandPrompts;
using vantrel::forms::FrmFind;
using vantrel::platform::Answer;
using Kind = vantrel::testing::RecordingPlatform::Kind;

namespace {

QByteArray sha256Of(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256).toHex();
}

// Another Vantrel, in a process and with a connection of its own.
void otherVantrel(const QString& file, const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(VANTREL_OTHER_WRITER), QStringList{file} + arguments);
    ASSERT_TRUE(process.waitForFinished(30000)) << "the other writer did not finish";
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// Odd rows as other programs leave them, in a table whose columns have
// several types. Each is described to SQLite as an SQL expression.
const std::vector<std::vector<std::pair<const char*, const char*>>>& oddRows() {
    static const std::vector<std::vector<std::pair<const char*, const char*>>> rows = {
        {{"employer", "replace(hex(zeroblob(20000)), '0', 'é')"}, // 40,000 characters
         {"job", "CAST(x'fffe4a6f62c3' AS TEXT)"},                // not UTF-8
         {"task", "x'000102ff'"},                                 // a BLOB
         {"date", "'line 1' || char(13, 10) || 'line 2'"},
         {"analyst", "CAST(x'4a6f00446f65' AS TEXT)"}, // a NUL inside
         {"ObsMin", "12"},                             // INTEGER column
         {"hoursPerDay", "0.1 + 0.2"},                 // REAL column, shows as 0.3
         {"Efforts", "x'3132'"},                       // a BLOB that reads as "12"
         {"intensity", "'Really Very Hard Indeed'"},
         {"strainindex", "9223372036854775807"}},
        {{"employer", "'  padded  '"},
         {"job", "''"},
         {"task", "char(9) || 'tab'"},
         {"percentduration", "1e300 / 3"},
         {"posture", "'Very Good'"}},
        {},
        {{"employer", "'😀 עברית ΣΟΦΊΑ'"},
         {"ObsSec", "'5.50'"},
         {"EffMin", "-0.0"},
         {"speed", "x''"}},
    };
    return rows;
}

class OddRowsFile {
public:
    OddRowsFile() {
        std::string columns;
        for (std::size_t i = 1; i < vantrel::model::columnNames().size(); ++i) {
            const std::string name(vantrel::model::columnNames()[i]);
            std::string type = "TEXT";
            if (name == "ObsMin")
                type = "INTEGER";
            else if (name == "hoursPerDay" || name == "percentduration")
                type = "REAL";
            else if (name == "Efforts")
                type = "";
            else if (name == "strainindex")
                type = "NUMERIC";
            columns += ", \"" + name + "\" " + type;
        }
        std::string sql =
            "CREATE TABLE Strain (uniqueid INTEGER PRIMARY KEY AUTOINCREMENT" + columns + ");";
        for (const auto& row : oddRows()) {
            if (row.empty()) {
                sql += "INSERT INTO Strain DEFAULT VALUES;";
                continue;
            }
            std::string names, values;
            for (const auto& [name, value] : row) {
                names += (names.empty() ? "\"" : ", \"") + std::string(name) + "\"";
                values += (values.empty() ? "" : ", ") + std::string(value);
            }
            sql += "INSERT INTO Strain (" + names + ") VALUES (" + values + ");";
        }
        vantrel::tools::RawDatabase(file().toStdString(),
                                    vantrel::tools::RawDatabase::Open::CreateIfMissing)
            .execute(sql);
    }
    QString dir() const { return m_dir.folder(); }
    QString file() const { return m_dir.filePath(QStringLiteral("Strain.mdb")); }

    // Every value of every row as SQLite describes it: type and bytes.
    std::vector<std::string> dump() const {
        std::string sql = "SELECT uniqueid";
        for (std::size_t i = 1; i < vantrel::model::columnNames().size(); ++i) {
            const std::string name(vantrel::model::columnNames()[i]);
            // hex() of a real is of its 15-digit text; 17 digits tell every real apart.
            const std::string quoted = "\"" + name + "\"";
            sql += " || '|' || typeof(" + quoted + ") || ':' || CASE typeof(" + quoted +
                   ") WHEN 'real' THEN printf('%!.17g', " + quoted + ") ELSE hex(" + quoted +
                   ") END";
        }
        sql += " FROM Strain ORDER BY uniqueid";
        AppDirWithDatabase::Connection db(file());
        std::vector<std::string> rows;
        for (const auto& row : db.column(sql))
            rows.push_back(row.value_or(std::string()));
        return rows;
    }

private:
    vantrel::testing::TempDir m_dir;
};

class StoredDataTest : public BoundWindowTest {
public:
    void TearDown() override { FrmFind::LastSearch.clear(); }

    // Replaces the field's text the way the analyst does: select all, type.
    void retype(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    void closeAnsweringYes() {
        platform.answerNext(Answer::Yes); // "Do you want to exit?"
        window->close();
    }

    QStringList messages() const {
        QStringList texts;
        for (const auto& entry : platform.entriesOf(Kind::Message))
            texts << entry.text;
        return texts;
    }

    bool asked(const QString& start) const {
        for (const QString& text : messages())
            if (text.startsWith(start))
                return true;
        return false;
    }
};

// Everything an analyst does that only looks: arrows both ways, Jobs > Next
// and Previous past both ends, first and last, Print, Find, the browser
// window, and exit. The file must not change by a single byte.
TEST_F(StoredDataTest, OddRowsOnlyLookedAtLeaveTheFileByteForByteAsItWas) {
    OddRowsFile odd;
    const std::vector<std::string> before = odd.dump();
    const QByteArray checksum = sha256Of(odd.file());
    ASSERT_FALSE(checksum.isEmpty());
    const int rows = static_cast<int>(oddRows().size());

    startOn(odd.dir());
    EXPECT_EQ(c().txtEmployer->text().size(), 40000) << "a long text is shown whole";
    EXPECT_EQ(c().txtEmployer->text(), QString(40000, QChar(0xE9)));
    for (int i = 1; i < rows; ++i)
        clickNextArrow();
    clickNextArrow(); // stays on the last row
    m().miNext->trigger();
    m().miNext->trigger(); // refused at the end
    for (int i = 0; i < rows; ++i)
        m().miPrevious->trigger();
    m().miPrevious->trigger(); // refused at the beginning
    QTest::mouseClick(bar().lastButton(), Qt::LeftButton);
    for (int i = 1; i < rows; ++i)
        clickPreviousArrow();
    platform.printCopiesNext(1);
    m().miPrint->trigger();
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<FrmFind*>(QApplication::activeModalWidget())) {
            dialog->txtFind()->setText(QStringLiteral("padded"));
            QTest::mouseClick(dialog->cmdFind(), Qt::LeftButton);
        }
    });
    m().miFind->trigger();
    EXPECT_EQ(c().txtEmployer->text(), QStringLiteral("  padded  "));
    QTest::mouseClick(c().cmdBrowse, Qt::LeftButton);
    QApplication::processEvents();
    m().miNext->trigger();
    m().miNext->trigger();
    closeAnsweringYes();
    window.reset();
    QApplication::processEvents();

    EXPECT_FALSE(asked(CommandPrompts::kKeepStrayEntries)) << messages().join("\n").toStdString();
    EXPECT_EQ(odd.dump(), before);
    EXPECT_EQ(sha256Of(odd.file()), checksum) << "the file changed by being looked at";
    RecordProperty("RowsBrowsed", rows);
    RecordProperty("BytesCompared", static_cast<int>(QFile(odd.file()).size()));
}

// An edit of one field of the oddest row writes that column and no other:
// the BLOB, the bytes that are not UTF-8, the NUL, the number columns of the
// same row, and every other row, keep their type and bytes.
TEST_F(StoredDataTest, AnEditWritesOnlyItsOwnColumn) {
    OddRowsFile odd;
    const std::vector<std::string> before = odd.dump();
    startOn(odd.dir());
    retype(c().txtHours, QStringLiteral("7.5"));
    clickNextArrow();
    const std::vector<std::string> after = odd.dump();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 1; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "row " << i + 1;
    std::string expected = before[0];
    const std::string oldHours = "|real:0.30000000000000004|";
    const auto at = expected.find(oldHours);
    ASSERT_NE(at, std::string::npos) << expected;
    expected.replace(at, oldHours.size(), "|real:7.5|");
    EXPECT_EQ(after[0], expected);
    EXPECT_TRUE(messages().filter(QStringLiteral("could not be saved")).isEmpty());
}

// Another Vantrel changed a field this one did not: the row is not the one
// shown any more, so the analyst is told what differs before anything is
// written; Yes merges as before.
TEST_F(StoredDataTest, ChangesToDifferentColumnsByTwoVantrelsAreNamedAndMergeOnYes) {
    start(threeRows());
    otherVantrel(appDir->databaseFile(), {"set", "1", "job", "Welder"});
    retype(c().txtEmployer, QStringLiteral("Assembly Hall"));
    platform.answerNext(Answer::Yes);
    clickNextArrow();
    ASSERT_EQ(messages().size(), 1) << messages().join("\n").toStdString();
    EXPECT_TRUE(messages()[0].startsWith(
        QStringLiteral("What is stored as the analysis ID 1 (Assembly, Fitter, Screw caps)")))
        << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains(
        QStringLiteral("Job Title: shown \"Fitter\", stored now \"Welder\"")))
        << messages()[0].toStdString();
    EXPECT_EQ(appDir->column("employer")[0], "Assembly Hall");
    EXPECT_EQ(appDir->column("job")[0], "Welder");
    clickPreviousArrow();
    EXPECT_EQ(c().txtJob->text(), QStringLiteral("Welder")) << "their change shows";
}

// Strain.mdb whose uniqueid is INTEGER PRIMARY KEY without AUTOINCREMENT,
// holding the three rows: SQLite gives the ID of a deleted last row to the
// next new analysis.
class ReusingIdsFile {
public:
    ReusingIdsFile() {
        std::string columns;
        for (std::size_t i = 1; i < vantrel::model::columnNames().size(); ++i)
            columns += ", \"" + std::string(vantrel::model::columnNames()[i]) + "\" TEXT";
        vantrel::tools::RawDatabase(file().toStdString(),
                                    vantrel::tools::RawDatabase::Open::CreateIfMissing)
            .execute("CREATE TABLE Strain (uniqueid INTEGER PRIMARY KEY" + columns +
                     ");"
                     "INSERT INTO Strain (employer, job, task) VALUES "
                     "('Assembly', 'Fitter', 'Screw caps'), ('Packing', 'Packer', 'Fold boxes'),"
                     "('Paint', 'Sprayer', 'Mask parts')");
    }
    QString dir() const { return m_dir.folder(); }
    QString file() const { return m_dir.filePath(QStringLiteral("Strain.mdb")); }
    std::vector<std::optional<std::string>> query(const std::string& sql) const {
        return AppDirWithDatabase::Connection(file()).column(sql);
    }

private:
    vantrel::testing::TempDir m_dir;
};

// Window G edits ID 3's Date (stored NULL); window H deletes ID 3 and saves a
// new analysis, which gets ID 3. G's next move must not write the Date into
// H's analysis unseen: it names what differs, and the analyst decides.
TEST_F(StoredDataTest, AnEditNeverLandsUnseenInAnotherAnalysisThatReusedTheId) {
    for (const Answer answer : {Answer::Yes, Answer::No, Answer::Cancel}) {
        SCOPED_TRACE(answer == Answer::Yes  ? "into it"
                     : answer == Answer::No ? "as new"
                                            : "cancel");
        ReusingIdsFile file;
        startOn(file.dir());
        QTest::mouseClick(bar().lastButton(), Qt::LeftButton);
        ASSERT_EQ(c().txtID->text(), QStringLiteral("3"));
        type(c().txtDate, QStringLiteral("2024-05-06"));
        otherVantrel(file.file(), {"delete", "3"});
        otherVantrel(file.file(), {"add", "employer", "Newcomer"});
        ASSERT_EQ(file.query("SELECT uniqueid FROM Strain WHERE employer = 'Newcomer'"),
                  std::vector<std::optional<std::string>>{"3"});
        platform.clear();
        platform.answerNext(answer);
        clickPreviousArrow();

        ASSERT_FALSE(messages().isEmpty());
        const QString question = messages()[0];
        EXPECT_TRUE(question.startsWith(
            QStringLiteral("What is stored as the analysis ID 3 (Paint, Sprayer, Mask parts)")))
            << question.toStdString();
        EXPECT_TRUE(question.contains(
            QStringLiteral("Department: shown \"Paint\", stored now \"Newcomer\"")));
        EXPECT_EQ(platform.entriesOf(Kind::Message)[0].buttons,
                  vantrel::platform::Buttons::YesNoCancel);
        const auto date3 = file.query("SELECT date FROM Strain WHERE uniqueid = 3");
        const auto count = file.query("SELECT count(*) FROM Strain");
        if (answer == Answer::Yes) {
            EXPECT_EQ(date3[0], "2024-05-06") << "the analyst chose to";
            EXPECT_EQ(count[0], "3");
        } else if (answer == Answer::No) {
            EXPECT_EQ(date3[0], std::nullopt) << "the other analysis stays as it is";
            EXPECT_EQ(file.query("SELECT employer || '/' || date FROM Strain WHERE uniqueid = 4"),
                      std::vector<std::optional<std::string>>{"Paint/2024-05-06"});
            EXPECT_EQ(bar().caption(), QStringLiteral("Record: 2 of 4"));
        } else {
            EXPECT_EQ(date3[0], std::nullopt);
            EXPECT_EQ(count[0], "3");
            EXPECT_EQ(bar().caption(), QStringLiteral("Record: 3 of 3")) << "nothing moves";
            EXPECT_EQ(c().txtDate->text(), QStringLiteral("2024-05-06")) << "the typing stays";
            EXPECT_EQ(messages().size(), 1);
        }
        EXPECT_EQ(platform.unansweredCount(), 0);
        window->hide();
        window.reset();
    }
}

// Window B still shows a row that window A has changed since: Delete names
// the change and deletes only on a second Yes.
TEST_F(StoredDataTest, DeleteAsksNamingTheChangeWhenTheRowIsNoLongerWhatWasShown) {
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "delete" : "keep");
        start(threeRows());
        platform.clear();
        otherVantrel(appDir->databaseFile(), {"set", "1", "task", "Screw lids"});
        platform.answerNext(Answer::Yes); // "Delete current record?"
        platform.answerNext(answer);
        m().miDelete->trigger();

        ASSERT_EQ(messages().size(), 2) << messages().join("\n").toStdString();
        EXPECT_EQ(messages()[0], CommandPrompts::kDeleteQuestion);
        EXPECT_TRUE(messages()[1].startsWith(QStringLiteral(
            "Another user or program changed the analysis ID 1 (Assembly, Fitter, Screw caps)")))
            << messages()[1].toStdString();
        EXPECT_TRUE(messages()[1].contains(
            QStringLiteral("Job Task: shown \"Screw caps\", stored now \"Screw lids\"")));
        EXPECT_EQ(platform.entriesOf(Kind::Message)[1].caption, CommandPrompts::kDeleteCaption);
        if (answer == Answer::Yes) {
            EXPECT_EQ(appDir->rowCount(), 2);
            EXPECT_EQ(bar().caption(), QStringLiteral("Record: 0 of 2"));
        } else {
            EXPECT_EQ(appDir->rowCount(), 3);
            EXPECT_EQ(appDir->column("task")[0], "Screw lids");
            EXPECT_EQ(platform.transcript().last(), QStringLiteral("<beep>"));
        }
        window->hide();
        window.reset();
    }
}

// Two edits near the end of a 40,000-character field read alike when cut to
// their beginning: the question quotes them around their first difference,
// gives the full texts as details, and Cancel writes nothing and stays.
TEST_F(StoredDataTest, TheConflictQuestionShowsWhereLongTextsDifferAndCancelKeepsEverything) {
#ifdef _WIN32
    GTEST_SKIP()
        << "a Windows command line holds 32,767 characters at most: the other program cannot be "
           "handed the 40,000-character text";
#else
    start(threeRows());
    const QString common(40000, QLatin1Char('x'));
    otherVantrel(appDir->databaseFile(),
                 {"set", "1", "employer", common + QStringLiteral("-THEIRS-end")});
    c().txtEmployer->setFocus();
    c().txtEmployer->setText(common + QStringLiteral("-MINE-end"));
    platform.answerNext(Answer::Cancel);
    clickNextArrow();

    const auto entries = platform.entriesOf(Kind::Message);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].buttons, vantrel::platform::Buttons::YesNoCancel);
    EXPECT_TRUE(entries[0].text.contains(QStringLiteral("xxx-MINE-end\", stored \"...")))
        << entries[0].text.toStdString();
    EXPECT_TRUE(entries[0].text.contains(QStringLiteral("xxx-THEIRS-end\"")));
    EXPECT_LT(entries[0].text.size(), 1000) << "the message itself stays readable";
    EXPECT_TRUE(entries[0].details.contains(common + QStringLiteral("-MINE-end")));
    EXPECT_TRUE(entries[0].details.contains(common + QStringLiteral("-THEIRS-end")));
    EXPECT_EQ(bar().caption(), QStringLiteral("Record: 1 of 3")) << "nothing moves";
    EXPECT_EQ(c().txtEmployer->text(), common + QStringLiteral("-MINE-end"));
    EXPECT_EQ(appDir->column("employer")[0],
              (common + QStringLiteral("-THEIRS-end")).toStdString());

    platform.answerNext(Answer::Yes); // asked again on the next move: keep mine
    clickNextArrow();
    EXPECT_EQ(appDir->column("employer")[0], (common + QStringLiteral("-MINE-end")).toStdString());
    EXPECT_EQ(bar().caption(), QStringLiteral("Record: 2 of 3"));
#endif
}

TEST_F(StoredDataTest, TheSameTextTypedByBothIsNoConflict) {
    start(threeRows());
    otherVantrel(appDir->databaseFile(), {"set", "1", "employer", "Assembly Hall"});
    retype(c().txtEmployer, QStringLiteral("Assembly Hall"));
    clickNextArrow();
    EXPECT_EQ(appDir->column("employer")[0], "Assembly Hall");
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

// Another Vantrel deletes the row being edited: the first move says so, says
// that the whole form would be stored as a new analysis, and does what the
// analyst answers; the edits are never dropped without that answer.
TEST_F(StoredDataTest, EditsOfARowDeletedUnderneathAreOfferedAsANewAnalysis) {
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "store as new" : "discard");
        start(threeRows());
        platform.clear();
        otherVantrel(appDir->databaseFile(), {"delete", "1"});
        retype(c().txtTask, QStringLiteral("Screw lids"));
        platform.answerNext(answer);
        clickNextArrow();

        const QStringList texts = messages();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts[0].startsWith(
            QStringLiteral("Another user or program deleted the analysis ID 1 (Assembly, "
                           "Fitter, Screw caps)")))
            << texts[0].toStdString();
        EXPECT_TRUE(texts[0].contains(QStringLiteral("whole form"))) << texts[0].toStdString();
        EXPECT_TRUE(texts.filter(QStringLiteral("could not be saved")).isEmpty());
        if (answer == Answer::Yes) {
            ASSERT_EQ(appDir->rowCount(), 3);
            EXPECT_EQ(appDir->column("employer")[2], "Assembly") << "the whole form";
            EXPECT_EQ(appDir->column("job")[2], "Fitter");
            EXPECT_EQ(appDir->column("task")[2], "Screw lids");
            EXPECT_EQ(appDir->column("uniqueid")[2], "4") << "a new analysis, with a new ID";
        } else {
            EXPECT_EQ(appDir->rowCount(), 2);
        }
        EXPECT_EQ(c().txtEmployer->text(), QStringLiteral("Packing")) << "and the move went on";
        window->hide();
        window.reset();
    }
}

// A write the file refuses (another program holding it) keeps the edits and
// the row, unless the analyst explicitly gives them up: then the move goes
// on, the file keeps what it had, and the row shows its stored text again.
TEST_F(StoredDataTest, EditsThatCouldNotBeStoredAreDroppedOnlyWhenTheAnalystSaysSo) {
    start(threeRows());
    retype(c().txtEmployer, QStringLiteral("Assembly Hall"));
    {
        AppDirWithDatabase::Connection locker(appDir->databaseFile());
        // Writing is locked, reading is not: the move itself can go on.
        ASSERT_EQ(locker.tryExecute("BEGIN IMMEDIATE"), 0);
        platform.answerNext(Answer::Yes); // discard them
        clickNextArrow();
        locker.execute("ROLLBACK");
    }
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("Discard them and go on?")));
    EXPECT_EQ(bar().caption(), QStringLiteral("Record: 2 of 3"));
    EXPECT_EQ(appDir->column("employer")[0], "Assembly");
    clickPreviousArrow();
    EXPECT_EQ(c().txtEmployer->text(), QStringLiteral("Assembly"));
    EXPECT_EQ(appDir->column("employer")[0], "Assembly") << "nothing written on the way back";
    EXPECT_EQ(platform.unansweredCount(), 0);
}

struct Path {
    const char* name;
    // The analyst's action that makes the window write the edits back,
    // with the answers to its questions queued in their order.
    std::function<void(StoredDataTest&, Answer conflictAnswer)> act;
};

class WriteBackPath : public StoredDataTest, public ::testing::WithParamInterface<Path> {};

void findPaint(StoredDataTest& t) {
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<FrmFind*>(QApplication::activeModalWidget())) {
            dialog->txtFind()->setText(QStringLiteral("Paint"));
            QTest::mouseClick(dialog->cmdFind(), Qt::LeftButton);
        }
    });
    t.m().miFind->trigger();
}

// The same column changed by another Vantrel after the row was shown: on
// every path that writes back, the analyst is asked, sees both texts, and
// the answer decides; the other edit of the row is saved either way.
TEST_P(WriteBackPath, ASameColumnConflictIsAskedAndTheAnswerDecides) {
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "keep mine" : "take stored");
        start(threeRows());
        platform.clear();
        otherVantrel(appDir->databaseFile(), {"set", "1", "employer", "Theirs"});
        retype(c().txtEmployer, QStringLiteral("Mine"));
        retype(c().txtJob, QStringLiteral("Welder"));
        GetParam().act(*this, answer);

        const QStringList texts = messages();
        const auto question = std::find_if(texts.begin(), texts.end(), [](const QString& t) {
            return t.startsWith(QStringLiteral("Another user or program changed the analysis"));
        });
        ASSERT_NE(question, texts.end()) << texts.join("\n").toStdString();
        EXPECT_TRUE(question->contains(QStringLiteral("ID 1 (Assembly, Fitter, Screw caps)")))
            << question->toStdString();
        EXPECT_TRUE(
            question->contains(QStringLiteral("Department: yours \"Mine\", stored \"Theirs\"")))
            << question->toStdString();
        EXPECT_FALSE(question->contains(QStringLiteral("Job Title"))) << "not changed by them";
        EXPECT_EQ(appDir->column("employer")[0], answer == Answer::Yes ? "Mine" : "Theirs");
        EXPECT_EQ(appDir->column("job")[0], "Welder");
        EXPECT_EQ(platform.unansweredCount(), 0);
        window->hide();
        window.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WriteBackPath,
    ::testing::Values(Path{"NextArrow",
                           [](StoredDataTest& t, Answer a) {
                               t.platform.answerNext(a);
                               t.clickNextArrow();
                           }},
                      Path{"JobsNext",
                           [](StoredDataTest& t, Answer a) {
                               t.platform.answerNext(a);
                               t.m().miNext->trigger();
                           }},
                      Path{"NewTask",
                           [](StoredDataTest& t, Answer a) {
                               t.platform.answerNext(a);
                               QTest::mouseClick(t.c().Command4, Qt::LeftButton);
                           }},
                      Path{"Find",
                           [](StoredDataTest& t, Answer a) {
                               t.platform.answerNext(a);
                               findPaint(t);
                           }},
                      Path{"Exit",
                           [](StoredDataTest& t, Answer a) {
                               t.platform.answerNext(
                                   Answer::Yes); // "Do you want to exit?" comes first
                               t.platform.answerNext(a);
                               t.window->close();
                               EXPECT_TRUE(t.platform.quitCalled());
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
