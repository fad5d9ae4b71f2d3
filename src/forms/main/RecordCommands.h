#pragma once

#include "model/Columns.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

class DataControl;
class RecordBinding;

// What the main window does with the stored analyses: the Reposition handler,
// the first activation, Jobs > Next and Previous, New Task, Save Task and
// File > Delete, and the write-back of pending edits before the application ends.
class RecordCommands : public QObject {
    Q_OBJECT
public:
    static inline const QString kBeginningOfFile =
        QStringLiteral(QT_TRANSLATE_NOOP("RecordCommands", "Beginning of file, no current record"));
    static inline const QString kEndOfFile =
        QStringLiteral(QT_TRANSLATE_NOOP("RecordCommands", "End of file, no current record"));
    static inline const QString kAlreadyAtEnd =
        QStringLiteral(QT_TRANSLATE_NOOP("RecordCommands", "Already at end of file."));
    static inline const QString kAlreadyAtBeginning =
        QStringLiteral(QT_TRANSLATE_NOOP("RecordCommands", "Already at beginning of file."));
    static inline const QString kDeleteQuestion =
        QStringLiteral(QT_TRANSLATE_NOOP("RecordCommands", "Delete current record?"));
    static inline const QString kDeleteCaption =
        QStringLiteral(QT_TRANSLATE_NOOP("RecordCommands", "Delete"));
    static inline const QString kNothingToDelete = QStringLiteral(
        QT_TRANSLATE_NOOP("RecordCommands", "There is no current record to delete."));
    static inline const QString kNewRowNotSaved = QStringLiteral(QT_TRANSLATE_NOOP(
        "RecordCommands", "The new analysis could not be saved.\n\n%1\n\nWhat you typed is kept on "
                          "the screen; Save Task stores it when the problem is solved."));
    static inline const QString kNewRowUnsettled = QStringLiteral(QT_TRANSLATE_NOOP(
        "RecordCommands", "Whether the new analysis was saved is not known yet.\n\n%1\n\nWhat you "
                          "typed is kept on the screen; Save Task again when the server is back."));
    static inline const QString kExitWithoutSaving = QStringLiteral(QT_TRANSLATE_NOOP(
        "RecordCommands", "The changes to this analysis could not be saved.\n\n%1\n\n"
                          "Exit anyway and lose them?"));

    static inline const QString kKeepStrayEntries = QStringLiteral(QT_TRANSLATE_NOOP(
        "RecordCommands", "What you entered here is not part of any stored analysis.\n\n"
                          "Save it as a new analysis?"));
    static inline const QString kDeletedUnderEdits = QStringLiteral(QT_TRANSLATE_NOOP(
        "RecordCommands",
        "Another user or program deleted the analysis %1 while you were changing it, so "
        "your changes cannot be saved into it.\n\n"
        "Save the whole form, every field as it is on the screen, as a new analysis with a new "
        "ID?\n\nNo discards your changes."));
    static inline const QString kConflict = QStringLiteral(QT_TRANSLATE_NOOP(
        "RecordCommands",
        "Another user or program changed the analysis %1 after it was shown here, in fields "
        "that you changed too:\n\n%2\n\n"
        "Keep your text in these fields? Yes saves yours in place of the stored text; No puts "
        "the stored text into the form instead. Your other changes are saved either way. "
        "Cancel saves nothing and stays here, with your text in the form."));
    static inline const QString kConflictLine =
        QStringLiteral(QT_TRANSLATE_NOOP("RecordCommands", "%1: yours \"%2\", stored \"%3\""));
    static inline const QString kRowReplaced = QStringLiteral(QT_TRANSLATE_NOOP(
        "RecordCommands",
        "What is stored as the analysis %1 is no longer what was shown here: another user or "
        "program changed it, or deleted it and stored another analysis under the same ID. "
        "These fields, which you did not change, differ now:\n\n%2\n\n"
        "Save your changes into the analysis stored now? Yes saves them into it; No saves the "
        "whole form, every field as it is on the screen, as a new analysis with a new ID and "
        "leaves the stored one as it is. Cancel saves nothing and stays here, with your text in "
        "the form."));
    static inline const QString kChangedLine =
        QStringLiteral(QT_TRANSLATE_NOOP("RecordCommands", "%1: shown \"%2\", stored now \"%3\""));
    static inline const QString kDeleteChanged = QStringLiteral(QT_TRANSLATE_NOOP(
        "RecordCommands", "Another user or program changed the analysis %1 after it was shown "
                          "here:\n\n%2\n\nDelete it anyway, as it is stored now?"));
    static inline const QString kFullTexts =
        QStringLiteral(QT_TRANSLATE_NOOP("RecordCommands", "%1\n\nYours:\n%2\n\nStored:\n%3"));
    static inline const QString kFullShownTexts =
        QStringLiteral(QT_TRANSLATE_NOOP("RecordCommands", "%1\n\nShown:\n%2\n\nStored now:\n%3"));

    static inline const QString kSaveElsewhere = QStringLiteral(QT_TRANSLATE_NOOP(
        "RecordCommands",
        "%1\n\nThe form stays as it is. Save this analysis into a database file of your choice? "
        "Yes lets you choose the file (a new one, or another Vantrel database); No discards "
        "your changes and goes on; Cancel keeps them on the screen."));
    static inline const QString kExitWithoutDatabase = QStringLiteral(QT_TRANSLATE_NOOP(
        "RecordCommands",
        "The analysis on the screen is not stored: the database cannot be opened.\n\n%1\n\n"
        "Save it into a database file of your choice before exiting? Yes lets you choose the "
        "file; No exits without it; Cancel stays here."));
    static inline const QString kSaveElsewhereCaption =
        QStringLiteral(QT_TRANSLATE_NOOP("RecordCommands", "Save Analysis In"));
    static inline const QString kDatabaseFilter = QStringLiteral(
        QT_TRANSLATE_NOOP("RecordCommands", "Vantrel databases (*.mdb);;All files (*)"));
    static inline const QString kSavedElsewhere = QStringLiteral(
        QT_TRANSLATE_NOOP("RecordCommands", "The analysis was saved in \"%1\" with the ID %2."));
    static inline const QString kNotSavedElsewhere = QStringLiteral(
        QT_TRANSLATE_NOOP("RecordCommands", "The analysis could not be saved in \"%1\".\n\n%2"));
    static inline const QString kSameDatabase = QStringLiteral(QT_TRANSLATE_NOOP(
        "RecordCommands", "\"%1\" is the database that cannot be written; choose another file."));
    static inline const QString kOpenedWithEntries = QStringLiteral(QT_TRANSLATE_NOOP(
        "RecordCommands",
        "The database %1 can be opened now. What you entered is not part of any stored "
        "analysis.\n\nSave it as a new analysis? No discards it."));

    static inline const QString kRecovered = QStringLiteral(QT_TRANSLATE_NOOP(
        "RecordCommands",
        "When Vantrel was last ended by the system (a logout or a stop), an analysis on the "
        "screen could not be stored without asking you, so its form was kept:\n\n%1\n\n%2\n\n"
        "Put it on the screen now as a new analysis, to check and store with Save Task? No "
        "deletes the kept form."));

    // The window owns the messages' boxes and its controls; the commands tell
    // it what changed through the signals below.
    RecordCommands(QWidget& window, DataControl& data1, RecordBinding& binding,
                   platform::Platform& platform, QObject* parent = nullptr);

    // Runs after every change of the cursor's position.
    void reposition();
    // Acts on the window's first activation only: last row, then first row.
    void activate();
    bool activated() const { return m_activated; }

    void next();
    void previous();
    void newTask();
    void saveTask();
    void deleteRecord();

    // Before the application ends: stores what the analyst typed. False when
    // it could not be stored and the analyst chose to stay.
    bool saveBeforeExit();

    // Before the cursor leaves its place: the edits of the row on show are
    // written into it; entries made where there is no row are stored as a new
    // analysis if the analyst wants them. Throws data::DatabaseError when the
    // file refuses.
    void writeBack();
    // The analyst gave up the edits that could not be stored.
    void discardChanges();

    // When the database could not be opened: tries again, quietly. Once it
    // opens, entries typed meanwhile are offered as a new analysis and the
    // bar counts the rows. True when it is open.
    bool reopen();
    // Puts another database in place of the open one: the edits on show are
    // stored first, as when the row is left; then prepare() runs (other
    // windows let go of the old database, a new file is made) and the new
    // one opens at its first row. Entries typed while no database was open
    // are offered as a new analysis in it. False when the analyst kept the
    // edits, prepare() said no or the file cannot be opened: the database
    // that was open stays, and the form shows what it holds.
    bool openInstead(const QString& database, const std::function<bool()>& prepare = {});

    // The system ends the run (a logout without questions, SIGTERM, SIGHUP):
    // stores what leaving the row would store where that needs no question.
    // What would need one is returned, as the analyst would have been asked
    // about it, for a recovery file; nothing when everything was stored.
    struct Unstored {
        QString analysis; // "ID 12 (Assembly, ...)", or "a new analysis"
        QString reason;
        std::array<QString, model::kColumnCount> texts;
    };
    std::optional<Unstored> storeWithoutQuestions();
    // Puts a kept form on the screen as a pending new analysis, if the analyst wants it.
    enum class Offer { NotNow, Taken, Refused };
    Offer offerRecovered(const Unstored& kept);

signals:
    // After every reposition: whether the cursor stands on a row that File >
    // Delete can delete.
    void rowToDelete(bool available);
    // A new analysis started by New Task waits for Save Task, or no longer does.
    void newRowPending(bool pending);

private:
    QString analysisName() const;
    bool askKeepStrayEntries();
    void askAboutConflicts();
    bool askAboutReplacedRow();
    bool askDeleteChanged();
    // After a write the database refused for good (its file moved or
    // deleted): the form can be saved into a file the analyst chooses.
    // Throws WriteBackCancelled when the analyst keeps it on the screen.
    void offerToSaveElsewhere(const QString& problem, const QString& question);
    bool saveFormElsewhere();
    // The bar's "Record: n of m" for where the cursor stands now.
    void showPosition();
    bool databaseOpen();
    // Shows the database just opened: entries typed while none was open are
    // offered as a new analysis, else the rows are counted and the first shows.
    void showOpenedDatabase(bool typed);

    QWidget& m_window;
    DataControl& m_data1;
    RecordBinding& m_binding;
    platform::Platform& m_platform;
    bool m_activated = false;
};

} // namespace vantrel::forms
