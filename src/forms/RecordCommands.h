#pragma once

#include <QObject>
#include <QString>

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
        QStringLiteral("Beginning of file, no current record");
    static inline const QString kEndOfFile = QStringLiteral("End of file, no current record");
    static inline const QString kAlreadyAtEnd = QStringLiteral("Already at end of file.");
    static inline const QString kAlreadyAtBeginning =
        QStringLiteral("Already at beginning of file.");
    static inline const QString kDeleteQuestion = QStringLiteral("Delete current record?");
    static inline const QString kDeleteCaption = QStringLiteral("Delete");
    static inline const QString kNothingToDelete =
        QStringLiteral("There is no current record to delete.");
    static inline const QString kNewRowNotSaved =
        QStringLiteral("The new analysis could not be saved.\n\n%1\n\nWhat you typed is kept on "
                       "the screen; Save Task stores it when the problem is solved.");
    static inline const QString kNewRowUnsettled =
        QStringLiteral("Whether the new analysis was saved is not known yet.\n\n%1\n\nWhat you "
                       "typed is kept on the screen; Save Task again when the server is back.");
    static inline const QString kExitWithoutSaving =
        QStringLiteral("The changes to this analysis could not be saved.\n\n%1\n\n"
                       "Exit anyway and lose them?");

    static inline const QString kKeepStrayEntries =
        QStringLiteral("What you entered here is not part of any stored analysis.\n\n"
                       "Save it as a new analysis?");
    static inline const QString kDeletedUnderEdits = QStringLiteral(
        "Another user or program deleted the analysis %1 while you were changing it, so "
        "your changes cannot be saved into it.\n\n"
        "Save the whole form, every field as it is on the screen, as a new analysis with a new "
        "ID?\n\nNo discards your changes.");
    static inline const QString kConflict = QStringLiteral(
        "Another user or program changed the analysis %1 after it was shown here, in fields "
        "that you changed too:\n\n%2\n\n"
        "Keep your text in these fields? Yes saves yours in place of the stored text; No puts "
        "the stored text into the form instead. Your other changes are saved either way.");
    static inline const QString kConflictLine = QStringLiteral("%1: yours \"%2\", stored \"%3\"");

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
    // The bar's "Record: n of m" for where the cursor stands now.
    void showPosition();
    bool databaseOpen();

    QWidget& m_window;
    DataControl& m_data1;
    RecordBinding& m_binding;
    platform::Platform& m_platform;
    bool m_activated = false;
};

} // namespace vantrel::forms
