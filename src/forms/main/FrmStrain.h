#pragma once

#include "OpenedTable.h"
#include "StrainControls.h"
#include "StrainMenus.h"
#include "forms/pickers/PickerLayout.h"
#include "platform/AppFiles.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

class BrowserLauncher;
class CommandPrompts;
class DatabaseCommands;
class DatabaseSession;
class FindCommand;
namespace jobs {
class JobsLauncher;
}
class RatingComboBox;
class RatingPicker;
class RecordBinding;
class RecordCommands;
class StrainFields;
class TimeFromVideo;

// The main window: one analysed task with its inputs, the calculated results
// and the score, the command buttons, the navigation bar and the menus.
//
// A row binding attaches through fields() (read, fill and hear of edits of
// the 24 column fields), session() (the open database and its cursor), the
// menu actions in menus() and the activated() signal.
class FrmStrain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidthTwips = 9030;
    static constexpr int kClientHeightTwips = 7395;
    // The caption while the database can only be read.
    static inline const QString kReadOnlyCaption =
        QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::FrmStrain", "%1 (read-only)"));
    // The team database on a server: the caption names it (never a password).
    static inline const QString kTeamCaption = QStringLiteral("%1 - %2");
    // A database file other than the usual one: the caption names it so too.
    static inline const QString kOtherFileCaption = kTeamCaption;

    explicit FrmStrain(platform::Platform& platform,
                       platform::AppFiles files =
                           platform::AppFiles::inFolder(QCoreApplication::applicationDirPath()),
                       QWidget* parent = nullptr);
    // Loads on the table opened ahead (for the start-up) when it is the same database file.
    FrmStrain(platform::Platform& platform, platform::AppFiles files, OpenedTable openedAhead,
              QWidget* parent = nullptr);
    ~FrmStrain() override;

    const StrainControls& controls() const { return m_controls; }
    const StrainMenus& menus() const { return m_menus; }
    StrainFields& fields() const { return *m_fields; }
    QWidget* client() const { return m_client; }
    // The files it was started with; session() knows the database open now.
    const platform::AppFiles& files() const { return m_files; }
    platform::Platform& platform() const { return m_platform; }

    // The database open in the window, and its main cursor.
    DatabaseSession& session() const { return *m_session; }
    RecordCommands& records() const { return *m_records; }
    // The Browse Database window, at most one.
    BrowserLauncher& browser() const { return *m_browser; }
    // The window of the Revised Strain Index, at most one.
    jobs::JobsLauncher& revisedJobs() const { return *m_revisedJobs; }
    // Jobs > Time from Video..., at most one window.
    TimeFromVideo& timeFromVideo() const { return *m_timeFromVideo; }

    RatingComboBox* ratingBox(Rating rating) const;
    // The picker window of a rating while it exists, shown or hidden.
    RatingPicker* picker(Rating rating) const;

    // The click of cmdCalculate.
    void calculate();
    // The click of miFind: asks for the text, then searches.
    void find();
    // The click of an Info button: the picker, modal, created when needed.
    void showPicker(Rating rating);
    // File > Exit: unloads the other windows in order, then asks to exit.
    void exitApplication();

    // File > Open Database, New Database and the databases opened last.
    DatabaseCommands& databases() const { return *m_databases; }
    // Opens another database in the window: the pending edits are stored
    // first, as when the row is left; the Revised Strain Index window lets
    // go of the old one (or keeps it, and nothing switches); makeFile, when
    // given, then makes the file (false: nothing switches); the first row of
    // the new database shows, and an open browser shows the new database.
    // False when the database that was open stays.
    bool openDatabase(const QString& database, const std::function<bool()>& makeFile = {});
    // Where the databases opened last are kept across runs; empty: this run only.
    void setRecentDatabasesFile(const QString& file);

    // Where forms the system ends the run on are kept; empty keeps none.
    void setRecoveryFolder(const QString& folder) { m_recoveryFolder = folder; }
    // The session manager asks before a logout, as exit does: with
    // interaction, the exit question; without, what needs no question is
    // stored and the rest kept for the next start. False: the run goes on.
    bool commitData(bool interactionAllowed);
    // SIGTERM, SIGHUP: stores what needs no question, keeps the rest, ends.
    void endWithoutQuestions();
    // At start: offers the forms kept when the last run was ended so.
    void offerRecoveredForms();

signals:
    // Every activation of the window; the first one positions the cursor.
    void activated();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* createClient();
    void connectControls();
    void connectMenus();
    void load(OpenedTable openedAhead);
    void centreOnScreen();
    void centreWithFrame(int checksLeft);
    void fillRatingLists();
    void unloadPickers();
    void bindToDatabase(OpenedTable openedAhead);
    void showBeginnings();
    void showDatabaseInTitle();
    void keepUnstored();
    // The exit question, naming a job of the Revised Strain Index window not saved.
    bool confirmExit();
    // Another database is on the screen: an open browser shows it too.
    void showSwitched();
    // Stores what the analyst typed before the application ends; false: stay.
    bool saveBeforeExit();

    platform::Platform& m_platform;
    platform::AppFiles m_files;
    QWidget* m_client;
    StrainControls m_controls;
    StrainMenus m_menus;
    StrainFields* m_fields;
    RecordBinding* m_binding;
    std::unique_ptr<CommandPrompts> m_prompts;
    DatabaseSession* m_session;
    RecordCommands* m_records;
    FindCommand* m_find = nullptr;
    std::array<QPointer<RatingPicker>, 3> m_pickers;
    // The outer size the window was centred with.
    QSize m_centredOuter;
    // Centred with the frame the window manager drew around it.
    bool m_centredWithFrame = false;
    static constexpr int kFrameChecks = 40;
    static constexpr int kFrameCheckMs = 50;
    BrowserLauncher* m_browser = nullptr;
    QString m_recoveryFolder;
    jobs::JobsLauncher* m_revisedJobs = nullptr;
    TimeFromVideo* m_timeFromVideo = nullptr;
    DatabaseCommands* m_databases = nullptr;
};

} // namespace vantrel::forms
