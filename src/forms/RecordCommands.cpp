#include "RecordCommands.h"

#include "DataControl.h"
#include "RecordBinding.h"
#include "StrainFields.h"
#include "data/DatabaseError.h"
#include "platform/Platform.h"

#include <QStringList>

namespace vantrel::forms {

using platform::Answer;
using platform::Icon;

RecordCommands::RecordCommands(QWidget& window, DataControl& data1, RecordBinding& binding,
                               platform::Platform& platform, QObject* parent)
    : QObject(parent), m_window(window), m_data1(data1), m_binding(binding), m_platform(platform) {
    connect(&m_data1, &DataControl::reposition, this, &RecordCommands::reposition);
}

bool RecordCommands::databaseOpen() {
    if (m_data1.isOpen())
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
        m_platform.inform(&m_window, kBeginningOfFile);
    else if (atEof)
        m_platform.inform(&m_window, kEndOfFile);
    emit newRowPending(false);
}

void RecordCommands::showPosition() {
    const data::Cursor* cursor = m_data1.recordset();
    if (!cursor)
        return;
    const qint64 position = cursor->absolutePosition() + 1;
    m_data1.setCaption(QStringLiteral("Record: %1 of %2")
                           .arg(position < 0 ? 0 : position)
                           .arg(cursor->recordCount()));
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
    if (!databaseOpen())
        return;
    if (!m_data1.recordset()->eof()) {
        m_data1.moveNext();
        return;
    }
    m_platform.beep();
    m_platform.inform(&m_window, kAlreadyAtEnd);
}

void RecordCommands::previous() {
    if (!databaseOpen())
        return;
    if (!m_data1.recordset()->bof()) {
        m_data1.movePrevious();
        return;
    }
    m_platform.beep();
    m_platform.inform(&m_window, kAlreadyAtBeginning);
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
        const QString& lead = error.kind() == data::DatabaseError::Kind::OutcomeUnknown
                                  ? kNewRowUnsettled
                                  : kNewRowNotSaved;
        m_platform.inform(&m_window, lead.arg(QString::fromUtf8(error.what())), Icon::Exclamation);
        return;
    }
    m_data1.moveLast();
    emit newRowPending(false);
}

void RecordCommands::deleteRecord() {
    if (!m_data1.checkWritable())
        return;
    if (!m_platform.askYesNo(&m_window, kDeleteQuestion, Icon::Question, Answer::Yes,
                             kDeleteCaption)) {
        m_platform.beep();
        return;
    }
    // The one error path, for no database as for no current row.
    const auto nothingToDelete = [this] {
        m_platform.beep();
        m_platform.inform(&m_window, kNothingToDelete);
    };
    if (!m_data1.isOpen()) {
        nothingToDelete();
        return;
    }
    try {
        // The fields keep the deleted row's values on show until the next move.
        m_data1.recordset()->deleteCurrent();
        m_binding.rowDeleted();
        // The cursor does not move, so no reposition tells the bar: one row less, none current.
        showPosition();
    } catch (const data::DatabaseError&) {
        nothingToDelete();
    }
}

namespace {

// A stored text as a message quotes it: on one line, and not pages long.
QString quoted(const QString& text) {
    constexpr qsizetype kLongest = 60;
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QChar(0), QLatin1Char(' '));
    if (line.size() > kLongest)
        line = line.left(kLongest) + QStringLiteral("...");
    return line;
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
    QString name = QStringLiteral("ID %1").arg(m_binding.shownText(Column::UniqueId));
    if (!parts.isEmpty())
        name += QStringLiteral(" (%1)").arg(parts.join(QStringLiteral(", ")));
    return name;
}

bool RecordCommands::askKeepStrayEntries() {
    const QString question = m_binding.rowDeletedUnderEdits()
                                 ? kDeletedUnderEdits.arg(analysisName())
                                 : kKeepStrayEntries;
    return m_platform.askYesNo(&m_window, question, Icon::Question, Answer::Yes);
}

void RecordCommands::askAboutConflicts() {
    QStringList lines;
    for (const RecordBinding::FieldConflict& conflict : m_binding.conflicts())
        lines << kConflictLine.arg(StrainFields::caption(conflict.column), quoted(conflict.mine),
                                   quoted(conflict.stored));
    const bool keepMine =
        m_platform.askYesNo(&m_window, kConflict.arg(analysisName(), lines.join(QLatin1Char('\n'))),
                            Icon::Exclamation, Answer::Yes);
    if (keepMine)
        m_binding.keepMine();
    else
        m_binding.takeStored();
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
            if (error.kind() == data::DatabaseError::Kind::Conflict)
                askAboutConflicts();
            else if (!m_binding.hasStrayEntries())
                throw;
            // A row deleted under the edits: they are offered as a new analysis.
        }
    }
}

void RecordCommands::discardChanges() {
    m_binding.discardChanges();
}

bool RecordCommands::saveBeforeExit() {
    if (!m_data1.isOpen())
        return true;
    try {
        writeBack();
        return true;
    } catch (const data::DatabaseError& error) {
        return m_platform.askYesNo(&m_window,
                                   kExitWithoutSaving.arg(QString::fromUtf8(error.what())),
                                   Icon::Exclamation, Answer::No);
    }
}

} // namespace vantrel::forms
