/*
 * Turns the record and find commands' questions and outcomes into message boxes, beeps and texts,
 * and turns the analyst's choice back into the commands' own answers. ask() switches on the kind
 * of question, fills the matching text from the header with the analysis name, field differences
 * or problem, and shows it through the platform object. The other methods report finished commands
 * and are mostly silent on success. The helpers at the top shorten stored texts so that a message
 * stays readable, while the full texts travel separately as details. No state changes here between
 * calls: the object holds just its window and platform.
 */
#include "CommandPrompts.h"

#include "StrainFields.h"
#include "forms/shared/Translations.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace vantrel::forms {

using platform::Icon;
using Kind = RecordCommands::Question::Kind;
using Answer = RecordCommands::Answer;

namespace {

// The texts kept under the contexts the commands gave them.
QString recordText(const QString& english) {
    return translated("vantrel::forms::CommandPrompts", english);
}

// Looks in the same context as recordText and sessionText, so the three helpers return the same
// translation for the same English text.
QString findText(const QString& english) {
    return translated("vantrel::forms::CommandPrompts", english);
}

QString sessionText(const QString& english) {
    return translated("vantrel::forms::CommandPrompts", english);
}

// The longest stretch of a stored text, in characters, that a message line quotes; the "..." marks
// come on top of it.
constexpr qsizetype kLongest = 60;
// How much of the text before the first difference a quote keeps.
constexpr qsizetype kLeadIn = 20;

// Swaps each line break and null character for one space, so the length stays the same; a "\r\n"
// pair becomes two spaces. The parameter is a copy, and the caller's text keeps its breaks.
QString oneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QChar(0), QLatin1Char(' '));
    return text;
}

// A stored text as a message quotes it: on one line, and not pages long.
QString quoted(const QString& text) {
    QString line = oneLine(text);
    // A text of 75 characters becomes its first 60 plus "...", 63 in all; one of exactly 60 stays
    // whole.
    if (line.size() > kLongest)
        line = line.left(kLongest) + QStringLiteral("...");
    return line;
}

// Two texts quoted so that their difference shows: whole when short, else
// from a little before their first difference, "..." marking what is left out.
std::pair<QString, QString> quotedDifference(const QString& a, const QString& b) {
    // Both must be short: if one is longer, both are cut from the same position, so that the two
    // quotes line up.
    if (a.size() <= kLongest && b.size() <= kLongest)
        return {oneLine(a), oneLine(b)};
    // Stops at the first differing character, or at the end of the shorter text when it is the
    // beginning of the longer one.
    qsizetype first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first])
        ++first;
    // If two texts of 100 characters first differ at index 50, the quote starts at 30 and covers
    // 30 to 89, with "..." at both ends. If they differ at index 5, the start is held at 0 and
    // nothing is marked as left out in front.
    const qsizetype from = std::max<qsizetype>(0, first - kLeadIn);
    const auto cut = [from](const QString& text) {
        QString part = oneLine(text.mid(from, kLongest));
        if (from > 0)
            part.prepend(QStringLiteral("..."));
        // Judged for each text by its own length: of texts with 40 and 90 characters that agree
        // for the first 40, both start at 20, but only the longer one gets a closing "...".
        if (from + kLongest < text.size())
            part += QStringLiteral("...");
        return part;
    };
    return {cut(a), cut(b)};
}

// The lines and the full texts of the fields in conflict: the analyst's text
// against the stored one, or what was shown against what is stored now.
std::pair<QString, QString> fieldLines(const std::vector<RecordBinding::FieldConflict>& conflicts,
                                       bool mine) {
    QStringList lines;
    QStringList details;
    for (const RecordBinding::FieldConflict& conflict : conflicts) {
        // The flag picks the left side of the comparison and, below, the wording that goes with
        // it; the right side is the stored text in both cases.
        const QString& ours = mine ? conflict.mine : conflict.shown;
        const auto [quotedOurs, quotedStored] = quotedDifference(ours, conflict.stored);
        const QString caption = StrainFields::caption(conflict.column);
        // All values go in with one arg() call, which fills the places in a single pass. Chained
        // calls would search the inserted text too, so a "%2" typed by the analyst would be
        // replaced.
        lines << recordText(mine ? CommandPrompts::kConflictLine : CommandPrompts::kChangedLine)
                     .arg(caption, quotedOurs, quotedStored);
        // The details keep the texts uncut and with their line breaks, since the quoted line may
        // have dropped part of either.
        details << recordText(mine ? CommandPrompts::kFullTexts : CommandPrompts::kFullShownTexts)
                       .arg(caption, ours, conflict.stored);
    }
    return {lines.join(QLatin1Char('\n')), details.join(QStringLiteral("\n\n"))};
}

// Reduces the platform's answers to the three the commands know. Whatever is neither Yes nor No
// counts as Cancel, the answer that commits to nothing.
Answer fromPlatform(platform::Answer answer) {
    switch (answer) {
    case platform::Answer::Yes:
        return Answer::Yes;
    case platform::Answer::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

} // namespace

// Both are kept by reference, so the window and the platform must outlive this object.
CommandPrompts::CommandPrompts(QWidget& window, platform::Platform& platform)
    : m_window(window), m_platform(platform) {
}

// The numbers are turned into strings so that both fit into one arg() call: 3 and 12 give "Record:
// 3 of 12".
QString CommandPrompts::position(qint64 number, qint64 count) {
    return QCoreApplication::translate("vantrel::forms::CommandPrompts", "Record: %1 of %2")
        .arg(QString::number(number), QString::number(count));
}

QString CommandPrompts::analysisName(const RecordCommands::Shown& shown) {
    QStringList parts;
    // Blank fields are skipped, so an analysis without a job reads "ID 12 (Assembly, Grinding)";
    // with all three blank, the brackets go too.
    for (const QString* text : {&shown.employer, &shown.job, &shown.task}) {
        const QString trimmed = text->trimmed();
        if (!trimmed.isEmpty())
            parts << quoted(trimmed);
    }
    QString name =
        QCoreApplication::translate("vantrel::forms::CommandPrompts", "ID %1").arg(shown.id);
    if (!parts.isEmpty())
        name += QStringLiteral(" (%1)").arg(parts.join(QStringLiteral(", ")));
    return name;
}

// Has two outcomes, so a caller never sees Cancel. Questions where Yes would lose something do not
// use this helper, because its default is Yes; the plain Delete question is the exception.
Answer CommandPrompts::askYesNo(const QString& question, const QString& caption) {
    return m_platform.askYesNo(&m_window, question, Icon::Question, platform::Answer::Yes, caption)
               ? Answer::Yes
               : Answer::No;
}

// Question kinds return from inside the switch with the analyst's answer; kinds that merely tell
// something break out of it and reach the common return at the end.
RecordCommands::Reply CommandPrompts::ask(const RecordCommands::Question& question) {
    const QString name = analysisName(question.analysis);
    const QString& title = platform::kApplicationTitle;
    switch (question.kind) {
    case Kind::KeepStrayEntries:
        return {askYesNo(recordText(kKeepStrayEntries), title), {}};
    case Kind::DeletedUnderEdits:
        return {askYesNo(recordText(kDeletedUnderEdits).arg(name), title), {}};
    case Kind::Conflict: {
        // True compares the analyst's own text with the stored one, as these fields were changed
        // on both sides.
        const auto [lines, details] = fieldLines(question.conflicts, true);
        return {fromPlatform(
                    m_platform.askYesNoCancel(&m_window, recordText(kConflict).arg(name, lines),
                                              Icon::Exclamation, platform::Answer::Yes, details)),
                {}};
    }
    case Kind::RowReplaced: {
        // False compares what was shown with what is stored now: the analyst did not touch these
        // fields, so there is no text of theirs to quote. The default below is Cancel, so pressing
        // Enter stores nothing.
        const auto [lines, details] = fieldLines(question.conflicts, false);
        return {fromPlatform(m_platform.askYesNoCancel(
                    &m_window, recordText(kRowReplaced).arg(name, lines), Icon::Exclamation,
                    platform::Answer::Cancel, details)),
                {}};
    }
    case Kind::Delete:
        return {askYesNo(recordText(kDeleteQuestion), recordText(kDeleteCaption)), {}};
    case Kind::DeleteChanged: {
        // Unlike the plain Delete question, this one defaults to No, as the row has changed since
        // the analyst saw it. It calls messageBox directly because it needs a caption, a default
        // and details together.
        const auto [lines, details] = fieldLines(question.conflicts, false);
        return {fromPlatform(
                    m_platform.messageBox(&m_window, recordText(kDeleteChanged).arg(name, lines),
                                          recordText(kDeleteCaption), platform::Buttons::YesNo,
                                          Icon::Exclamation, platform::Answer::No, details)),
                {}};
    }
    case Kind::SaveElsewhere:
    case Kind::ExitWithoutDatabase: {
        // The two kinds differ in wording alone; the same buttons, icon and default serve both. No
        // gives up the unsaved form in either case.
        const QString& text =
            question.kind == Kind::SaveElsewhere ? kSaveElsewhere : kExitWithoutDatabase;
        return {fromPlatform(m_platform.askYesNoCancel(&m_window,
                                                       recordText(text).arg(question.problem),
                                                       Icon::Exclamation, platform::Answer::Yes)),
                {}};
    }
    case Kind::ChooseFile: {
        // The analysis is added to the file chosen, never replacing it, so
        // the dialog must not ask "replace it?".
        std::optional<QString> file =
            m_platform.chooseNewFile(&m_window, recordText(kSaveElsewhereCaption), question.file,
                                     recordText(kDatabaseFilter));
        // An empty result from the dialog means no file was chosen and becomes Cancel. The braces
        // are evaluated left to right, so the file is tested before it is moved into the reply.
        return {file ? Answer::Yes : Answer::Cancel, std::move(file)};
    }
    case Kind::SameDatabase:
        m_platform.inform(&m_window, recordText(kSameDatabase).arg(question.file),
                          Icon::Exclamation);
        break;
    case Kind::SavedElsewhere:
        // The key becomes a string so that it can share one arg() call with the file name; a path
        // containing "%2" would otherwise take the key into itself.
        m_platform.inform(
            &m_window,
            recordText(kSavedElsewhere).arg(question.file, QString::number(question.key)),
            Icon::Information);
        break;
    case Kind::NotSavedElsewhere:
        m_platform.inform(&m_window,
                          recordText(kNotSavedElsewhere).arg(question.file, question.problem),
                          Icon::Exclamation);
        break;
    case Kind::OpenedWithEntries:
        return {askYesNo(recordText(kOpenedWithEntries).arg(question.file), title), {}};
    case Kind::NewRowNotSaved:
        m_platform.inform(&m_window, recordText(kNewRowNotSaved).arg(question.problem),
                          Icon::Exclamation);
        break;
    case Kind::Recovered:
        return {
            askYesNo(recordText(kRecovered).arg(question.keptAnalysis, question.problem), title),
            {}};
    case Kind::NoDatabase:
        m_platform.inform(&m_window, sessionText(kNoDatabase).arg(question.problem),
                          Icon::Exclamation);
        break;
    case Kind::NotSaved:
        // Yes throws the changes away here, so the default is No and the member askYesNo, with its
        // Yes default, is passed over.
        return {m_platform.askYesNo(&m_window, sessionText(kNotSaved).arg(question.problem),
                                    Icon::Exclamation, platform::Answer::No)
                    ? Answer::Yes
                    : Answer::No,
                {}};
    case Kind::ReadOnlyFile:
        m_platform.inform(&m_window, sessionText(kReadOnlyFile).arg(question.problem),
                          Icon::Exclamation);
        break;
    case Kind::ReadOnlyTeamDatabase:
        m_platform.inform(
            &m_window,
            QCoreApplication::translate(
                "vantrel::forms::CommandPrompts",
                "%1\n\nWhat is on the screen stays there. To store analyses, ask the team "
                "database's administrator for the right to change them.")
                .arg(question.problem),
            Icon::Exclamation);
        break;
    case Kind::MoveFailed:
        m_platform.inform(&m_window, sessionText(kMoveFailed).arg(question.problem),
                          Icon::Exclamation);
        break;
    case Kind::NotOpened:
    case Kind::NotOpenedOldStays: {
        // Whether another database stays open changes the opening sentence; the problem follows it
        // unchanged. It is appended after arg() has run, so percent signs in it are left alone.
        const QString lead =
            question.kind == Kind::NotOpenedOldStays
                ? QCoreApplication::translate(
                      "vantrel::forms::CommandPrompts",
                      "Vantrel could not open \"%1\"; the database that was open stays open.")
                : QCoreApplication::translate("vantrel::forms::CommandPrompts",
                                              "Vantrel could not open \"%1\".");
        m_platform.inform(&m_window,
                          lead.arg(QDir::toNativeSeparators(question.file)) +
                              QStringLiteral("\n\n") + question.problem,
                          Icon::Exclamation);
        break;
    }
    }
    // After a note, Yes means no more than that it was shown. A new Kind without a case would also
    // end here and be answered Yes without the analyst having been asked.
    return {Answer::Yes, {}};
}

void CommandPrompts::repositioned(RecordCommands::Place place) {
    // The pointer is reset before any message, so that a box waiting for the analyst does not
    // appear under a busy pointer. This happens for every place, including those that need no
    // message.
    m_platform.setMousePointer(platform::MousePointer::Default);
    if (place == RecordCommands::Place::BeginningOfFile)
        m_platform.inform(&m_window, recordText(kBeginningOfFile));
    else if (place == RecordCommands::Place::EndOfFile)
        m_platform.inform(&m_window, recordText(kEndOfFile));
}

void CommandPrompts::stepped(RecordCommands::Step step) {
    if (step == RecordCommands::Step::Taken)
        return;
    m_platform.beep();
    // Whatever is neither Taken nor AlreadyAtEnd is reported as the beginning.
    m_platform.inform(&m_window,
                      recordText(step == RecordCommands::Step::AlreadyAtEnd ? kAlreadyAtEnd
                                                                            : kAlreadyAtBeginning));
}

void CommandPrompts::saved(const RecordCommands::Saving& saving) {
    using Outcome = RecordCommands::Saving::Kind;
    if (saving.kind == Outcome::Done)
        return;
    // Unsettled has its own wording because the row may have been stored after all; every other
    // outcome left at this point is told as not saved.
    const QString lead =
        recordText(saving.kind == Outcome::Unsettled ? kNewRowUnsettled : kNewRowNotSaved);
    m_platform.inform(&m_window, lead.arg(saving.problem), Icon::Exclamation);
}

void CommandPrompts::deleted(const RecordCommands::Deletion& deletion) {
    using Outcome = RecordCommands::Deletion::Kind;
    // Deleted and NotWritable end without sound or message, a declined deletion gives a beep
    // alone, and the remaining two add a message to the beep.
    switch (deletion.kind) {
    case Outcome::Deleted:
    case Outcome::NotWritable:
        return;
    case Outcome::Declined:
        m_platform.beep();
        return;
    case Outcome::NothingToDelete:
        m_platform.beep();
        m_platform.inform(&m_window, recordText(kNothingToDelete));
        return;
    case Outcome::Failed:
        m_platform.beep();
        // The problem is the whole message here, so it has to read as a full sentence by itself.
        m_platform.inform(&m_window, deletion.problem, Icon::Exclamation);
        return;
    }
}

bool CommandPrompts::mayExit(const RecordCommands::Exit& exit) {
    // Stored and Stay are settled without asking. Only NotStored goes on to the question, where No
    // is the default so that Enter does not lose the changes.
    switch (exit.kind) {
    case RecordCommands::Exit::Kind::Stored:
        return true;
    case RecordCommands::Exit::Kind::Stay:
        return false;
    case RecordCommands::Exit::Kind::NotStored:
        break;
    }
    return m_platform.askYesNo(&m_window, recordText(kExitWithoutSaving).arg(exit.problem),
                               Icon::Exclamation, platform::Answer::No);
}

// Builds the texts without showing anything, so it can run while the application is being ended.
// They are translated now, in the language of the run that ends.
RecordCommands::KeptForm CommandPrompts::keptForm(const RecordCommands::Unstored& unstored) {
    RecordCommands::KeptForm kept;
    kept.analysis =
        unstored.analysis
            ? analysisName(*unstored.analysis)
            : QCoreApplication::translate("vantrel::forms::CommandPrompts", "A new analysis");
    // Stray entries get a fixed sentence and the problem text is not used; any other reason passes
    // the problem on as it is.
    kept.reason = unstored.why == RecordCommands::Unstored::Why::StrayEntries
                      ? QCoreApplication::translate("vantrel::forms::CommandPrompts",
                                                    "It was not part of any stored analysis.")
                      : unstored.problem;
    kept.texts = unstored.texts;
    return kept;
}

bool CommandPrompts::offerKeptJob(const QString& job) {
    return askYesNo(recordText(kRecoveredJob).arg(job), platform::kApplicationTitle) == Answer::Yes;
}

namespace {

// Returns a fragment rather than a sentence, as it follows the file name and a colon in the list
// of unreadableKept.
QString whyUnreadable(const RecoveryFile::Unreadable& file) {
    using Why = RecoveryFile::Unreadable::Why;
    switch (file.why) {
    case Why::SymbolicLink:
        return QCoreApplication::translate("vantrel::forms::CommandPrompts",
                                           "a symbolic link, which is not followed");
    case Why::NotRegular:
        return QCoreApplication::translate("vantrel::forms::CommandPrompts", "not a regular file");
    case Why::OtherOwner:
        return QCoreApplication::translate("vantrel::forms::CommandPrompts",
                                           "owned by another user");
    case Why::TooLarge:
        // Whole megabytes by integer division, the same sum as in the closing sentence of
        // unreadableKept, so the two figures agree.
        return QCoreApplication::translate("vantrel::forms::CommandPrompts", "larger than %1 MB")
            .arg(RecoveryFile::kLargest / (1024 * 1024));
    case Why::NotKept:
        return QCoreApplication::translate("vantrel::forms::CommandPrompts",
                                           "not a form or job kept by Vantrel");
    case Why::NotAFolder:
        return QCoreApplication::translate("vantrel::forms::CommandPrompts", "not a folder");
    // Leaves the switch for the general text, which quotes the file's own problem in brackets.
    case Why::CannotOpen:
        break;
    }
    return QCoreApplication::translate("vantrel::forms::CommandPrompts", "cannot be opened (%1)")
        .arg(file.problem);
}

} // namespace

void CommandPrompts::unreadableKept(const std::vector<RecoveryFile::Unreadable>& files) {
    // Without unreadable files nothing is shown, so the caller need not check first.
    if (files.empty())
        return;
    QStringList lines;
    for (const RecoveryFile::Unreadable& file : files)
        lines << recordText(kUnreadableLine)
                     .arg(QDir::toNativeSeparators(file.file), whyUnreadable(file));
    m_platform.inform(&m_window,
                      recordText(kUnreadableKept)
                          .arg(lines.join(QLatin1Char('\n')),
                               QString::number(RecoveryFile::kLargest / (1024 * 1024))),
                      Icon::Exclamation);
}

void CommandPrompts::searched(const FindCommand::Result& result) {
    // Not finding a record is reported apart from a failure: the switch below still runs, and a
    // result carrying both would show two messages in turn.
    if (result.notFound)
        m_platform.inform(&m_window, findText(kNotFound), Icon::Exclamation,
                          findText(kNotFoundCaption));
    switch (result.failure) {
    case FindCommand::Result::Failure::None:
        return;
    case FindCommand::Result::Failure::NothingToSearch:
        m_platform.beep();
        m_platform.inform(&m_window, findText(kNothingToSearch));
        return;
    // The problem is given under a fixed opening, since it tells the cause and not which command
    // failed.
    case FindCommand::Result::Failure::SearchFailed:
        m_platform.beep();
        m_platform.inform(&m_window,
                          QCoreApplication::translate("vantrel::forms::CommandPrompts",
                                                      "The search could not be made.\n\n%1")
                              .arg(result.problem),
                          Icon::Exclamation);
        return;
    }
}

} // namespace vantrel::forms
