/*
 * Holds the English message texts of the record and find commands and declares the class that
 * shows them through the platform. The constants are marked for translation but store the source
 * text; it is translated at each use, and the English wording is the key for that lookup. Their
 * numbered places are filled by arg() calls in the source file, so a text and its call must change
 * together. Commands put questions through ask() and get a Reply, while the reporting methods
 * return nothing.
 */
#pragma once

#include "FindCommand.h"
#include "RecordCommands.h"
#include "RecoveryFile.h"

#include <QString>

// Held by reference alone here, so a forward declaration is enough.
class QWidget;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

// What the main window asks and tells the analyst about its record and find
// commands: their questions, put in words, and what came of each command.
class CommandPrompts {
public:
    // Shown by repositioned() when a move leaves no current record, as its partner below is for
    // the other end.
    static inline const QString kBeginningOfFile = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts", "Beginning of file, no current record"));
    static inline const QString kEndOfFile = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts", "End of file, no current record"));
    // For a step that was not taken, which comes with a beep; unlike the end-of-file text above,
    // it does not say that the current record is gone.
    static inline const QString kAlreadyAtEnd = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts", "Already at end of file."));
    static inline const QString kAlreadyAtBeginning = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts", "Already at beginning of file."));
    // Asked with kDeleteCaption as the title and Yes as the default; kDeleteChanged replaces it
    // when the stored row differs from what was shown.
    static inline const QString kDeleteQuestion = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts", "Delete current record?"));
    static inline const QString kDeleteCaption =
        QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts", "Delete"));
    static inline const QString kNothingToDelete = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts", "There is no current record to delete."));
    // %1 is the problem. Used both by ask() and by saved(), so a change of wording shows in both
    // places.
    static inline const QString kNewRowNotSaved = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts",
                          "The new analysis could not be saved.\n\n%1\n\nWhat you typed is kept on "
                          "the screen; Save Task stores it when the problem is solved."));
    // For a save whose outcome is open: it must not claim that the row was stored or that it was
    // not.
    static inline const QString kNewRowUnsettled = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts",
                          "Whether the new analysis was saved is not known yet.\n\n%1\n\nWhat you "
                          "typed is kept on the screen; Save Task again when the server is back."));
    // Yes loses the changes, which is why mayExit() asks this with No as the default.
    static inline const QString kExitWithoutSaving = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts",
                          "The changes to this analysis could not be saved.\n\n%1\n\n"
                          "Exit anyway and lose them?"));

    // Asked for entries that belong to no stored row; Yes is the default, so Enter keeps them.
    static inline const QString kKeepStrayEntries = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts",
                          "What you entered here is not part of any stored analysis.\n\n"
                          "Save it as a new analysis?"));
    // %1 is the name from analysisName(), such as "ID 12 (Assembly, Welder, Grinding)".
    static inline const QString kDeletedUnderEdits = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts",
        "Another user or program deleted the analysis %1 while you were changing it, so "
        "your changes cannot be saved into it.\n\n"
        "Save the whole form, every field as it is on the screen, as a new analysis with a new "
        "ID?\n\nNo discards your changes."));
    // %1 is the analysis name and %2 the lines built from kConflictLine, one for each field in
    // conflict. The text explains all three buttons, so it has to follow any change in what the
    // answers do.
    static inline const QString kConflict = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts",
        "Another user or program changed the analysis %1 after it was shown here, in fields "
        "that you changed too:\n\n%2\n\n"
        "Keep your text in these fields? Yes saves yours in place of the stored text; No puts "
        "the stored text into the form instead. Your other changes are saved either way. "
        "Cancel saves nothing and stays here, with your text in the form."));
    // %1 is the field's caption, %2 the analyst's text and %3 the stored one, both shortened to
    // their difference.
    static inline const QString kConflictLine = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts", "%1: yours \"%2\", stored \"%3\""));
    // %1 is the analysis name and %2 the lines from kChangedLine. Yes and No both save, but into
    // different rows, so Cancel is the default.
    static inline const QString kRowReplaced = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts",
        "What is stored as the analysis %1 is no longer what was shown here: another user or "
        "program changed it, or deleted it and stored another analysis under the same ID. "
        "These fields, which you did not change, differ now:\n\n%2\n\n"
        "Save your changes into the analysis stored now? Yes saves them into it; No saves the "
        "whole form, every field as it is on the screen, as a new analysis with a new ID and "
        "leaves the stored one as it is. Cancel saves nothing and stays here, with your text in "
        "the form."));
    // The same places as kConflictLine, but %2 is the text that was shown, not one the analyst
    // typed.
    static inline const QString kChangedLine = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts", "%1: shown \"%2\", stored now \"%3\""));
    // %2 takes lines from kChangedLine; the default answer is No.
    static inline const QString kDeleteChanged = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts",
                          "Another user or program changed the analysis %1 after it was shown "
                          "here:\n\n%2\n\nDelete it anyway, as it is stored now?"));
    // One block for each field, with %2 and %3 uncut; blocks are joined by an empty line and
    // passed as the box's details.
    static inline const QString kFullTexts = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts", "%1\n\nYours:\n%2\n\nStored:\n%3"));
    // Goes with kChangedLine as kFullTexts goes with kConflictLine; fieldLines() picks both by the
    // same flag.
    static inline const QString kFullShownTexts = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts", "%1\n\nShown:\n%2\n\nStored now:\n%3"));

    // %1 is the problem and opens the message, so it must be able to stand as a paragraph of its
    // own.
    static inline const QString kSaveElsewhere = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts",
        "%1\n\nThe form stays as it is. Save this analysis into a database file of your choice? "
        "Yes lets you choose the file (a new one, or another Vantrel database); No discards "
        "your changes and goes on; Cancel keeps them on the screen."));
    // Shares its buttons and its Yes default with kSaveElsewhere, but No here means leaving
    // without the analysis.
    static inline const QString kExitWithoutDatabase = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts",
        "The analysis on the screen is not stored: the database cannot be opened.\n\n%1\n\n"
        "Save it into a database file of your choice before exiting? Yes lets you choose the "
        "file; No exits without it; Cancel stays here."));
    static inline const QString kSaveElsewhereCaption =
        QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts", "Save Analysis In"));
    // Qt's file dialog format: ";;" parts the filters and the brackets hold the patterns, so a
    // translation may change the words but not these.
    static inline const QString kDatabaseFilter = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts", "Vantrel databases (*.mdb);;All files (*)"));
    // %1 is the file and %2 the key the analysis received there, which need not be the ID it had
    // on the screen.
    static inline const QString kSavedElsewhere = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts", "The analysis was saved in \"%1\" with the ID %2."));
    static inline const QString kNotSavedElsewhere = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts", "The analysis could not be saved in \"%1\".\n\n%2"));
    // Tells the analyst that the file chosen is the one that already failed; %1 is that file.
    static inline const QString kSameDatabase = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts",
                          "\"%1\" is the database that cannot be written; choose another file."));
    // %1 is the database file. No discards the entries, so Yes is the default.
    static inline const QString kOpenedWithEntries = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts",
        "The database %1 can be opened now. What you entered is not part of any stored "
        "analysis.\n\nSave it as a new analysis? No discards it."));

    // %1 names the kept analysis and %2 tells why it was kept. No deletes the kept form, so the
    // text must say so.
    static inline const QString kRecovered = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts",
        "When Vantrel was last ended by the system (a logout or a stop), an analysis on the "
        "screen could not be stored without asking you, so its form was kept:\n\n%1\n\n%2\n\n"
        "Put it on the screen now as a new analysis, to check and store with Save Task? No "
        "deletes the kept form."));

    // %1 is the job's name. Asked by offerKeptJob(), where Yes is the default and brings the job
    // back.
    static inline const QString kRecoveredJob = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts",
        "When Vantrel was last ended by the system (a logout or a stop), the job %1 in the "
        "Revised Strain Index window had changes that were not saved, so the job was kept as it "
        "was on the screen.\n\nPut it in the Revised Strain Index window now, to check and store "
        "with Save Job? No deletes the kept job."));
    // %1 is the list of files, one kUnreadableLine each, and %2 the size limit in whole megabytes.
    // The rules named here have to match the reasons given for the single files.
    static inline const QString kUnreadableKept = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts",
        "Among the forms kept when Vantrel was ended by the system, these cannot be read safely, "
        "so they are left as they are:\n\n%1\n\nVantrel reads only regular files of your own of "
        "at most %2 MB, never through a symbolic link."));
    // %1 is the path with the system's own separators, %2 the reason as a fragment.
    static inline const QString kUnreadableLine =
        QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts", "%1: %2"));

    // What the database session says, kept under the navigation bar's context.
    static inline const QString kNoDatabase = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts",
                          "%1\n\nYou can still calculate, but analyses cannot be moved through, "
                          "added, saved or deleted until the database can be opened."));
    // Yes discards and No keeps, the reverse of the questions that offer to save; the default is
    // No.
    static inline const QString kNotSaved = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts",
        "The changes to this analysis could not be saved.\n\n%1\n\n"
        "They are still on the screen. Discard them and go on? No keeps them, so that you can "
        "try again when the problem is solved."));
    // %1 is the problem. The advice fits a file that can be copied; a read-only team database gets
    // its own text in ask().
    static inline const QString kReadOnlyFile = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts",
                          "%1\n\nWhat is on the screen stays there. To store analyses, copy the "
                          "file to a folder you can write and open the copy."));
    // %1 is the problem; the message offers no choice, so ask() shows it as a plain note.
    static inline const QString kMoveFailed = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::CommandPrompts", "Vantrel could not move to that analysis.\n\n%1"));

    // Shown with its own caption, kNotFoundCaption, where most notes leave the caption to the
    // platform.
    static inline const QString kNotFound =
        QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts", "No Record Found."));
    static inline const QString kNotFoundCaption =
        QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts", "Not Found"));
    // Means that there was no record to look through, which is different from a search that found
    // no match.
    static inline const QString kNothingToSearch = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::CommandPrompts", "There are no records to search."));

    // Keeps references to both and takes no ownership; they must live as long as this object.
    CommandPrompts(QWidget& window, platform::Platform& platform);

    // A question of a record command, put to the analyst; a note shown.
    RecordCommands::Reply ask(const RecordCommands::Question& question);

    // The bar's caption for where the cursor stands.
    static QString position(qint64 number, qint64 count);
    // A text that names an analysis: "ID 12 (Assembly, Welder, Grinding)".
    static QString analysisName(const RecordCommands::Shown& shown);

    // Call it when the move is over, as it also sets the mouse pointer back to its default.
    void repositioned(RecordCommands::Place place);
    // Silent for a step that was taken; otherwise a beep and a message name the end reached.
    void stepped(RecordCommands::Step step);
    // Silent when the save is done; otherwise it tells whether the row is unsaved or its state
    // unknown.
    void saved(const RecordCommands::Saving& saving);
    // Reports the outcome after the fact; the question before a deletion goes through ask().
    void deleted(const RecordCommands::Deletion& deletion);
    // True when the application may end.
    bool mayExit(const RecordCommands::Exit& exit);
    // A form the run ended on, as it is kept for the next start.
    static RecordCommands::KeptForm keptForm(const RecordCommands::Unstored& unstored);
    // At start: a job kept so, named; true when the analyst wants it back.
    bool offerKeptJob(const QString& job);
    // Kept files that are not read, each named with why.
    void unreadableKept(const std::vector<RecoveryFile::Unreadable>& files);
    // May show a not-found message and a failure message for one result, in that order.
    void searched(const FindCommand::Result& result);

private:
    // A Yes/No question with Yes the default.
    RecordCommands::Answer askYesNo(const QString& question, const QString& caption);

    // References, so neither can be changed after construction and the object cannot be assigned
    // to. The window is the parent handed to every message box.
    QWidget& m_window;
    platform::Platform& m_platform;
};

} // namespace vantrel::forms
