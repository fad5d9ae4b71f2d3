// The record commands on their own, without the main window: the questions
// they put in the middle of a command go to a scripted callback, and what
// came of a command is read from its result and the file.

#include "forms/main/RecordCommands.h"
#include "DatabaseFixture.h"
#include "forms/main/DatabaseSession.h"
#include "forms/main/RatingComboBox.h"
#include "forms/main/RecordBinding.h"
#include "forms/main/StrainFields.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace {

using vantrel::forms::DatabaseSession;
using vantrel::forms::RatingComboBox;
using vantrel::forms::RecordBinding;
using vantrel::forms::RecordCommands;
using vantrel::forms::StrainFields;
using vantrel::model::Column;
using Answer = RecordCommands::Answer;
using Question = RecordCommands::Question;
using QuestionKind = RecordCommands::Question::Kind;

// The commands over a session, as the main window wires them, with bare
// fields in place of the window's controls.
class RecordCommandsTest : public ::testing::Test {
protected:
    // Builds a fresh fixture over a database holding these rows and leaves the first one current.
    // A test may call it more than once: the old client goes first, taking the widgets it parents
    // with it, before the old database folder is replaced.
    void open(const std::vector<AppDirWithDatabase::Row>& rows) {
        client.reset();
        // No position reported by these tests is -1, so the check for 1 at the end passes only if
        // activating the commands really emitted positionChanged; a number left from an earlier
        // open() cannot satisfy it.
        position = -1;
        appDir = std::make_unique<AppDirWithDatabase>(rows);
        client = std::make_unique<QWidget>();
        StrainFields::Widgets widgets{};
        // The column's number is also its index in the widget array, so each column from 0 to
        // kColumnCount - 1 gets one widget.
        for (int i = 0; i < vantrel::model::kColumnCount; ++i) {
            const auto column = static_cast<Column>(i);
            const bool rating =
                column == Column::Intensity || column == Column::Posture || column == Column::Speed;
            widgets[static_cast<std::size_t>(i)] =
                rating ? static_cast<QWidget*>(new RatingComboBox(client.get()))
                       : new QLineEdit(client.get());
        }
        fields = new StrainFields(widgets, client.get());
        binding = new RecordBinding(*fields, client.get());
        session = new DatabaseSession(nullptr, client.get());
        // Session and commands share this callback, so questions from either land in the same
        // list, in the order they were put, and draw on the same scripted answers.
        const RecordCommands::Ask ask = [this](const Question& question) {
            return answer(question);
        };
        records = new RecordCommands(*session, *binding, ask, client.get());
        session->setAsk(ask);
        // The commands take the session in their constructor, so the session can learn of them
        // only afterwards, through a setter.
        session->setWriteBack(records);
        // Connected before the database is opened, so that no row change is missed. The binding is
        // attached to the session's current recordset before it is asked to show a row from it.
        QObject::connect(session, &DatabaseSession::rowChanged, binding, [this] {
            binding->attach(session->recordset());
            binding->showCurrentRow();
        });
        QObject::connect(records, &RecordCommands::positionChanged, records,
                         [this](qint64 number, qint64) { position = number; });
        ASSERT_TRUE(session->openDatabase(appDir->databaseFile()));
        records->activate();
        ASSERT_EQ(position, 1);
    }

    // Another program changes the stored row behind the commands' back.
    void storedElsewhere(const std::string& column, const std::string& text, int id = 1) {
        // The temporary connection lasts for this one statement and is gone before the command
        // under test runs. Column and text go into the SQL as they are, so the text must hold no
        // single quote.
        AppDirWithDatabase::Connection(appDir->databaseFile())
            .execute("UPDATE Strain SET " + column + " = '" + text +
                     "' WHERE uniqueid = " + std::to_string(id));
    }

    // Records the question before looking for an answer, so even an unscripted one can be
    // inspected. With no answer left it fails the test without stopping it and replies Cancel,
    // which lets the running command finish.
    RecordCommands::Reply answer(const Question& question) {
        asked.push_back(question);
        if (answers.empty()) {
            ADD_FAILURE() << "a question nobody scripted";
            return {Answer::Cancel, {}};
        }
        const Answer next = answers.front();
        answers.pop_front();
        return {next, {}};
    }

    QString shown(Column column) const { return fields->qText(column); }

    // Declared before client so that it is destroyed after it: the widgets and what hangs on them
    // go while the database folder still exists.
    std::unique_ptr<AppDirWithDatabase> appDir;
    std::unique_ptr<QWidget> client;
    StrainFields* fields = nullptr;
    RecordBinding* binding = nullptr;
    DatabaseSession* session = nullptr;
    RecordCommands* records = nullptr;
    std::deque<Answer> answers;
    // Not emptied by open(); a test that opens twice has to clear it itself.
    std::vector<Question> asked;
    qint64 position = -1;
};

// The order matters: the tests expect Assembly to have id 1 and to be on show after open(), and
// Packing to follow after one step forward.
std::vector<AppDirWithDatabase::Row> threeRows() {
    return {{{"employer", "Assembly"}, {"job", "Fitter"}, {"task", "Screw caps"}},
            {{"employer", "Packing"}, {"job", "Packer"}, {"task", "Fold boxes"}},
            {{"employer", "Paint"}, {"job", "Sprayer"}, {"task", "Mask parts"}}};
}

// One answer to the conflict question, with what the first row must then hold in the file, where
// the cursor must be and which employer the screen must show.
struct ConflictCase {
    const char* name;
    Answer answer;
    const char* storedEmployer;
    const char* storedJob;
    qint64 positionAfterwards;
    const char* employerOnShow;
};

class ConflictAnswer : public RecordCommandsTest,
                       public ::testing::WithParamInterface<ConflictCase> {};

// Both changed the department, only the analyst the job: the question names
// the analysis and the one field both changed, and the answer decides.
TEST_P(ConflictAnswer, DecidesWhatIsStoredAndWhetherTheCursorMoves) {
    const ConflictCase& test = GetParam();
    open(threeRows());
    fields->setText(Column::Employer, "Mine");
    fields->setText(Column::Job, "Welder");
    // Done after the row was shown and typed over, which gives the employer three values: Assembly
    // as shown, Mine as typed and Theirs as stored.
    storedElsewhere("employer", "Theirs");
    answers = {test.answer};

    // Taken is expected for Cancel too, although the cursor then stays on row 1. The result only
    // rules out a step past an end; whether the cursor moved is read from position.
    EXPECT_EQ(records->next(), RecordCommands::Step::Taken);

    ASSERT_EQ(asked.size(), 1u);
    const Question& question = asked[0];
    EXPECT_EQ(question.kind, QuestionKind::Conflict);
    EXPECT_EQ(question.analysis.id, "1");
    EXPECT_EQ(question.analysis.employer, "Assembly") << "as it was shown";
    EXPECT_EQ(question.analysis.task, "Screw caps");
    ASSERT_EQ(question.conflicts.size(), 1u) << "the job was changed here only";
    EXPECT_EQ(question.conflicts[0].column, Column::Employer);
    EXPECT_EQ(question.conflicts[0].mine, "Mine");
    EXPECT_EQ(question.conflicts[0].stored, "Theirs");

    EXPECT_EQ(appDir->column("employer")[0], test.storedEmployer);
    EXPECT_EQ(appDir->column("job")[0], test.storedJob);
    EXPECT_EQ(position, test.positionAfterwards);
    EXPECT_EQ(shown(Column::Employer), test.employerOnShow);
}

// Yes and No both store Welder, because the job was not in conflict; they differ only in the
// employer. Cancel writes neither field, so the file keeps Theirs and Fitter while the screen
// still shows Mine.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConflictAnswer,
    ::testing::Values(ConflictCase{"YesKeepsMine", Answer::Yes, "Mine", "Welder", 2, "Packing"},
                      ConflictCase{"NoTakesTheirs", Answer::No, "Theirs", "Welder", 2, "Packing"},
                      ConflictCase{"CancelStoresNothingAndStays", Answer::Cancel, "Theirs",
                                   "Fitter", 1, "Mine"}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program changed the row on show: Delete asks first whether to
// delete, then names the change; No keeps the row as it is stored now.
TEST_F(RecordCommandsTest, DeleteOfARowChangedElsewhereDeletesOnlyOnASecondYes) {
    for (const Answer second : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(second == Answer::Yes ? "delete" : "keep");
        open(threeRows());
        asked.clear();
        storedElsewhere("task", "Screw lids");
        // The first Yes answers the plain delete question; the second answer goes to the one that
        // names the changed task.
        answers = {Answer::Yes, second};

        const RecordCommands::Deletion deletion = records->deleteRecord();

        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].kind, QuestionKind::Delete);
        EXPECT_EQ(asked[1].kind, QuestionKind::DeleteChanged);
        ASSERT_EQ(asked[1].conflicts.size(), 1u);
        EXPECT_EQ(asked[1].conflicts[0].column, Column::Task);
        EXPECT_EQ(asked[1].conflicts[0].shown, "Screw caps");
        EXPECT_EQ(asked[1].conflicts[0].stored, "Screw lids");
        // Nobody typed here, so the difference between the shown and the stored text is enough to
        // raise the question.
        EXPECT_FALSE(asked[1].conflicts[0].edited);
        if (second == Answer::Yes) {
            EXPECT_EQ(deletion.kind, RecordCommands::Deletion::Kind::Deleted);
            EXPECT_EQ(appDir->rowCount(), 2);
            // Two rows remain, yet neither becomes current by itself.
            EXPECT_EQ(position, 0) << "no current row after the delete";
        } else {
            EXPECT_EQ(deletion.kind, RecordCommands::Deletion::Kind::Declined);
            EXPECT_EQ(appDir->rowCount(), 3);
            EXPECT_EQ(appDir->column("task")[0], "Screw lids");
        }
    }
}

// Leaving the ends asks nothing and moves nothing: the window says so.
TEST_F(RecordCommandsTest, StepsPastEitherEndAreReportedNotTaken) {
    open(threeRows());
    EXPECT_EQ(records->previous(), RecordCommands::Step::Taken);
    // Position 0 is reported off either end, so only the returned step tells the beginning from
    // the end.
    EXPECT_EQ(position, 0) << "before the first row";
    EXPECT_EQ(records->previous(), RecordCommands::Step::AlreadyAtBeginning);
    // Four steps from before the first row: onto rows 1, 2 and 3, then past the last. That last
    // one still counts as taken; only the next is refused.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(records->next(), RecordCommands::Step::Taken);
    EXPECT_EQ(position, 0) << "after the last row";
    EXPECT_EQ(records->next(), RecordCommands::Step::AlreadyAtEnd);
    EXPECT_TRUE(asked.empty());
}

// A write the file refuses at exit is returned with its reason: whether to
// exit anyway is the window's question, and nothing was written meanwhile.
TEST_F(RecordCommandsTest, EditsTheFileRefusesAtExitAreReturnedWithTheReason) {
    open(threeRows());
    fields->setText(Column::Employer, "Assembly Hall");
    AppDirWithDatabase::Connection locker(appDir->databaseFile());
    // BEGIN IMMEDIATE takes SQLite's write lock on a second connection and holds it, so the save
    // below cannot write. The 0 confirms that the lock was obtained.
    ASSERT_EQ(locker.tryExecute("BEGIN IMMEDIATE"), 0);

    const RecordCommands::Exit exit = records->saveBeforeExit();
    locker.execute("ROLLBACK");

    EXPECT_EQ(exit.kind, RecordCommands::Exit::Kind::NotStored);
    EXPECT_FALSE(exit.problem.isEmpty());
    // The refusal comes back in the result alone, not through the callback.
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(appDir->column("employer")[0], "Assembly");
    // The typed text outlives the failed save, so the analyst can still stay and try again.
    EXPECT_EQ(shown(Column::Employer), "Assembly Hall");
}

} // namespace
