#pragma once

#include "OpenedTable.h"

#include <QFrame>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;

namespace vantrel::data {
class Cursor;
class Database;
} // namespace vantrel::data

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

// The analyst answered Cancel to a question of the write-back: nothing is
// written, nothing moves, the form keeps what they typed.
struct WriteBackCancelled {};

// The data control: the navigation bar along the bottom of the main window
// (first, previous, next and last arrows around a caption) and the main
// cursor over table Strain behind it. Every move goes through it: it first
// has the pending edits written back, then moves, then has the fields
// refreshed and raises reposition(), whoever asked for the move.
class DataControl : public QFrame {
    Q_OBJECT
public:
    static inline const QString kInitialCaption = QStringLiteral(
        QT_TRANSLATE_NOOP("DataControl", "Click on arrows to move through database"));
    static inline const QString kToolTip =
        QStringLiteral(QT_TRANSLATE_NOOP("DataControl", "Move up or down through database"));

    static inline const QString kNoDatabase = QStringLiteral(QT_TRANSLATE_NOOP(
        "DataControl", "%1\n\nYou can still calculate, but analyses cannot be moved through, "
                       "added, saved or deleted until the database can be opened."));
    static inline const QString kNotSaved = QStringLiteral(QT_TRANSLATE_NOOP(
        "DataControl",
        "The changes to this analysis could not be saved.\n\n%1\n\n"
        "They are still on the screen. Discard them and go on? No keeps them, so that you can "
        "try again when the problem is solved."));
    static inline const QString kReadOnlyFile = QStringLiteral(QT_TRANSLATE_NOOP(
        "DataControl", "%1\n\nWhat is on the screen stays there. To store analyses, copy the "
                       "file to a folder you can write and open the copy."));
    static inline const QString kMoveFailed = QStringLiteral(
        QT_TRANSLATE_NOOP("DataControl", "Vantrel could not move to that analysis.\n\n%1"));

    explicit DataControl(QWidget* parent = nullptr);
    ~DataControl() override;

    QString caption() const;
    void setCaption(const QString& caption);

    // Where its own messages go; set before the database opens.
    void setPlatform(platform::Platform& platform) { m_platform = &platform; }
    // Writes pending edits before the cursor leaves a row; throws data::DatabaseError.
    void setWriteBack(std::function<void()> writeBack) { m_writeBack = std::move(writeBack); }
    // Drops the pending edits, when the analyst chooses so after a refused write-back.
    void setDiscard(std::function<void()> discard) { m_discard = std::move(discard); }

    // Opens the database file and lands on the first row, raising
    // reposition(); says what went wrong and returns false when it cannot.
    // A table opened ahead on that file is taken instead of opening it again.
    bool openDatabase(const QString& database, OpenedTable openedAhead = {});
    // Opens another database in place of this one (converting an Access file
    // if the analyst wants it). True when it is open, with the cursor before
    // its first row and nothing shown yet: the caller shows it, as after
    // reopen(). Otherwise says why and keeps the database that was open.
    // Pending edits must have been written back: they belong to the old cursor.
    bool replaceDatabase(const QString& database);
    bool isOpen() const { return m_cursor != nullptr; }
    // True when the file could be opened for reading only.
    bool isReadOnly() const;
    // Before a command that would write: says at once that the file is
    // read-only and returns false; true when the file can be written.
    bool checkWritable();
    // Repeats why the database is not open.
    void reportNotOpen();
    // Why the database could not be opened.
    const QString& openError() const { return m_openError; }
    // Tries again to open the database that could not be opened, quietly;
    // nothing is shown until showOpened(). True when it is open.
    bool reopen();
    // Shows the first row of a database just reopened, raising reposition().
    void showOpened();
    // What an arrow does first while no database is open: reopen and show
    // it, taking care of what was typed meanwhile; true when it is open.
    void setReopen(std::function<bool()> reopen) { m_reopen = std::move(reopen); }
    // Open already, or opened now; else says why not and returns false.
    bool ensureOpen();
    // The main cursor; nullptr while no database is open.
    data::Cursor* recordset() const { return m_cursor.get(); }
    // The connection the main cursor reads through; nullptr while no database is open.
    data::Database* database() const { return m_database.get(); }

    // Writes pending edits back. When the file refuses them, says so and asks
    // whether to discard them: false when they stay (and nothing may move).
    bool writeBack();

    // The moves: each writes back first and does not move when that fails.
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool move(const std::function<void(data::Cursor&)>& step);

    QToolButton* firstButton() const { return m_first; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QToolButton* lastButton() const { return m_last; }

signals:
    // The database was opened, at first or later.
    void opened();
    // After every change of position: first the fields follow the row, then the handler runs.
    void rowChanged();
    void reposition();

    void firstClicked();
    void previousClicked();
    void nextClicked();
    void lastClicked();

private:
    QToolButton* m_first;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_last;
    QLabel* m_caption;

    bool isEmpty() const;
    void arrowPrevious();
    void arrowNext();
    // A failure of the file, told to the analyst; nothing without a platform.
    void warn(const QString& text);
    // Opens location with the analyst's prompts; throws data::DatabaseError.
    OpenedTable openTable(const QString& location);

    platform::Platform* m_platform = nullptr;
    std::function<void()> m_writeBack;
    std::function<void()> m_discard;
    std::function<bool()> m_reopen;
    QString m_location;
    std::unique_ptr<data::Database> m_database;
    std::unique_ptr<data::Cursor> m_cursor;
    QString m_openError;
};

} // namespace vantrel::forms
