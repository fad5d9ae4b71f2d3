#include "RecordCommands.h"

#include "DataControl.h"
#include "RecordBinding.h"
#include "StrainFields.h"
#include "data/DatabaseError.h"
#include "forms/shared/ErrorText.h"
#include "platform/Platform.h"

#include "data/Cursor.h"
#include "data/Database.h"
#include "data/StrainDatabaseFile.h"
#include "forms/shared/Translations.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <filesystem>

namespace vantrel::forms {

using platform::Answer;
using platform::Icon;

RecordCommands::RecordCommands(QWidget& window, DataControl& data1, RecordBinding& binding,
                               platform::Platform& platform, QObject* parent)
    : QObject(parent), m_window(window), m_data1(data1), m_binding(binding), m_platform(platform) {
    connect(&m_data1, &DataControl::reposition, this, &RecordCommands::reposition);
}

bool RecordCommands::databaseOpen() {
    if (m_data1.isOpen() || reopen())
        return true;
    m_data1.reportNotOpen();
    return false;
}

void RecordCommands::reposition() {
    m_platform.setMousePointer(platform::MousePointer::Default);
    // From here on a failing statement is skipped and the next one runs.
    data::Cursor* cursor = m_data1.recordset();
    showPosition();
    const bool atBof = cursor->bof();
    const bool atEof = !atBof && cursor->eof();
    emit rowToDelete(!atBof && !atEof);
    if (atBof)
        m_platform.inform(&m_window, translated("RecordCommands", kBeginningOfFile));
    else if (atEof)
        m_platform.inform(&m_window, translated("RecordCommands", kEndOfFile));
    emit newRowPending(false);
}

void RecordCommands::showPosition() {
    const data::Cursor* cursor = m_data1.recordset();
    if (!cursor)
        return;
    const qint64 position = cursor->absolutePosition() + 1;
    m_data1.setCaption(
        tr("Record: %1 of %2").arg(position < 0 ? 0 : position).arg(cursor->recordCount()));
}

void RecordCommands::activate() {
    if (m_activated)
        return;
    // On an empty table there is no row to go to; the opening already reported it.
    if (m_data1.isOpen() && !(m_data1.recordset()->bof() && m_data1.recordset()->eof())) {
        m_data1.moveLast();
        m_data1.moveFirst();
    }
    m_activated = true;
}

void RecordCommands::next() {
    // A database opened at last shows its first row: that was the move.
    if (!m_data1.isOpen()) {
        databaseOpen();
        return;
    }
    if (!m_data1.recordset()->eof()) {
        m_data1.moveNext();
        return;
    }
    m_platform.beep();
    m_platform.inform(&m_window, translated("RecordCommands", kAlreadyAtEnd));
}

void RecordCommands::previous() {
    if (!m_data1.isOpen()) {
        databaseOpen();
        return;
    }
    if (!m_data1.recordset()->bof()) {
        m_data1.movePrevious();
        return;
    }
    m_platform.beep();
    m_platform.inform(&m_window, translated("RecordCommands", kAlreadyAtBeginning));
}

void RecordCommands::newTask() {
    // On a read-only file the analyst learns it before typing a whole analysis.
    if (!databaseOpen() || !m_data1.checkWritable())
        return;
    // Edits of the row on show, or an earlier new row, are kept before the blank row starts.
    if (!m_data1.writeBack())
        return;
    m_binding.startNewRow();
    emit newRowPending(true);
}

void RecordCommands::saveTask() {
    if (!databaseOpen())
        return;
    try {
        m_binding.storeNewRow();
    } catch (const data::DatabaseError& error) {
        if (error.kind() == data::DatabaseError::Kind::Moved) {
            try {
                offerToSaveElsewhere(errorText(error),
                                     translated("RecordCommands", kSaveElsewhere));
            } catch (const WriteBackCancelled&) {
                return;
            }
            m_binding.discardChanges();
            emit newRowPending(false);
            m_data1.moveLast();
            return;
        }
        const QString& lead = error.kind() == data::DatabaseError::Kind::OutcomeUnknown
                                  ? translated("RecordCommands", kNewRowUnsettled)
                                  : translated("RecordCommands", kNewRowNotSaved);
        m_platform.inform(&m_window, lead.arg(errorText(error)), Icon::Exclamation);
        return;
    }
    // The new row is the last one, except where the table's largest key was
    // taken and the store gave it a free one below: then it is shown where it is.
    m_data1.move([](data::Cursor& cursor) {
        cursor.moveLast();
        const auto stored = cursor.lastStored();
        if (stored && cursor.hasCurrentRow() && cursor.bookmark() != *stored)
            cursor.setBookmark(*stored);
    });
    emit newRowPending(false);
}

void RecordCommands::deleteRecord() {
    if (!m_data1.checkWritable())
        return;
    if (!m_platform.askYesNo(&m_window, translated("RecordCommands", kDeleteQuestion),
                             Icon::Question, Answer::Yes,
                             translated("RecordCommands", kDeleteCaption))) {
        m_platform.beep();
        return;
    }
    // The one error path, for no database as for no current row.
    const auto nothingToDelete = [this] {
        m_platform.beep();
        m_platform.inform(&m_window, translated("RecordCommands", kNothingToDelete));
    };
    if (!m_data1.isOpen() && !reopen()) {
        nothingToDelete();
        return;
    }
    data::Cursor& cursor = *m_data1.recordset();
    try {
        // Each round deletes, or asks about a change someone made since the row was shown.
        for (;;) {
            try {
                cursor.deleteCurrent();
                break;
            } catch (const data::DatabaseError& error) {
                if (error.kind() != data::DatabaseError::Kind::Conflict)
                    throw;
                if (!askDeleteChanged()) {
                    m_platform.beep();
                    return;
                }
                for (const data::Cursor::Conflict& conflict : std::vector(cursor.conflicts()))
                    cursor.resolveConflict(conflict.column, data::Cursor::Resolution::TakeStored);
            }
        }
        // The fields keep the deleted row's values on show until the next move.
        m_binding.rowDeleted();
        // The cursor does not move, so no reposition tells the bar: one row less, none current.
        showPosition();
    } catch (const data::DatabaseError& error) {
        // A file moved away is no missing record: the analyst learns what happened.
        if (error.kind() == data::DatabaseError::Kind::Moved) {
            m_platform.beep();
            m_platform.inform(&m_window, errorText(error), Icon::Exclamation);
            return;
        }
        nothingToDelete();
    }
}

namespace {

constexpr qsizetype kLongest = 60;
// How much of the text before the first difference a quote keeps.
constexpr qsizetype kLeadIn = 20;

QString oneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QChar(0), QLatin1Char(' '));
    return text;
}

// A stored text as a message quotes it: on one line, and not pages long.
QString quoted(const QString& text) {
    QString line = oneLine(text);
    if (line.size() > kLongest)
        line = line.left(kLongest) + QStringLiteral("...");
    return line;
}

// Two texts quoted so that their difference shows: whole when short, else
// from a little before their first difference, "..." marking what is left out.
std::pair<QString, QString> quotedDifference(const QString& a, const QString& b) {
    if (a.size() <= kLongest && b.size() <= kLongest)
        return {oneLine(a), oneLine(b)};
    qsizetype first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first])
        ++first;
    const qsizetype from = std::max<qsizetype>(0, first - kLeadIn);
    const auto cut = [from](const QString& text) {
        QString part = oneLine(text.mid(from, kLongest));
        if (from > 0)
            part.prepend(QStringLiteral("..."));
        if (from + kLongest < text.size())
            part += QStringLiteral("...");
        return part;
    };
    return {cut(a), cut(b)};
}

} // namespace

// "ID 12 (Assembly, Welder, Grinding)", from what the fields showed.
QString RecordCommands::analysisName() const {
    using model::Column;
    QStringList parts;
    for (const Column column : {Column::Employer, Column::Job, Column::Task}) {
        const QString text = m_binding.shownText(column).trimmed();
        if (!text.isEmpty())
            parts << quoted(text);
    }
    QString name = tr("ID %1").arg(m_binding.shownText(Column::UniqueId));
    if (!parts.isEmpty())
        name += QStringLiteral(" (%1)").arg(parts.join(QStringLiteral(", ")));
    return name;
}

bool RecordCommands::askKeepStrayEntries() {
    const QString question =
        m_binding.rowDeletedUnderEdits()
            ? translated("RecordCommands", kDeletedUnderEdits).arg(analysisName())
            : translated("RecordCommands", kKeepStrayEntries);
    return m_platform.askYesNo(&m_window, question, Icon::Question, Answer::Yes);
}

void RecordCommands::askAboutConflicts() {
    QStringList lines;
    QStringList details;
    for (const RecordBinding::FieldConflict& conflict : m_binding.conflicts()) {
        if (!conflict.edited)
            continue;
        const auto [mine, stored] = quotedDifference(conflict.mine, conflict.stored);
        const QString caption = StrainFields::caption(conflict.column);
        lines << translated("RecordCommands", kConflictLine).arg(caption, mine, stored);
        details << translated("RecordCommands", kFullTexts)
                       .arg(caption, conflict.mine, conflict.stored);
    }
    const Answer answer = m_platform.askYesNoCancel(
        &m_window,
        translated("RecordCommands", kConflict).arg(analysisName(), lines.join(QLatin1Char('\n'))),
        Icon::Exclamation, Answer::Yes, details.join(QStringLiteral("\n\n")));
    if (answer == Answer::Cancel)
        throw WriteBackCancelled{};
    if (answer == Answer::Yes)
        m_binding.keepMine();
    else
        m_binding.takeStored();
}

namespace {

// The lines and the full texts of the fields that others changed.
std::pair<QString, QString>
othersChanges(const std::vector<RecordBinding::FieldConflict>& conflicts) {
    QStringList lines;
    QStringList details;
    for (const RecordBinding::FieldConflict& conflict : conflicts) {
        if (conflict.edited)
            continue;
        const auto [shown, stored] = quotedDifference(conflict.shown, conflict.stored);
        const QString caption = StrainFields::caption(conflict.column);
        lines << translated("RecordCommands", RecordCommands::kChangedLine)
                     .arg(caption, shown, stored);
        details << translated("RecordCommands", RecordCommands::kFullShownTexts)
                       .arg(caption, conflict.shown, conflict.stored);
    }
    return {lines.join(QLatin1Char('\n')), details.join(QStringLiteral("\n\n"))};
}

} // namespace

// True when the edits go into the row as it is stored now; false when the
// form was stored as a new analysis instead.
bool RecordCommands::askAboutReplacedRow() {
    const auto [lines, details] = othersChanges(m_binding.conflicts());
    const Answer answer = m_platform.askYesNoCancel(
        &m_window, translated("RecordCommands", kRowReplaced).arg(analysisName(), lines),
        Icon::Exclamation, Answer::Cancel, details);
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
    const auto [lines, details] = othersChanges(m_binding.conflicts());
    return m_platform.messageBox(
               &m_window, translated("RecordCommands", kDeleteChanged).arg(analysisName(), lines),
               translated("RecordCommands", kDeleteCaption), platform::Buttons::YesNo,
               Icon::Exclamation, Answer::No, details) == Answer::Yes;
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
            using Kind = data::DatabaseError::Kind;
            if (error.kind() == Kind::Conflict) {
                const auto conflicts = m_binding.conflicts();
                const bool othersChanged = std::ranges::any_of(
                    conflicts, [](const auto& conflict) { return !conflict.edited; });
                // First whether this is still the analysis the edits belong to.
                if (othersChanged && !askAboutReplacedRow())
                    return;
                if (!othersChanged)
                    askAboutConflicts();
            } else if (error.kind() == Kind::Moved) {
                offerToSaveElsewhere(errorText(error),
                                     translated("RecordCommands", kSaveElsewhere));
                m_binding.discardChanges();
                return;
            } else if (!m_binding.hasStrayEntries()) {
                throw;
            }
            // A row deleted under the edits: they are offered as a new analysis.
        }
    }
}

void RecordCommands::offerToSaveElsewhere(const QString& problem, const QString& question) {
    for (;;) {
        const Answer answer = m_platform.askYesNoCancel(&m_window, question.arg(problem),
                                                        Icon::Exclamation, Answer::Yes);
        if (answer == Answer::Cancel)
            throw WriteBackCancelled{};
        if (answer == Answer::No || saveFormElsewhere())
            return;
    }
}

// Stores the form as a new analysis in a file the analyst chooses: a new
// file is made for it, an existing Vantrel database takes it as one more.
bool RecordCommands::saveFormElsewhere() {
    const data::Database* open = m_data1.database();
    const QString openFile =
        open && !open->onServer() ? QString::fromStdString(open->file().string()) : QString();
    const QString folder = openFile.isEmpty() ? QDir::homePath() : QFileInfo(openFile).path();
    const std::optional<QString> chosen =
        m_platform.chooseSaveFile(&m_window, translated("RecordCommands", kSaveElsewhereCaption),
                                  QDir(folder).filePath(QStringLiteral("Strain saved.mdb")),
                                  translated("RecordCommands", kDatabaseFilter));
    if (!chosen)
        return false;
    const std::filesystem::path file = chosen->toStdString();
    try {
        std::error_code same;
        if (!openFile.isEmpty() && std::filesystem::exists(file) &&
            std::filesystem::equivalent(file, open->file(), same)) {
            m_platform.inform(&m_window, translated("RecordCommands", kSameDatabase).arg(*chosen),
                              Icon::Exclamation);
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
        m_platform.inform(&m_window,
                          translated("RecordCommands", kSavedElsewhere)
                              .arg(*chosen)
                              .arg(cursor.lastStored()->key),
                          Icon::Information);
        return true;
    } catch (const data::DatabaseError& error) {
        m_platform.inform(
            &m_window,
            translated("RecordCommands", kNotSavedElsewhere).arg(*chosen, errorText(error)),
            Icon::Exclamation);
        return false;
    }
}

void RecordCommands::discardChanges() {
    m_binding.discardChanges();
}

bool RecordCommands::reopen() {
    if (m_data1.isOpen())
        return true;
    const bool typed = m_binding.hasEntriesWithoutDatabase();
    if (!m_data1.reopen())
        return false;
    showOpenedDatabase(typed);
    return true;
}

bool RecordCommands::openInstead(const QString& database, const std::function<bool()>& prepare) {
    const bool typed = m_binding.hasEntriesWithoutDatabase();
    if (m_data1.isOpen() && !m_data1.writeBack())
        return false;
    if ((prepare && !prepare()) || !m_data1.replaceDatabase(database)) {
        // What the write-back stored (a new row among them) shows as stored.
        if (m_data1.isOpen())
            m_data1.showOpened();
        return false;
    }
    showOpenedDatabase(typed);
    return true;
}

void RecordCommands::showOpenedDatabase(bool typed) {
    m_binding.attach(m_data1.recordset());
    if (typed) {
        const QString name = QString::fromStdString(m_data1.database()->name());
        if (m_platform.askYesNo(&m_window,
                                translated("RecordCommands", kOpenedWithEntries).arg(name),
                                Icon::Question, Answer::Yes)) {
            try {
                m_binding.storeFormAsNewRow();
            } catch (const data::DatabaseError& error) {
                m_platform.inform(
                    &m_window, translated("RecordCommands", kNewRowNotSaved).arg(errorText(error)),
                    Icon::Exclamation);
                // The entries stay on show, as a new analysis that Save Task can store.
                std::array<QString, model::kColumnCount> texts;
                const data::Cursor::Row row = m_binding.formRow();
                for (std::size_t i = 0; i < texts.size(); ++i)
                    texts[i] = row[i] ? QString::fromStdString(*row[i]) : QString();
                m_binding.startNewRowWith(texts);
                emit newRowPending(true);
                return;
            }
        }
    }
    // As the first activation would have done: the rows counted, then the first one shown.
    m_data1.showOpened();
    if (!(m_data1.recordset()->bof() && m_data1.recordset()->eof())) {
        m_data1.moveLast();
        m_data1.moveFirst();
    }
}

bool RecordCommands::saveBeforeExit() {
    if (!m_data1.isOpen() && !reopen()) {
        if (!m_binding.hasEntriesWithoutDatabase())
            return true;
        try {
            offerToSaveElsewhere(m_data1.openError(),
                                 translated("RecordCommands", kExitWithoutDatabase));
            return true;
        } catch (const WriteBackCancelled&) {
            return false;
        }
    }
    try {
        writeBack();
        return true;
    } catch (const WriteBackCancelled&) {
        return false;
    } catch (const data::DatabaseError& error) {
        return m_platform.askYesNo(
            &m_window, translated("RecordCommands", kExitWithoutSaving).arg(errorText(error)),
            Icon::Exclamation, Answer::No);
    }
}

std::optional<RecordCommands::Unstored> RecordCommands::storeWithoutQuestions() {
    Unstored kept;
    const data::Cursor::Row row = m_binding.formRow();
    for (std::size_t i = 0; i < kept.texts.size(); ++i)
        kept.texts[i] = row[i] ? QString::fromStdString(*row[i]) : QString();
    if (!m_data1.isOpen()) {
        if (!m_binding.hasEntriesWithoutDatabase())
            return std::nullopt;
        kept.analysis = tr("A new analysis");
        kept.reason = m_data1.openError();
        return kept;
    }
    const data::Cursor& cursor = *m_data1.recordset();
    kept.analysis =
        cursor.isAddingNew() || !cursor.hasCurrentRow() ? tr("A new analysis") : analysisName();
    // Entries without a row, or edits of a row deleted underneath, need the analyst's word.
    if (m_binding.hasStrayEntries()) {
        kept.reason = tr("It was not part of any stored analysis.");
        return kept;
    }
    try {
        m_binding.writeBack();
        return std::nullopt;
    } catch (const data::DatabaseError& error) {
        kept.reason = errorText(error);
        return kept;
    }
}

RecordCommands::Offer RecordCommands::offerRecovered(const Unstored& kept) {
    if (!m_data1.isOpen() || m_data1.isReadOnly())
        return Offer::NotNow;
    const QString text = translated("RecordCommands", kRecovered).arg(kept.analysis, kept.reason);
    if (!m_platform.askYesNo(&m_window, text, Icon::Question, Answer::Yes))
        return Offer::Refused;
    if (!m_data1.writeBack())
        return Offer::NotNow;
    m_binding.startNewRowWith(kept.texts);
    emit newRowPending(true);
    return Offer::Taken;
}

} // namespace vantrel::forms
