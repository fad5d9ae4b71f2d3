#include "RecordCommands.h"

#include "DatabaseSession.h"
#include "RecordBinding.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/StrainDatabaseFile.h"
#include "forms/shared/ErrorText.h"
#include "platform/AppFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace vantrel::forms {

using Kind = RecordCommands::Question::Kind;

namespace {

std::array<QString, model::kColumnCount> textsOf(const data::Cursor::Row& row) {
    std::array<QString, model::kColumnCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = row[i] ? QString::fromStdString(*row[i]) : QString();
    return texts;
}

} // namespace

RecordCommands::RecordCommands(DatabaseSession& session, RecordBinding& binding, Ask ask,
                               QObject* parent)
    : QObject(parent), m_session(session), m_binding(binding), m_ask(std::move(ask)) {
    connect(&m_session, &DatabaseSession::repositioned, this, &RecordCommands::reposition);
}

RecordCommands::Answer RecordCommands::ask(Question question) const {
    return m_ask(question).answer;
}

bool RecordCommands::databaseOpen() {
    if (m_session.isOpen() || reopen())
        return true;
    m_session.reportNotOpen();
    return false;
}

void RecordCommands::reposition() {
    // From here on a failing statement is skipped and the next one runs.
    data::Cursor* cursor = m_session.recordset();
    showPosition();
    const bool atBof = cursor->bof();
    const bool atEof = !atBof && cursor->eof();
    emit rowToDelete(!atBof && !atEof);
    emit repositioned(atBof ? Place::BeginningOfFile : atEof ? Place::EndOfFile : Place::Row);
    emit newRowPending(false);
}

void RecordCommands::showPosition() {
    const data::Cursor* cursor = m_session.recordset();
    if (!cursor)
        return;
    const qint64 position = cursor->absolutePosition() + 1;
    emit positionChanged(position < 0 ? 0 : position, cursor->recordCount());
}

void RecordCommands::activate() {
    if (m_activated)
        return;
    // On an empty table there is no row to go to; the opening already reported it.
    if (m_session.isOpen() && !(m_session.recordset()->bof() && m_session.recordset()->eof())) {
        m_session.moveLast();
        m_session.moveFirst();
    }
    m_activated = true;
}

RecordCommands::Step RecordCommands::next() {
    // A database opened at last shows its first row: that was the move.
    if (!m_session.isOpen()) {
        databaseOpen();
        return Step::Taken;
    }
    if (m_session.recordset()->eof())
        return Step::AlreadyAtEnd;
    m_session.moveNext();
    return Step::Taken;
}

RecordCommands::Step RecordCommands::previous() {
    if (!m_session.isOpen()) {
        databaseOpen();
        return Step::Taken;
    }
    if (m_session.recordset()->bof())
        return Step::AlreadyAtBeginning;
    m_session.movePrevious();
    return Step::Taken;
}

void RecordCommands::newTask() {
    // On a read-only file the analyst learns it before typing a whole analysis.
    if (!databaseOpen() || !m_session.checkWritable())
        return;
    // Edits of the row on show, or an earlier new row, are kept before the blank row starts.
    if (!m_session.writeBack())
        return;
    m_binding.startNewRow();
    emit newRowPending(true);
}

RecordCommands::Saving RecordCommands::saveTask() {
    if (!databaseOpen())
        return {};
    try {
        m_binding.storeNewRow();
    } catch (const data::DatabaseError& error) {
        const QString problem = errorText(error);
        if (error.kind() == data::DatabaseError::Kind::Moved) {
            try {
                offerToSaveElsewhere(Kind::SaveElsewhere, problem);
            } catch (const WriteBackCancelled&) {
                return {};
            }
            m_binding.discardChanges();
            emit newRowPending(false);
            m_session.moveLast();
            return {};
        }
        return {error.kind() == data::DatabaseError::Kind::OutcomeUnknown ? Saving::Kind::Unsettled
                                                                          : Saving::Kind::NotSaved,
                problem};
    }
    // The new row is the last one, except where the table's largest key was
    // taken and the store gave it a free one below: then it is shown where it is.
    m_session.move([](data::Cursor& cursor) {
        cursor.moveLast();
        const auto stored = cursor.lastStored();
        if (stored && cursor.hasCurrentRow() && cursor.bookmark() != *stored)
            cursor.setBookmark(*stored);
    });
    emit newRowPending(false);
    return {};
}

RecordCommands::Deletion RecordCommands::deleteRecord() {
    using Outcome = Deletion::Kind;
    if (!m_session.checkWritable())
        return {Outcome::NotWritable, {}};
    if (ask({.kind = Kind::Delete}) != Answer::Yes)
        return {Outcome::Declined, {}};
    // The one error path, for no database as for no current row.
    if (!m_session.isOpen() && !reopen())
        return {Outcome::NothingToDelete, {}};
    data::Cursor& cursor = *m_session.recordset();
    try {
        // Each round deletes, or asks about a change someone made since the row was shown.
        for (;;) {
            try {
                cursor.deleteCurrent();
                break;
            } catch (const data::DatabaseError& error) {
                if (error.kind() != data::DatabaseError::Kind::Conflict)
                    throw;
                if (!askDeleteChanged())
                    return {Outcome::Declined, {}};
                for (const data::Cursor::Conflict& conflict : std::vector(cursor.conflicts()))
                    cursor.resolveConflict(conflict.column, data::Cursor::Resolution::TakeStored);
            }
        }
        // The fields keep the deleted row's values on show until the next move.
        m_binding.rowDeleted();
        // The cursor does not move, so no reposition tells the bar: one row less, none current.
        showPosition();
        return {Outcome::Deleted, {}};
    } catch (const data::DatabaseError& error) {
        // A file moved away is no missing record: the analyst learns what happened.
        if (error.kind() == data::DatabaseError::Kind::Moved)
            return {Outcome::Failed, errorText(error)};
        return {Outcome::NothingToDelete, {}};
    }
}

RecordCommands::Shown RecordCommands::shown() const {
    using model::Column;
    return {m_binding.shownText(Column::UniqueId), m_binding.shownText(Column::Employer),
            m_binding.shownText(Column::Job), m_binding.shownText(Column::Task)};
}

std::vector<RecordBinding::FieldConflict> RecordCommands::conflicts(bool edited) const {
    std::vector<RecordBinding::FieldConflict> result;
    for (const RecordBinding::FieldConflict& conflict : m_binding.conflicts())
        if (conflict.edited == edited)
            result.push_back(conflict);
    return result;
}

bool RecordCommands::askKeepStrayEntries() {
    const Kind kind =
        m_binding.rowDeletedUnderEdits() ? Kind::DeletedUnderEdits : Kind::KeepStrayEntries;
    return ask({.kind = kind, .analysis = shown()}) == Answer::Yes;
}

void RecordCommands::askAboutConflicts() {
    const Answer answer =
        ask({.kind = Kind::Conflict, .analysis = shown(), .conflicts = conflicts(true)});
    if (answer == Answer::Cancel)
        throw WriteBackCancelled{};
    if (answer == Answer::Yes)
        m_binding.keepMine();
    else
        m_binding.takeStored();
}

// True when the edits go into the row as it is stored now; false when the
// form was stored as a new analysis instead.
bool RecordCommands::askAboutReplacedRow() {
    const Answer answer =
        ask({.kind = Kind::RowReplaced, .analysis = shown(), .conflicts = conflicts(false)});
    if (answer == Answer::Cancel)
        throw WriteBackCancelled{};
    if (answer == Answer::Yes) {
        m_binding.takeOthersChanges();
        return true;
    }
    m_binding.storeFormAsNewRow();
    showPosition();
    return false;
}

bool RecordCommands::askDeleteChanged() {
    return ask({.kind = Kind::DeleteChanged, .analysis = shown(), .conflicts = conflicts(false)}) ==
           Answer::Yes;
}

void RecordCommands::writeBack() {
    // Each round either stores, or ends in a question the analyst answers;
    // another round follows only when someone changed the row yet again.
    for (;;) {
        if (m_binding.hasStrayEntries()) {
            if (askKeepStrayEntries()) {
                m_binding.storeStrayEntries();
                showPosition();
            } else {
                m_binding.discardStrayEntries();
            }
        }
        try {
            m_binding.writeBack();
            return;
        } catch (const data::DatabaseError& error) {
            using ErrorKind = data::DatabaseError::Kind;
            if (error.kind() == ErrorKind::Conflict) {
                const auto conflicts = m_binding.conflicts();
                const bool othersChanged = std::ranges::any_of(
                    conflicts, [](const auto& conflict) { return !conflict.edited; });
                // First whether this is still the analysis the edits belong to.
                if (othersChanged && !askAboutReplacedRow())
                    return;
                if (!othersChanged)
                    askAboutConflicts();
            } else if (error.kind() == ErrorKind::Moved) {
                offerToSaveElsewhere(Kind::SaveElsewhere, errorText(error));
                m_binding.discardChanges();
                return;
            } else if (!m_binding.hasStrayEntries()) {
                throw;
            }
            // A row deleted under the edits: they are offered as a new analysis.
        }
    }
}

void RecordCommands::offerToSaveElsewhere(Question::Kind kind, const QString& problem) {
    for (;;) {
        const Answer answer = ask({.kind = kind, .problem = problem});
        if (answer == Answer::Cancel)
            throw WriteBackCancelled{};
        if (answer == Answer::No || saveFormElsewhere())
            return;
    }
}

// Stores the form as a new analysis in a file the analyst chooses: a new
// file is made for it, an existing Vantrel database takes it as one more.
bool RecordCommands::saveFormElsewhere() {
    const data::Database* open = m_session.database();
    const QString openFile =
        open && !open->onServer() ? platform::fromNativePath(open->file()) : QString();
    const QString folder = openFile.isEmpty() ? QDir::homePath() : QFileInfo(openFile).path();
    const std::optional<QString> chosen =
        m_ask({.kind = Kind::ChooseFile,
               .file = QDir(folder).filePath(QStringLiteral("Strain saved.mdb"))})
            .file;
    if (!chosen)
        return false;
    const std::filesystem::path file = chosen->toStdString();
    try {
        std::error_code same;
        if (!openFile.isEmpty() && std::filesystem::exists(file) &&
            std::filesystem::equivalent(file, open->file(), same)) {
            m_ask({.kind = Kind::SameDatabase, .file = *chosen});
            return false;
        }
        if (!std::filesystem::exists(file))
            data::createStrainDatabase(file);
        auto database = data::Database::open(file);
        data::Cursor cursor(*database);
        cursor.addNew();
        const data::Cursor::Row row = m_binding.formRow();
        for (int i = 1; i < model::kColumnCount; ++i)
            cursor.setField(static_cast<model::Column>(i), row[static_cast<std::size_t>(i)]);
        cursor.update();
        m_ask({.kind = Kind::SavedElsewhere, .file = *chosen, .key = cursor.lastStored()->key});
        return true;
    } catch (const data::DatabaseError& error) {
        m_ask({.kind = Kind::NotSavedElsewhere, .problem = errorText(error), .file = *chosen});
        return false;
    }
}

void RecordCommands::discardChanges() {
    m_binding.discardChanges();
}

bool RecordCommands::reopen() {
    if (m_session.isOpen())
        return true;
    const bool typed = m_binding.hasEntriesWithoutDatabase();
    if (!m_session.reopen())
        return false;
    showOpenedDatabase(typed);
    return true;
}

bool RecordCommands::openInstead(const QString& database, const std::function<bool()>& prepare) {
    const bool typed = m_binding.hasEntriesWithoutDatabase();
    if (m_session.isOpen() && !m_session.writeBack())
        return false;
    if (!m_session.replaceDatabase(database, prepare,
                                   [this, typed] { showOpenedDatabase(typed); })) {
        // What the write-back stored (a new row among them) shows as stored.
        if (m_session.isOpen())
            m_session.showOpened();
        return false;
    }
    return true;
}

void RecordCommands::showOpenedDatabase(bool typed) {
    m_binding.attach(m_session.recordset());
    if (typed) {
        const QString name = QString::fromStdString(m_session.database()->name());
        if (ask({.kind = Kind::OpenedWithEntries, .file = name}) == Answer::Yes) {
            try {
                m_binding.storeFormAsNewRow();
            } catch (const data::DatabaseError& error) {
                m_ask({.kind = Kind::NewRowNotSaved, .problem = errorText(error)});
                // The entries stay on show, as a new analysis that Save Task can store.
                m_binding.startNewRowWith(textsOf(m_binding.formRow()));
                emit newRowPending(true);
                return;
            }
        }
    }
    // As the first activation would have done: the rows counted, then the first one shown.
    m_session.showOpened();
    if (!(m_session.recordset()->bof() && m_session.recordset()->eof())) {
        m_session.moveLast();
        m_session.moveFirst();
    }
}

RecordCommands::Exit RecordCommands::saveBeforeExit() {
    if (!m_session.isOpen() && !reopen()) {
        if (!m_binding.hasEntriesWithoutDatabase())
            return {};
        try {
            offerToSaveElsewhere(Kind::ExitWithoutDatabase, m_session.openError());
            return {};
        } catch (const WriteBackCancelled&) {
            return {Exit::Kind::Stay, {}};
        }
    }
    try {
        writeBack();
        return {};
    } catch (const WriteBackCancelled&) {
        return {Exit::Kind::Stay, {}};
    } catch (const data::DatabaseError& error) {
        return {Exit::Kind::NotStored, errorText(error)};
    }
}

std::optional<RecordCommands::Unstored> RecordCommands::storeWithoutQuestions() {
    Unstored kept;
    kept.texts = textsOf(m_binding.formRow());
    if (!m_session.isOpen()) {
        if (!m_binding.hasEntriesWithoutDatabase())
            return std::nullopt;
        kept.why = Unstored::Why::NoDatabase;
        kept.problem = m_session.openError();
        return kept;
    }
    const data::Cursor& cursor = *m_session.recordset();
    if (!cursor.isAddingNew() && cursor.hasCurrentRow())
        kept.analysis = shown();
    // Entries without a row, or edits of a row deleted underneath, need the analyst's word.
    if (m_binding.hasStrayEntries()) {
        kept.why = Unstored::Why::StrayEntries;
        return kept;
    }
    try {
        m_binding.writeBack();
        return std::nullopt;
    } catch (const data::DatabaseError& error) {
        kept.why = Unstored::Why::Refused;
        kept.problem = errorText(error);
        return kept;
    }
}

RecordCommands::Offer RecordCommands::offerRecovered(const KeptForm& kept) {
    if (!m_session.isOpen() || m_session.isReadOnly())
        return Offer::NotNow;
    if (ask({.kind = Kind::Recovered, .problem = kept.reason, .keptAnalysis = kept.analysis}) !=
        Answer::Yes)
        return Offer::Refused;
    if (!m_session.writeBack())
        return Offer::NotNow;
    m_binding.startNewRowWith(kept.texts);
    emit newRowPending(true);
    return Offer::Taken;
}

} // namespace vantrel::forms
