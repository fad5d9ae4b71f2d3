#include "FrmStrain.h"

#include "AccessibleNames.h"
#include "AltKeyFilter.h"
#include "CommandPrompts.h"
#include "DataControl.h"
#include "DatabaseCommands.h"
#include "DatabaseSession.h"
#include "ExportCommand.h"
#include "FindCommand.h"
#include "MyModule.h"
#include "RatingComboBox.h"
#include "RecordBinding.h"
#include "RecordCommands.h"
#include "RecoveryFile.h"
#include "ReportCommand.h"
#include "StrainFields.h"
#include "TimeFromVideo.h"
#include "data/Database.h"
#include "forms/about/FrmAbout.h"
#include "forms/browser/BrowserLauncher.h"
#include "forms/find/FrmFind.h"
#include "forms/jobs/FrmJobs.h"
#include "forms/jobs/JobsLauncher.h"
#include "forms/pickers/RatingPicker.h"
#include "forms/shared/AppIcon.h"
#include "forms/shared/AppInfo.h"
#include "forms/shared/DefaultButton.h"
#include "forms/shared/LegacyFont.h"
#include "forms/shared/Translations.h"
#include "forms/shared/Twips.h"
#include "forms/shared/WindowPlacement.h"
#include "forms/timing/FrmTiming.h"
#include "forms/timing/ProcessSuggestionRunner.h"
#include "forms/timing/StudyKeeper.h"
#include "model/RatingScale.h"
#include "platform/AppFiles.h"
#include "platform/Platform.h"
#include "platform/WindowTitle.h"
#include <QLineEdit>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QSignalBlocker>
#include <QTimer>

#include <filesystem>

namespace vantrel::forms {

namespace {

constexpr std::array kRatings{Rating::Intensity, Rating::Posture, Rating::Speed};

const QString kCalculationError = QStringLiteral(QT_TRANSLATE_NOOP(
    "vantrel::forms::FrmStrain", "An error has been detected. Please check entries."));

model::Column ratingColumn(Rating rating) {
    return ratingScale(rating).ratingColumn;
}

// As a kept form: offered only where it can be stored.
RecordCommands::Offer offerRecoveredJob(const DatabaseSession& session, CommandPrompts& prompts,
                                        jobs::JobsLauncher& launcher, const jobs::KeptJob& kept) {
    if (!session.isOpen() || session.isReadOnly())
        return RecordCommands::Offer::NotNow;
    if (!prompts.offerKeptJob(jobs::jobName(kept.draft)))
        return RecordCommands::Offer::Refused;
    return launcher.restore(kept, false) ? RecordCommands::Offer::Taken
                                         : RecordCommands::Offer::NotNow;
}

// Where a study of the jobs window's current sub-task is kept.
timing::StudyHome subtaskHome(jobs::FrmJobs* window) {
    timing::StudyHome home;
    home.link = data::timing::Link::Subtask;
    if (!window) {
        home.whyNot = QCoreApplication::translate(
            "vantrel::forms::FrmStrain",
            "The jobs window is closed: open it to keep studies of its sub-tasks.");
        return home;
    }
    home.keeper = StudyKeeper::beside(window->jobStore());
    if (!home.keeper) {
        home.whyNot = QCoreApplication::translate(
            "vantrel::forms::FrmStrain", "Timing studies cannot be kept in this database.");
        return home;
    }
    if (const std::optional<std::int64_t> id = window->currentStoredSubtask())
        home.id = *id;
    else
        home.whyNot = QCoreApplication::translate(
            "vantrel::forms::FrmStrain",
            "Choose a sub-task that is saved: a new sub-task holds no timing study "
            "until its job is saved.");
    return home;
}

} // namespace

// Starts without a table opened ahead, so the data control opens the file itself.
FrmStrain::FrmStrain(platform::Platform& platform, platform::AppFiles files, QWidget* parent)
    : FrmStrain(platform, std::move(files), OpenedTable{}, parent) {
}

FrmStrain::FrmStrain(platform::Platform& platform, platform::AppFiles files,
                     OpenedTable openedAhead, QWidget* parent)
    : QMainWindow(parent), m_platform(platform), m_files(std::move(files)),
      m_client(createClient()), m_controls(m_client), m_menus(menuBar()),
      m_fields(new StrainFields(m_controls, this)), m_binding(new RecordBinding(*m_fields, this)),
      m_prompts(std::make_unique<CommandPrompts>(*this, platform)),
      m_session(new DatabaseSession(this, this)),
      m_records(new RecordCommands(
          *m_session, *m_binding,
          [this](const RecordCommands::Question& question) { return m_prompts->ask(question); },
          this)) {
    setObjectName(QStringLiteral("frmStrain"));
    setWindowTitle(kApplicationTitle);
    setWindowIcon(applicationIcon());
    // The menu bar in the same face as the rest of the window.
    setFont(legacyFont());
    setCentralWidget(m_client);
    resize(m_client->size().width(), m_client->size().height() + menuBar()->sizeHint().height());
    new DefaultButton(this, m_controls.cmdCalculate);
    new AltKeyFilter(this, m_platform);
    nameForAssistiveTechnology(m_controls);
    connectControls();
    connectMenus();
    m_controls.txtEmployer->setFocus();
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager& manager) {
                    const bool interaction = manager.allowsInteraction();
                    const bool ending = commitData(interaction);
                    if (interaction)
                        manager.release();
                    if (!ending)
                        manager.cancel();
                });
    load(std::move(openedAhead));
}

// Defined here, where CommandPrompts is a complete type, as deleting it through its unique_ptr
// requires.
FrmStrain::~FrmStrain() = default;

// Made without a parent because it is needed while the members are initialised; setCentralWidget()
// later gives it to the window.
QWidget* FrmStrain::createClient() {
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    // Controls keep their stored places; a resized window shows more or less around them.
    client->resize(twips::toPixels(QSize(kClientWidthTwips, kClientHeightTwips)));
    return client;
}

void FrmStrain::connectControls() {
    connect(m_controls.cmdCalculate, &QPushButton::clicked, this, &FrmStrain::calculate);
    connect(m_controls.Command1, &QPushButton::clicked, this,
            [this] { showPicker(Rating::Intensity); });
    connect(m_controls.Command2, &QPushButton::clicked, this,
            [this] { showPicker(Rating::Posture); });
    connect(m_controls.Command3, &QPushButton::clicked, this,
            [this] { showPicker(Rating::Speed); });
    connect(m_controls.Command4, &QPushButton::clicked, m_records, &RecordCommands::newTask);
    connect(m_controls.cmdSave, &QPushButton::clicked, this,
            [this] { m_prompts->saved(m_records->saveTask()); });
    connect(m_records, &RecordCommands::newRowPending, m_controls.cmdSave,
            &QPushButton::setEnabled);
    connect(m_records, &RecordCommands::positionChanged, this, [this](qint64 number, qint64 count) {
        m_controls.Data1->setCaption(CommandPrompts::position(number, count));
    });
    connect(m_records, &RecordCommands::repositioned, this,
            [this](RecordCommands::Place place) { m_prompts->repositioned(place); });
    connect(this, &FrmStrain::activated, m_records, &RecordCommands::activate);
    connect(m_controls.Data1, &DataControl::firstClicked, m_session, &DatabaseSession::firstArrow);
    connect(m_controls.Data1, &DataControl::previousClicked, m_session,
            &DatabaseSession::previousArrow);
    connect(m_controls.Data1, &DataControl::nextClicked, m_session, &DatabaseSession::nextArrow);
    connect(m_controls.Data1, &DataControl::lastClicked, m_session, &DatabaseSession::lastArrow);
    m_browser = new BrowserLauncher(m_platform, *m_session, this);
    m_browser->showChosenIn(*this);
    connect(m_controls.cmdBrowse, &QPushButton::clicked, m_browser, &BrowserLauncher::show);
}

void FrmStrain::connectMenus() {
    connect(m_menus.miExit, &QAction::triggered, this, &FrmStrain::exitApplication);
    connect(m_menus.miDelete, &QAction::triggered, this,
            [this] { m_prompts->deleted(m_records->deleteRecord()); });
    connect(m_records, &RecordCommands::rowToDelete, m_menus.miDelete, &QAction::setEnabled);
    connect(m_menus.miNext, &QAction::triggered, this,
            [this] { m_prompts->stepped(m_records->next()); });
    connect(m_menus.miPrevious, &QAction::triggered, this,
            [this] { m_prompts->stepped(m_records->previous()); });
    connect(m_menus.miPrint, &QAction::triggered, this,
            [this] { printReport(this, *m_fields, *m_session, *m_binding, m_platform); });
    connect(m_menus.miSavePdf, &QAction::triggered, this,
            [this] { saveReportAsPdf(this, *m_fields, *m_session, *m_binding, m_platform); });
    connect(m_menus.miExport, &QAction::triggered, this,
            [this] { exportAnalyses(this, *m_session, m_platform); });
    m_find = new FindCommand(*m_session, this);
    connect(m_menus.miFind, &QAction::triggered, this, &FrmStrain::find);
    // The focused control performs its own cut, copy and paste on these keys.
    connect(m_menus.miCut, &QAction::triggered, this, [this] {
        m_platform.sendKeys({Qt::Key_Delete, Qt::ShiftModifier});
    });
    connect(m_menus.miCopy, &QAction::triggered, this, [this] {
        m_platform.sendKeys({Qt::Key_Insert, Qt::ControlModifier});
    });
    connect(m_menus.miPaste, &QAction::triggered, this, [this] {
        m_platform.sendKeys({Qt::Key_Insert, Qt::ShiftModifier});
    });
    connect(m_menus.miContents, &QAction::triggered, this,
            [this] { MyModule::ShowHelpContents(m_platform, this, m_files.helpFile); });
    connect(m_menus.miAbout, &QAction::triggered, this,
            [this] { FrmAbout::showModeless(m_platform, this); });
    m_revisedJobs = new jobs::JobsLauncher(
        m_platform, *m_session, platform::Installation::ofThisProgram().settingsFile, this);
    connect(m_menus.miRevisedJobs, &QAction::triggered, this,
            [this] { m_revisedJobs->show(m_session->isReadOnly()); });
    connect(m_menus.miRateRevised, &QAction::triggered, this,
            [this] { m_revisedJobs->rate(*m_fields, m_session->isReadOnly()); });
    // Before another database opens, the timing window settles its marks
    // first, then the jobs window its job.
    m_timeFromVideo = new TimeFromVideo(m_platform, m_controls, *m_session, this);
    connect(m_session, &DatabaseSession::aboutToSwitch, m_revisedJobs,
            [this](const QString&, bool* refused) {
                if (!*refused && !m_revisedJobs->release())
                    *refused = true;
            });
    connect(m_session, &DatabaseSession::switched, this, &FrmStrain::showSwitched);
    m_timeFromVideo->setRunnerFactory([] { return new ProcessSuggestionRunner; });
    connect(m_records, &RecordCommands::newRowPending, m_timeFromVideo,
            &TimeFromVideo::refreshHome);
    connect(m_menus.miTimeFromVideo, &QAction::triggered, m_timeFromVideo, &TimeFromVideo::show);
    // A sub-task's "Time from Video...": the figures go to the sub-task
    // current when they are used, through the jobs window's own undo.
    connect(m_revisedJobs, &jobs::JobsLauncher::windowMade, this,
            [this](jobs::FrmJobs* jobsWindow) {
                const QPointer<jobs::FrmJobs> target(jobsWindow);
                connect(jobsWindow, &jobs::FrmJobs::timeFromVideoRequested, m_timeFromVideo,
                        [this, target] {
                            m_timeFromVideo->showForSubtask(
                                [target](double effortsPerMinute, double seconds) {
                                    if (target)
                                        target->setSubtaskTiming(effortsPerMinute, seconds);
                                },
                                [target] { return subtaskHome(target); });
                        });
            });
    m_databases = new DatabaseCommands(*this, m_platform);
}

bool FrmStrain::openDatabase(const QString& database, const std::function<bool()>& makeFile) {
    const QString file = QFileInfo(database).absoluteFilePath();
    const data::Database* open = m_session->database();
    std::error_code unknown;
    if (open && !open->onServer() &&
        std::filesystem::equivalent(open->file(), platform::nativePath(file), unknown))
        return true;
    return m_records->openInstead(file, makeFile);
}

void FrmStrain::showSwitched() {
    const bool browsing = m_browser->window() != nullptr;
    m_browser->databaseSwitched();
    // The analyst asked here: the main window stays in front of the browser made anew.
    if (browsing) {
        raise();
        activateWindow();
    }
}

void FrmStrain::setRecentDatabasesFile(const QString& file) {
    m_databases->setRecentFile(file);
}

// The lists are filled before binding, because filling ends by clearing the choice; done
// afterwards it would disturb the ratings of the first row.
void FrmStrain::load(OpenedTable openedAhead) {
    centreOnScreen();
    fillRatingLists();
    bindToDatabase(std::move(openedAhead));
}

void FrmStrain::bindToDatabase(OpenedTable openedAhead) {
    DatabaseSession& session = *m_session;
    session.setPlatform(m_platform);
    session.setAsk(
        [this](const RecordCommands::Question& question) { return m_prompts->ask(question); });
    session.setWriteBack(m_records);
    connect(&session, &DatabaseSession::opened, this, &FrmStrain::showDatabaseInTitle);
    connect(&session, &DatabaseSession::rowChanged, m_binding, [this] {
        m_binding->attach(m_session->recordset());
        m_binding->showCurrentRow();
        showBeginnings();
    });
    // Without a database there is never a row to delete.
    if (!session.openDatabase(m_files.database, std::move(openedAhead)))
        m_menus.miDelete->setEnabled(false);
}

void FrmStrain::showDatabaseInTitle() {
    const data::Database* database = m_session->database();
    QString title = kApplicationTitle;
    if (database && database->onServer()) {
        title = kTeamCaption.arg(title, QString::fromStdString(database->name()));
    } else if (database) {
        // The usual file keeps the plain title; any other is named.
        const QString file = platform::shownName(platform::fromNativePath(database->file()));
        std::error_code unknown;
        if (m_files.usualDatabase.isEmpty() ||
            !std::filesystem::equivalent(database->file(),
                                         platform::nativePath(m_files.usualDatabase), unknown))
            title = kOtherFileCaption.arg(title, QDir::toNativeSeparators(file));
    }
    if (m_session->isReadOnly())
        title = translated("vantrel::forms::FrmStrain", kReadOnlyCaption).arg(title);
    // A file's or a database's name may hold "[*]", which Qt would take for a marker.
    setWindowTitle(platform::literalWindowTitle(title));
}

// A text longer than its field shows its beginning, as a person reads it;
// filling a field leaves the cursor, and so the view, at its end.
void FrmStrain::showBeginnings() {
    // The search goes through all levels below the client, so line edits nested inside other
    // controls are included.
    for (QLineEdit* field : m_client->findChildren<QLineEdit*>())
        field->setCursorPosition(0);
}

void FrmStrain::centreOnScreen() {
    const QScreen* current = screen();
    if (!current)
        return;
    // The native window knows its frame, which belongs to the outer size.
    create();
    // The whole screen is used, not the part left free by panels. The outer size is remembered so
    // that centreWithFrame() can tell whether a frame has changed it.
    const QRect area = current->geometry();
    m_centredOuter = frameGeometry().size();
    const QPointF corner = centredTopLeft(area.size(), m_centredOuter);
    // The corner is relative to the screen. On a second screen starting at x = 1920, a corner at
    // 300 puts the window at 2220; without the offset it would land on the first screen.
    move(area.topLeft() + corner.toPoint());
}

// A window manager tells the frame only once it has put one around the
// window, which may come after the first activation and with no move of the
// window: until then the window is looked at again now and then, and once
// the frame is known it is centred again, once, with its real outer size.
void FrmStrain::centreWithFrame(int checksLeft) {
    if (m_centredWithFrame)
        return;
    // Equal sizes mean that no frame is known yet. With checksLeft at 2 the window is looked at
    // now and twice more; with 0 it is looked at once and no timer is started.
    if (frameGeometry().size() == geometry().size()) {
        if (checksLeft > 0)
            QTimer::singleShot(kFrameCheckMs, this,
                               [this, checksLeft] { centreWithFrame(checksLeft - 1); });
        return;
    }
    // Set before centring, because the move that follows can raise a Move event, which calls this
    // method again.
    m_centredWithFrame = true;
    // When the remembered size already included the frame, the window is centred as it stands and
    // is not moved again.
    if (frameGeometry().size() != m_centredOuter)
        centreOnScreen();
}

void FrmStrain::fillRatingLists() {
    for (Rating rating : kRatings) {
        RatingComboBox* box = ratingBox(rating);
        // Without the blocker, adding the first item could select it and send change signals as if
        // the analyst had chosen a rating.
        const QSignalBlocker quiet(box);
        for (const model::RatingLevel& level : ratingScale(rating).levels)
            box->addItem(QString::fromUtf8(level.name.data(), qsizetype(level.name.size())));
        // Filling the list chooses nothing; the text comes from the row.
        box->setCurrentIndex(-1);
    }
}

RatingComboBox* FrmStrain::ratingBox(Rating rating) const {
    switch (rating) {
    case Rating::Intensity:
        return m_controls.cboIntensity;
    case Rating::Posture:
        return m_controls.cboPostures;
    // Speed leaves the switch and is answered by the final return, so every path returns a box.
    case Rating::Speed:
        break;
    }
    return m_controls.cboSpeed;
}

// Null until the picker for this rating is first shown, and again after unloadPickers().
RatingPicker* FrmStrain::picker(Rating rating) const {
    return m_pickers[int(rating)];
}

void FrmStrain::calculate() {
    const model::CalculationResult result = model::Calculate(*m_fields);
    // The marks come first: the message below waits for the analyst.
    m_fields->calculated(result);
    if (result.succeeded())
        return;
    // The message first; the beep once it has been dismissed.
    m_platform.inform(this, translated("vantrel::forms::FrmStrain", kCalculationError));
    m_platform.beep();
}

void FrmStrain::find() {
    // Leaving here on an empty text means that neither the pending edits nor the cursor have been
    // touched.
    const QString text = FrmFind::GetString(this);
    if (text.isEmpty())
        return;
    m_platform.setMousePointer(platform::MousePointer::Hourglass);
    m_prompts->searched(m_find->find(text));
    m_platform.setMousePointer(platform::MousePointer::Default);
}

void FrmStrain::showPicker(Rating rating) {
    QPointer<RatingPicker>& picker = m_pickers[int(rating)];
    // Each picker is made on first use and then reused. Connecting inside this branch matters: a
    // connection made on each showing would set the field once more for every earlier showing.
    if (!picker) {
        picker = new RatingPicker(rating, this);
        connect(picker, &RatingPicker::levelChosen, this, [this, rating](const QString& level) {
            // The rating is captured, so the one handler serves all three pickers and writes to
            // the column belonging to its own scale.
            m_fields->setText(ratingColumn(rating), level.toStdString());
        });
    }
    picker->showModal();
}

void FrmStrain::unloadPickers() {
    // Deleting through the QPointer clears it, so the next showPicker() makes a new picker;
    // deleting one that was not made does nothing.
    for (QPointer<RatingPicker>& picker : m_pickers)
        delete picker;
}

void FrmStrain::exitApplication() {
    // The find dialog is modal and lives only while it asks, so nothing of it is left here.
    unloadPickers();
    // close() runs closeEvent(), where the question is asked, and returns whether the event was
    // accepted.
    if (close())
        return; // the answer was Yes: the application has ended
    // The answer was No: an open browser window is closed.
    m_browser->unload();
}

void FrmStrain::closeEvent(QCloseEvent* event) {
    event->setAccepted(confirmExit());
}

bool FrmStrain::commitData(bool interactionAllowed) {
    if (interactionAllowed) {
        unloadPickers();
        return confirmExit();
    }
    keepUnstored();
    return true;
}

bool FrmStrain::confirmExit() {
    // The timing window's unsaved marks are settled first, in their own words.
    if (timing::FrmTiming* timingWindow = m_timeFromVideo->window();
        timingWindow && !timingWindow->settle())
        return false;
    std::optional<MyModule::UnsavedJob> job;
    if (const std::optional<QString> name = m_revisedJobs->unsavedJob())
        job = MyModule::UnsavedJob{*name, [this] { return m_revisedJobs->saveUnsaved(); }};
    return MyModule::ConfirmExit(
        m_platform, this, [this] { return saveBeforeExit(); }, job);
}

void FrmStrain::endWithoutQuestions() {
    // Must come before quit(), as this path does not ask about unsaved edits.
    keepUnstored();
    m_platform.quit();
}

// False from mayExit() keeps the program running.
bool FrmStrain::saveBeforeExit() {
    return m_prompts->mayExit(m_records->saveBeforeExit());
}

void FrmStrain::keepUnstored() {
    const std::optional<RecordCommands::Unstored> kept = m_records->storeWithoutQuestions();
    // A job is stored only when the analyst says so: kept whole for the next start.
    const std::optional<jobs::KeptJob> job = m_revisedJobs->keptJob();
    const std::optional<QJsonObject> timing = m_timeFromVideo->keptTiming();
    if (m_recoveryFolder.isEmpty())
        return;
    if (timing)
        RecoveryFile::saveTiming(m_recoveryFolder, m_files.database, *timing);
    if (kept)
        RecoveryFile::save(m_recoveryFolder, m_session->location(),
                           CommandPrompts::keptForm(*kept));
    if (job)
        RecoveryFile::save(m_recoveryFolder, m_session->location(), *job);
}

void FrmStrain::offerRecoveredForms() {
    if (m_recoveryFolder.isEmpty())
        return;
    const RecoveryFile::Reading reading =
        RecoveryFile::forDatabase(m_recoveryFolder, m_session->location());
    m_prompts->unreadableKept(reading.unreadable);
    // One form and one job on the screen at a time; the next ones wait for the next start.
    bool formDone = false;
    bool jobDone = false;
    bool timingDone = false;
    for (const RecoveryFile::Kept& kept : reading.kept) {
        const bool isJob = kept.kind == RecoveryFile::Kept::Kind::Job;
        const bool isTiming = kept.kind == RecoveryFile::Kept::Kind::Timing;
        bool& done = isTiming ? timingDone : isJob ? jobDone : formDone;
        if (done)
            continue;
        const RecordCommands::Offer offer =
            isTiming ? m_timeFromVideo->offerKept(kept.timing)
            : isJob  ? offerRecoveredJob(*m_session, *m_prompts, *m_revisedJobs, kept.job)
                     : m_records->offerRecovered(kept.form);
        if (offer != RecordCommands::Offer::NotNow)
            QFile::remove(kept.file);
        done = offer != RecordCommands::Offer::Refused;
    }
}

bool FrmStrain::event(QEvent* event) {
    const QEvent::Type type = event->type();
    // Delayed until the event loop runs again, when the showing has been dealt with; the repeated
    // checks then wait for a frame that comes later.
    if (type == QEvent::Show && !m_centredWithFrame)
        QTimer::singleShot(0, this, [this] { centreWithFrame(kFrameChecks); });
    // These events can be the moment a frame appears, so one look is enough; the series of timed
    // checks starts from Show.
    if (type == QEvent::WindowActivate || type == QEvent::Move)
        centreWithFrame(0);
    if (type == QEvent::WindowActivate)
        emit activated();
    // Without a window manager the window may never be activated; being shown
    // is then its first activation (the records act on the first one only).
    if (event->type() == QEvent::Show && !m_records->activated())
        QTimer::singleShot(0, m_records, &RecordCommands::activate);
    // The base class still receives each event; the steps above add to its handling and do not
    // replace it.
    return QMainWindow::event(event);
}

} // namespace vantrel::forms
