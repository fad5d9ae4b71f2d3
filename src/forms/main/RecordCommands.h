#pragma once

#include "RecordBinding.h"
#include "WriteBack.h"
#include "model/Columns.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vantrel::forms {

class DatabaseSession;

// What the main window does with the stored analyses: the Reposition handler,
// the first activation, Jobs > Next and Previous, New Task, Save Task and
// File > Delete, and the write-back of pending edits before the application ends.
//
// The commands show nothing themselves: each returns or signals what
// happened, and what must be settled in the middle of one (a conflict, a
// file to save into) goes to the one callback they are given.
class RecordCommands : public QObject, public WriteBack {
    Q_OBJECT
public:
    // What the fields showed of the analysis a question is about.
    struct Shown {
        QString id;
        QString employer;
        QString job;
        QString task;
    };

    // Something the analyst must answer or see before a command goes on.
    struct Question {
        enum class Kind {
            // Yes stores the entries without a row as a new analysis.
            KeepStrayEntries,
            // The row was deleted under the edits: Yes stores the form as a new analysis.
            DeletedUnderEdits,
            // Others changed fields edited here too: Yes keeps the analyst's
            // text, No takes the stored one, Cancel stays.
            Conflict,
            // The row is not what was shown any more: Yes saves the edits into
            // it, No saves the form as a new analysis, Cancel stays.
            RowReplaced,
            // File > Delete: Yes deletes the row on show.
            Delete,
            // Others changed the row to delete: Yes deletes it as stored now.
            DeleteChanged,
            // A write refused for good (problem): Yes chooses a file to save
            // the form into, No discards the edits, Cancel keeps them.
            SaveElsewhere,
            // The same, before exiting without a database: No exits without the form.
            ExitWithoutDatabase,
            // The file to save the form into, proposed in file; Cancel: none.
            ChooseFile,
            // Told only: the chosen file is the database that cannot be written.
            SameDatabase,
            // Told only: the form was saved in file with the key.
            SavedElsewhere,
            // Told only: the form could not be saved in file, for problem.
            NotSavedElsewhere,
            // The database named in file opened with entries typed meanwhile:
            // Yes stores them as a new analysis.
            OpenedWithEntries,
            // Told only: those entries could not be stored, for problem.
            NewRowNotSaved,
            // A form kept when the system ended the last run: Yes puts it on
            // the screen as a new analysis.
            Recovered,
            // Told only: no database is open, for problem.
            NoDatabase,
            // The file refused the edits, for problem: Yes discards them and
            // goes on, No keeps them and nothing moves.
            NotSaved,
            // Told only: the file or the team database can only be read (problem).
            ReadOnlyFile,
            ReadOnlyTeamDatabase,
            // Told only: the cursor could not move, for problem.
            MoveFailed,
            // Told only: the database in file could not be opened, for
            // problem; none was open, or the one open stays.
            NotOpened,
            NotOpenedOldStays,
        };
        Kind kind;
        Shown analysis{};
        // Conflict: the fields edited here; RowReplaced and DeleteChanged:
        // the fields others changed.
        std::vector<RecordBinding::FieldConflict> conflicts{};
        QString problem{};
        QString file{};
        qint64 key = 0;
        // Recovered: what the kept form said of itself.
        QString keptAnalysis{};
    };
    enum class Answer { Yes, No, Cancel };
    struct Reply {
        Answer answer = Answer::Cancel;
        // ChooseFile: the file chosen.
        std::optional<QString> file;
    };
    using Ask = std::function<Reply(const Question&)>;

    // The session's write-back (setWriteBack) is meant to be these commands.
    RecordCommands(DatabaseSession& session, RecordBinding& binding, Ask ask,
                   QObject* parent = nullptr);

    // Where a reposition left the cursor: on a row, or before or after them all.
    enum class Place { Row, BeginningOfFile, EndOfFile };
    Q_ENUM(Place)

    // Runs after every change of the cursor's position.
    void reposition();
    // Acts on the window's first activation only: last row, then first row.
    void activate();
    bool activated() const { return m_activated; }

    // Taken: the cursor moved, or the move was given up (the analyst kept
    // edits, the session said why), or the database that could not be
    // opened was tried again.
    enum class Step { Taken, AlreadyAtEnd, AlreadyAtBeginning };
    Step next();
    Step previous();
    void newTask();

    struct Saving {
        enum class Kind {
            // Stored, or nothing to store (no database, a refusal the session reported).
            Done,
            // Not stored, for problem; the entries stay on the screen.
            NotSaved,
            // Whether it was stored is not known yet, for problem.
            Unsettled,
        };
        Kind kind = Kind::Done;
        QString problem;
    };
    Saving saveTask();

    struct Deletion {
        enum class Kind {
            Deleted,
            // The file is read-only: the session said so.
            NotWritable,
            // The analyst answered No.
            Declined,
            // No database, no current row, or the delete failed.
            NothingToDelete,
            // The database's file has gone: problem says so.
            Failed,
        };
        Kind kind = Kind::Deleted;
        QString problem;
    };
    Deletion deleteRecord();

    // Before the application ends: stores what the analyst typed.
    struct Exit {
        enum class Kind {
            Stored,
            // The analyst chose to stay, the edits on the screen.
            Stay,
            // The edits could not be stored, for problem.
            NotStored,
        };
        Kind kind = Kind::Stored;
        QString problem;
    };
    Exit saveBeforeExit();

    // Before the cursor leaves its place: the edits of the row on show are
    // written into it; entries made where there is no row are stored as a new
    // analysis if the analyst wants them. Throws data::DatabaseError when the
    // file refuses, WriteBackCancelled when the analyst keeps the edits.
    void writeBack() override;
    // The analyst gave up the edits that could not be stored.
    void discardChanges() override;

    // When the database could not be opened: tries again, quietly. Once it
    // opens, entries typed meanwhile are offered as a new analysis and the
    // bar counts the rows. True when it is open.
    bool reopen() override;
    // Puts another database in place of the open one: the edits on show are
    // stored first, as when the row is left; then the windows beside may
    // refuse (the session's aboutToSwitch), prepare() runs (a new file is
    // made) and the new one opens at its first row. Entries typed while no database was open
    // are offered as a new analysis in it. False when the analyst kept the
    // edits, prepare() said no or the file cannot be opened: the database
    // that was open stays, and the form shows what it holds.
    bool openInstead(const QString& database, const std::function<bool()>& prepare = {});

    // The system ends the run (a logout without questions, SIGTERM, SIGHUP):
    // stores what leaving the row would store where that needs no question.
    // What would need one is returned, as the analyst would have been asked
    // about it; nothing when everything was stored.
    struct Unstored {
        // Why it was not stored: no database, entries without a row, or the
        // file refused (problem says why in both other cases).
        enum class Why { NoDatabase, StrayEntries, Refused };
        Why why = Why::Refused;
        QString problem;
        // Nothing: a new analysis.
        std::optional<Shown> analysis;
        std::array<QString, model::kColumnCount> texts;
    };
    std::optional<Unstored> storeWithoutQuestions();

    // A form kept for a later run, as it is offered again.
    struct KeptForm {
        QString analysis; // "ID 12 (Assembly, ...)", or "A new analysis"
        QString reason;
        std::array<QString, model::kColumnCount> texts;
    };
    // Puts a kept form on the screen as a pending new analysis, if the analyst wants it.
    enum class Offer { NotNow, Taken, Refused };
    Offer offerRecovered(const KeptForm& kept);

signals:
    // After every reposition: whether the cursor stands on a row that File >
    // Delete can delete.
    void rowToDelete(bool available);
    // A new analysis started by New Task waits for Save Task, or no longer does.
    void newRowPending(bool pending);
    // Where the cursor stands now, for the bar: the row's number from 1 (0
    // for none) and how many there are.
    void positionChanged(qint64 number, qint64 count);
    // A reposition ended on place.
    void repositioned(RecordCommands::Place place);

private:
    Shown shown() const;
    Answer ask(Question question) const;
    bool askKeepStrayEntries();
    void askAboutConflicts();
    bool askAboutReplacedRow();
    bool askDeleteChanged();
    std::vector<RecordBinding::FieldConflict> conflicts(bool edited) const;
    // After a write the database refused for good (its file moved or
    // deleted): the form can be saved into a file the analyst chooses.
    // Throws WriteBackCancelled when the analyst keeps it on the screen.
    void offerToSaveElsewhere(Question::Kind kind, const QString& problem);
    bool saveFormElsewhere();
    void showPosition();
    bool databaseOpen();
    // Shows the database just opened: entries typed while none was open are
    // offered as a new analysis, else the rows are counted and the first shows.
    void showOpenedDatabase(bool typed);

    DatabaseSession& m_session;
    RecordBinding& m_binding;
    Ask m_ask;
    bool m_activated = false;
};

} // namespace vantrel::forms
