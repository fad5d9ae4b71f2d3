// The database session on its own: a small fake stands for the edits on the
// screen, the questions go to a scripted callback, and what the session did
// is read from its cursor, its signals and the fake.

#include "forms/main/DatabaseSession.h"
#include "DatabaseFixture.h"
#include "data/Cursor.h"
#include "data/DatabaseError.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace {

using vantrel::data::DatabaseError;
using vantrel::forms::DatabaseSession;
using vantrel::forms::WriteBack;
using vantrel::forms::WriteBackCancelled;
using Answer = vantrel::forms::RecordCommands::Answer;
using Question = vantrel::forms::RecordCommands::Question;
using QuestionKind = Question::Kind;

// The edits on the screen: counts what the session asks of them and does
// what the test scripts for the next write-back.
class FakeWriteBack : public WriteBack {
public:
    void writeBack() override {
        ++writes;
        if (refusal)
            refusal();
    }
    void discardChanges() override { ++discards; }
    bool reopen() override {
        ++reopens;
        return session && session->reopen();
    }

    std::function<void()> refusal;
    DatabaseSession* session = nullptr;
    int writes = 0;
    int discards = 0;
    int reopens = 0;
};

class DatabaseSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.setAsk([this](const Question& question) {
            asked.push_back(question);
            if (answers.empty())
                return vantrel::forms::RecordCommands::Reply{Answer::No, {}};
            const Answer next = answers.front();
            answers.pop_front();
            return vantrel::forms::RecordCommands::Reply{next, {}};
        });
        session.setWriteBack(&edits);
        edits.session = &session;
    }

    std::int64_t position() const { return session.recordset()->absolutePosition(); }
    std::string employer() const { return session.recordset()->field("employer").value_or(""); }

    AppDirWithDatabase appDir{{{{"employer", "Assembly"}}, {{"employer", "Packing"}}}};
    AppDirWithDatabase other{{{{"employer", "Paint"}}}};
    DatabaseSession session;
    FakeWriteBack edits;
    std::deque<Answer> answers;
    std::vector<Question> asked;
};

struct RefusalCase {
    const char* name;
    Answer answer;
    bool moves;
    int discards;
};

class RefusedWriteBack : public DatabaseSessionTest,
                         public ::testing::WithParamInterface<RefusalCase> {};

// The file refuses the edits: the analyst is asked with the reason, and only
// Yes gives them up and lets the cursor move.
TEST_P(RefusedWriteBack, MovesOnlyWhenTheAnalystGivesTheEditsUp) {
    const RefusalCase& test = GetParam();
    ASSERT_TRUE(session.openDatabase(appDir.databaseFile()));
    ASSERT_EQ(position(), 0);
    edits.refusal = [] { throw DatabaseError(DatabaseError::Kind::Busy, 5, "the file is locked"); };
    answers = {test.answer};
    QSignalSpy repositioned(&session, &DatabaseSession::repositioned);

    EXPECT_EQ(session.moveNext(), test.moves);

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, QuestionKind::NotSaved);
    EXPECT_TRUE(asked[0].problem.contains("the file is locked")) << asked[0].problem.toStdString();
    EXPECT_EQ(edits.discards, test.discards);
    EXPECT_EQ(position(), test.moves ? 1 : 0);
    EXPECT_EQ(repositioned.count(), test.moves ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, RefusedWriteBack,
                         ::testing::Values(RefusalCase{"YesDiscardsAndMoves", Answer::Yes, true, 1},
                                           RefusalCase{"NoKeepsThemHere", Answer::No, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The analyst kept the edits in a question of the write-back itself: nothing
// more is asked and nothing moves.
TEST_F(DatabaseSessionTest, AWriteBackTheAnalystCancelsStopsTheMoveQuietly) {
    ASSERT_TRUE(session.openDatabase(appDir.databaseFile()));
    edits.refusal = [] { throw WriteBackCancelled{}; };

    EXPECT_FALSE(session.moveLast());

    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(edits.discards, 0);
    EXPECT_EQ(position(), 0);
}

// Each move writes back first; the arrows stop at the ends without a move.
TEST_F(DatabaseSessionTest, EveryMoveWritesBackFirstAndTheArrowsStayWithinTheRows) {
    ASSERT_TRUE(session.openDatabase(appDir.databaseFile()));
    session.nextArrow();
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(edits.writes, 1);
    session.nextArrow();
    EXPECT_EQ(position(), 1) << "the last row is not left";
    session.previousArrow();
    session.previousArrow();
    EXPECT_EQ(position(), 0) << "the first row is not left";
    EXPECT_TRUE(asked.empty());
}

// A window beside refuses the switch: nothing else runs, the database that
// was open stays, and nobody hears of a switch.
TEST_F(DatabaseSessionTest, AListenerThatRefusesKeepsTheOpenDatabase) {
    ASSERT_TRUE(session.openDatabase(appDir.databaseFile()));
    QString proposed;
    QObject::connect(&session, &DatabaseSession::aboutToSwitch,
                     [&proposed](const QString& location, bool* refused) {
                         proposed = location;
                         *refused = true;
                     });
    QSignalSpy switched(&session, &DatabaseSession::switched);
    bool prepared = false;

    EXPECT_FALSE(session.replaceDatabase(other.databaseFile(), [&prepared] {
        prepared = true;
        return true;
    }));

    EXPECT_EQ(proposed, other.databaseFile());
    EXPECT_FALSE(prepared);
    EXPECT_EQ(switched.count(), 0);
    EXPECT_EQ(session.location(), appDir.databaseFile());
    EXPECT_EQ(employer(), "Assembly") << "still on the first row of the old file";
}

// Without a refusal the new database opens and is shown before switched()
// names it; the launchers then read the new location from the session.
TEST_F(DatabaseSessionTest, ASwitchIsAnnouncedOnceTheNewDatabaseIsShown) {
    ASSERT_TRUE(session.openDatabase(appDir.databaseFile()));
    std::vector<QString> order;
    QObject::connect(&session, &DatabaseSession::switched, [&order](const QString& location) {
        order.push_back("switched " + location);
    });

    EXPECT_TRUE(session.replaceDatabase(other.databaseFile(), {}, [&] {
        order.push_back(QStringLiteral("shown"));
        session.moveFirst();
    }));

    EXPECT_EQ(order, (std::vector<QString>{"shown", "switched " + other.databaseFile()}));
    EXPECT_EQ(session.location(), other.databaseFile());
    EXPECT_EQ(employer(), "Paint");
    EXPECT_TRUE(asked.empty());
}

// A database that cannot be opened is named with the reason, and the one open stays.
TEST_F(DatabaseSessionTest, ADatabaseThatCannotBeOpenedIsToldAndTheOldOneStays) {
    ASSERT_TRUE(session.openDatabase(appDir.databaseFile()));
    const QString missing = other.path() + "/none.mdb";
    QSignalSpy switched(&session, &DatabaseSession::switched);

    EXPECT_FALSE(session.replaceDatabase(missing));

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, QuestionKind::NotOpenedOldStays);
    EXPECT_EQ(asked[0].file, missing);
    EXPECT_FALSE(asked[0].problem.isEmpty());
    EXPECT_EQ(switched.count(), 0);
    EXPECT_EQ(session.location(), appDir.databaseFile());
    EXPECT_TRUE(session.isOpen());
}

// Not opened at the start: the analyst is told why; an arrow later tries
// again through the edits on the screen, and says why again when it fails.
TEST_F(DatabaseSessionTest, AnArrowWithoutADatabaseReopensItThroughTheWriteBack) {
    const QString file = appDir.databaseFile();
    const QString moved = file + ".away";
    ASSERT_TRUE(QFile::rename(file, moved));
    EXPECT_FALSE(session.openDatabase(file));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, QuestionKind::NoDatabase);
    EXPECT_EQ(asked[0].problem, session.openError());

    session.firstArrow();
    EXPECT_EQ(edits.reopens, 1);
    EXPECT_EQ(asked.size(), 2u) << "why, again";

    ASSERT_TRUE(QFile::rename(moved, file));
    session.lastArrow();
    EXPECT_EQ(edits.reopens, 2);
    EXPECT_TRUE(session.isOpen());
    EXPECT_EQ(asked.size(), 2u);
}

} // namespace
