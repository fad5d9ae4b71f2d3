/*
 * Lets an analyst list, edit, score, compare, print and save jobs made of tasks and sub-tasks.
 * Every edit goes into m_document, whose signals lead to recompute, which scores the draft and
 * refreshes labels, problems, charts and comparison from that one result. A job enters the window
 * through display, which sets m_shown (the job as stored, empty when not yet stored) and
 * m_original (the job a proposal was made from). Whoever replaces the shown job calls settle
 * first, so that unsaved changes are saved or given up by choice. Methods that read or change the
 * draft on a command call commitEditing first where a cell may still be open.
 */
#include "FrmJobs.h"

#include "JobCellDelegate.h"
#include "JobCharts.h"
#include "JobDocument.h"
#include "JobListModel.h"
#include "JobProblems.h"
#include "JobReport.h"
#include "JobTableView.h"
#include "data/OutputFile.h"
#include "forms/shared/ErrorText.h"
#include "forms/shared/Log.h"
#include "forms/shared/ReportFileName.h"
#include "forms/shared/Translations.h"
#include "forms/timing/StudyKeeper.h"
#include "model/rsi/ActionLevel.h"
#include "platform/AppFiles.h"
#include "platform/PdfFile.h"
#include "platform/Platform.h"
#include "platform/Printer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vantrel::forms::jobs {

namespace {

// The stills kept beside the job's stored sub-tasks, for its printed report;
// none when they cannot be read, which is no reason not to print.
std::vector<report::ReportStill> stillsOfJob(data::jobs::JobStore& store, const JobDraft& job) {
    try {
        // The keeper can come back empty, which the inner loop treats like a sub-task that has
        // nothing kept.
        const auto keeper = StudyKeeper::beside(store);
        std::vector<report::ReportStill> all;
        for (const TaskDraft& task : job.tasks)
            for (const SubtaskDraft& sub : task.subtasks) {
                // An id of 0 marks a sub-task that was never saved, so no still can be linked to
                // it yet.
                if (!keeper || sub.id <= 0)
                    continue;
                std::vector<report::ReportStill> kept = keeper->reportStills(
                    data::timing::Link::Subtask, sub.id,
                    QCoreApplication::translate("vantrel::forms::jobs::FrmJobs", "Sub-task \"%1\"")
                        .arg(sub.name));
                // The stills are gathered in the order of the tasks and their sub-tasks, each
                // carrying its sub-task's name as the caption made above.
                all.insert(all.end(), kept.begin(), kept.end());
            }
        return all;
    } catch (const std::exception& failure) {
        // This goes to the log at debug level only, and the empty result lets printJob and
        // saveJobAsPdf carry on.
        qCDebug(lcForms).noquote() << "the job's report goes without its stills, which could not "
                                      "be read:"
                                   << failureForLog(failure);
        return {};
    }
}

using data::jobs::IntensityScale;
using Text = JobDocument::Text;

// Both fills are pale, and showScores puts black text on them whatever the desktop's own text
// colour is.
const QColor kAbove(255, 190, 190);
const QColor kBelow(200, 235, 200);

// The label is made without a parent; the layout it is added to in buildLayout gives it one, and
// with it an owner.
QLabel* plainLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    // Stored names reach these labels: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QPushButton* button(const char* name, const QString& text) {
    auto* created = new QPushButton(text);
    created->setObjectName(QString::fromLatin1(name));
    // Never pressed by Enter or Space typed elsewhere.
    created->setAutoDefault(false);
    // The accessible name drops the mnemonic mark, so "&New Job" is read out as "New Job".
    created->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    return created;
}

QLineEdit* lineEdit(const char* name, const QString& accessible) {
    auto* created = new QLineEdit;
    created->setObjectName(QString::fromLatin1(name));
    created->setAccessibleName(accessible);
    return created;
}

// Columns can be dragged by hand, and sizeColumns sets their first widths. Cells are not wrapped,
// so that rows keep the height that buildLayout counts on for the tables' minimum and maximum
// heights.
JobTableView* table(const char* name, const QString& accessible) {
    auto* created = new JobTableView;
    created->setObjectName(QString::fromLatin1(name));
    created->setAccessibleName(accessible);
    created->verticalHeader()->setVisible(true);
    created->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    created->setWordWrap(false);
    return created;
}

// A tab bar that may be narrower than its tabs: its scroll buttons, and
// Ctrl+Tab, reach the others. A pane of tabs is then no wider than its pages need.
class NarrowTabBar : public QTabBar {
public:
    // With scroll buttons 16 pixels wide and an average character of 7, the bar asks for 2 * 16 +
    // 4 * 7 = 60 pixels, even if its tabs would want 400. A bar whose own hint is 50 keeps 50,
    // because the smaller of the two wins.
    QSize minimumSizeHint() const override {
        const QSize hint = QTabBar::minimumSizeHint();
        const int buttons =
            2 * style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, this);
        return {std::min(hint.width(), buttons + fontMetrics().averageCharWidth() * 4),
                hint.height()};
    }
};

class NarrowTabs : public QTabWidget {
public:
    // QTabWidget lets only a subclass replace its bar, and the bar has to be in place before the
    // first page is added, so it is done on construction.
    NarrowTabs() { setTabBar(new NarrowTabBar); }
};

// The shortest part of a text that shows a column whole.
int textWidth(const QWidget* widget, const QString& text) {
    // Headings may hold line breaks, and only their widest line counts: "Efforts\nper minute"
    // measures as wide as "per minute". An empty text gives 0.
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, widget->fontMetrics().horizontalAdvance(line));
    return widest;
}

} // namespace

// The window's controls, found from outside by their object names only.
struct FrmJobs::Ui {
    // These pointers own nothing; the widgets belong to their Qt parents. buildLayout fills in the
    // widgets and buildMenus the menu bar and its actions, so nothing may use a member before the
    // one that sets it has run.
    QMenuBar* menuBar;
    QAction* mnuPrint;
    QAction* mnuSavePdf;
    QAction* mnuUndo;
    QAction* mnuRedo;
    QAction* mnuMoveUp;
    QAction* mnuMoveDown;
    QAction* mnuOtherScale;
    QAction* mnuTimeFromVideo;
    QAction* mnuHelp;
    QLineEdit* txtFilter;
    QTableView* lstJobs;
    QPushButton* cmdNew;
    QPushButton* cmdDelete;
    QLineEdit* txtDepartment;
    QLineEdit* txtJob;
    QLineEdit* txtDate;
    QLineEdit* txtAnalyst;
    QLabel* lblHint;
    JobTableView* grdTasks;
    QPushButton* cmdAddTask;
    QPushButton* cmdRemoveTask;
    JobTableView* grdSubtasks;
    QPushButton* cmdAddSubtask;
    QPushButton* cmdRemoveSubtask;
    QLabel* lblCusi;
    QLabel* lblScaleHint;
    QLabel* lblProblems;
    QListWidget* lstProblems;
    QTabWidget* tabViews;
    JobCharts* charts;
    QTableWidget* grdCompare;
    QPlainTextEdit* txtNotes;
    QPushButton* cmdSave;
    QPushButton* cmdPropose;
    QPushButton* cmdClose;
    QSplitter* sides;
    // The table last in use, which Move Up and Move Down act on.
    QTableView* lastTable = nullptr;

    // Notes gives null because its control is a QPlainTextEdit and not a line edit. Callers either
    // go through the four line texts or deal with Notes before they ask.
    QLineEdit* field(Text text) const {
        switch (text) {
        case Text::Department:
            return txtDepartment;
        case Text::Title:
            return txtJob;
        case Text::Date:
            return txtDate;
        case Text::Analyst:
            return txtAnalyst;
        case Text::Notes:
            break;
        }
        return nullptr;
    }
};

// The list model is given *m_store, so m_store has to be declared before m_jobs in the class:
// members are initialised in the order of their declaration, not of this list.
FrmJobs::FrmJobs(platform::Platform& platform, std::unique_ptr<data::jobs::JobStore> store,
                 double actionLevel, QWidget* parent)
    : QWidget(parent, Qt::Window), m_platform(platform), m_store(std::move(store)),
      m_actionLevel(actionLevel), m_document(new JobDocument(this)),
      m_jobs(new JobListModel(
          *m_store,
          [this](const QString& problem) {
              // Told once the list has finished asking for rows, not from inside it.
              QMetaObject::invokeMethod(
                  this,
                  [this, problem] {
                      m_platform.inform(this, problem, platform::Icon::Exclamation);
                  },
                  Qt::QueuedConnection);
          },
          this)),
      m_taskDelegate(new JobCellDelegate(this)), m_subtaskDelegate(new JobCellDelegate(this)),
      m_ui(std::make_unique<Ui>()) {
    setObjectName(QStringLiteral("frmJobs"));
    setWindowTitle(tr("Revised Strain Index"));
    // An accepted close deletes the window, so nobody may go on using a pointer to it after
    // closing it.
    setAttribute(Qt::WA_DeleteOnClose);
    // The order matters: buildMenus hangs its bar on the layout made here, connectControls needs
    // the actions and the selection models, reloadList and newJob need the controls, and
    // fitToScreen measures columns and minimum sizes that are final only at the end.
    buildLayout();
    buildMenus();
    connectControls();
    reloadList(0);
    newJob();
    fitToScreen();
}

// As large as the screen it opens on allows, with room for the window
// manager's frame; centred there. The sub-tasks get the room for their
// inputs and RSI first, the list up to a quarter of the rest.
void FrmJobs::fitToScreen() {
    // The owner's screen is preferred, so the window opens where the analyst is working; without
    // an owner it is the primary screen, and without any screen the size stays 1280 by 900.
    const QWidget* owner = parentWidget();
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    QSize size(1280, 900);
    QRect available(QPoint(0, 0), size);
    if (screen != nullptr) {
        available = screen->availableGeometry();
        // On a screen with 1366 by 728 free pixels the room is 1350 by 680, so the window becomes
        // 1280 by 680. It grows past 1280 by 900 only when its contents need more at the least,
        // and even then not past the room.
        const QSize room(available.width() - 16, available.height() - 48);
        size = size.boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room));
    }
    resize(size);
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
    // The sub-tasks' inputs and RSI in view first; the list gets what is left.
    QTableView* subtasks = m_ui->grdSubtasks;
    // The width at which the sub-tasks show without sideways scrolling up to SubRSI: row headings,
    // frame on both sides, a vertical scroll bar and the columns themselves. Columns beyond SubRSI
    // are not counted and may have to be scrolled to.
    int needed = subtasks->verticalHeader()->width() + 2 * subtasks->frameWidth() +
                 style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    for (int column = SubName; column <= SubRSI; ++column)
        needed += subtasks->columnWidth(column);
    // The splitter's own width: the window's less its margins and the handle.
    const QMargins margins = layout()->contentsMargins();
    const int room = size.width() - margins.left() - margins.right() - m_ui->sides->handleWidth();
    const int least = m_ui->sides->widget(0)->minimumSizeHint().width();
    // The list asks for its columns, its frame and some room for a scroll bar, but for no more
    // than a quarter of the window.
    const int wanted =
        std::min(m_ui->lstJobs->horizontalHeader()->length() + 2 * m_ui->lstJobs->frameWidth() + 24,
                 size.width() / 4);
    // With a room of 1250, 900 needed, a least width of 150 and 320 wanted, 350 is left over and
    // the list gets 320. With 1150 needed only 100 is left, and it gets its least width of 150.
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // has no defined result.
    const int list = std::clamp(room - needed, least, std::max(least, wanted));
    m_ui->sides->setSizes({list, room - list});
}

FrmJobs::~FrmJobs() {
    // A cell still being edited is committed as its table goes, after the
    // window's own parts: nothing of the tables may reach the job then.
    m_document->detach();
    // The child widgets are deleted by QWidget's destructor, after m_ui and the other members are
    // gone. A typing or closeEditor signal sent at that point would otherwise run a lambda of this
    // window on members that no longer exist.
    for (QObject* sender : std::initializer_list<QObject*>{m_taskDelegate, m_subtaskDelegate})
        QObject::disconnect(sender, nullptr, this, nullptr);
    QObject::disconnect(m_document, nullptr, this, nullptr);
    // The history is cleared as it goes, after this window stopped being one.
    QObject::disconnect(m_document->undoStack(), nullptr, this, nullptr);
}

void FrmJobs::buildLayout() {
    // Most controls are made without a parent and get one when their layout is set on a widget.
    // What is in no layout, such as ui.charts, has to be given a parent by hand.
    Ui& ui = *m_ui;
    ui.txtFilter = lineEdit("txtFilter", tr("Filter the stored jobs"));
    ui.txtFilter->setClearButtonEnabled(true);
    ui.lstJobs = new QTableView;
    ui.lstJobs->setObjectName(QStringLiteral("lstJobs"));
    ui.lstJobs->setAccessibleName(tr("Stored jobs"));
    // Setting the model also creates the selection model that connectControls connects to; setting
    // another model later would leave those connections on the old one.
    ui.lstJobs->setModel(m_jobs);
    ui.lstJobs->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui.lstJobs->setSelectionMode(QAbstractItemView::SingleSelection);
    ui.lstJobs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the next control instead of walking through its cells, as the tab
    // order below expects.
    ui.lstJobs->setTabKeyNavigation(false);
    ui.lstJobs->verticalHeader()->setVisible(false);
    ui.lstJobs->horizontalHeader()->setStretchLastSection(true);
    // This width is also the minimum of the charts below, so the list and the tabs can shrink
    // equally far.
    ui.lstJobs->setMinimumWidth(ui.lstJobs->fontMetrics().averageCharWidth() * 16);
    ui.cmdNew = button("cmdNew", tr("&New Job"));
    ui.cmdDelete = button("cmdDelete", tr("&Delete Job"));

    auto* filterLabel = new QLabel(tr("F&ilter:"));
    filterLabel->setBuddy(ui.txtFilter);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(ui.txtFilter);
    // One above the other: side by side in a long language they would make
    // the pane wider than the sub-tasks leave it.
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(ui.cmdNew);
    listButtons->addWidget(ui.cmdDelete);

    // Under the list: the charts, the comparison of a proposal and the notes.
    ui.charts = new JobCharts;
    // As narrow as the list may be: a chart's own layout (its title, legend
    // and labels) would otherwise widen the pane past what the sub-tasks leave.
    for (QChartView* chart : {ui.charts->subtaskChart(), ui.charts->taskChart()}) {
        chart->setMinimumSize(ui.lstJobs->minimumWidth(), 120);
        chart->chart()->setMinimumSize(chart->minimumSize());
    }
    ui.charts->setObjectName(QStringLiteral("charts"));
    ui.grdCompare = new QTableWidget(0, 4);
    ui.grdCompare->setObjectName(QStringLiteral("grdCompare"));
    ui.grdCompare->setHorizontalHeaderLabels(
        {tr("Field"), tr("Job"), tr("Proposal"), tr("Change")});
    ui.grdCompare->setAccessibleName(tr("The job beside its proposal"));
    ui.grdCompare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui.grdCompare->setTabKeyNavigation(false);
    ui.grdCompare->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui.txtNotes = new QPlainTextEdit;
    ui.txtNotes->setObjectName(QStringLiteral("txtNotes"));
    ui.txtNotes->setAccessibleName(tr("Notes: observations and recommendations"));
    ui.txtNotes->setPlaceholderText(tr("Observations, recommendations…"));
    ui.txtNotes->setTabChangesFocus(true);
    // Its changes are undone with the rest of the job's.
    ui.txtNotes->setUndoRedoEnabled(false);
    ui.tabViews = new NarrowTabs;
    ui.tabViews->setObjectName(QStringLiteral("tabViews"));
    ui.tabViews->setAccessibleName(tr("Charts, comparison and notes"));
    // Each chart on a page of its own, as wide as the pane: side by side
    // they would not fit beside the tables. JobCharts still draws them.
    ui.charts->hide();
    ui.tabViews->addTab(ui.charts->subtaskChart(), tr("RSI Chart"));
    ui.tabViews->addTab(ui.charts->taskChart(), tr("COSI Chart"));
    ui.tabViews->addTab(ui.grdCompare, tr("Comparison"));
    ui.tabViews->addTab(ui.txtNotes, tr("Notes"));

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(filterRow);
    leftLayout->addWidget(ui.lstJobs, 2);
    leftLayout->addLayout(listButtons);
    leftLayout->addWidget(ui.tabViews, 3);
    // The two charts now belong to the tab pages, but the JobCharts object itself sits hidden in
    // no layout. With this parent it lives as long as the window and is deleted with it.
    ui.charts->setParent(left);

    ui.txtDepartment = lineEdit("txtDepartment", tr("Department"));
    ui.txtJob = lineEdit("txtJob", tr("Job"));
    ui.txtDate = lineEdit("txtDate", tr("Date"));
    ui.txtAnalyst = lineEdit("txtAnalyst", tr("Analyst"));
    auto* header = new QGridLayout;
    // Each field takes two columns of the grid, one for its caption and one for itself: column 1
    // here means grid columns 2 and 3. The buddy makes the caption's mnemonic move the focus to
    // the field.
    auto addField = [header](int row, int column, const QString& label, QLineEdit* field) {
        auto* caption = new QLabel(label);
        caption->setBuddy(field);
        header->addWidget(caption, row, column * 2);
        header->addWidget(field, row, column * 2 + 1);
    };
    addField(0, 0, tr("De&partment:"), ui.txtDepartment);
    addField(0, 1, tr("&Job:"), ui.txtJob);
    addField(1, 0, tr("D&ate:"), ui.txtDate);
    addField(1, 1, tr("Anal&yst:"), ui.txtAnalyst);
    // Only the columns of the fields stretch, the second one twice as much as the first; the
    // captions keep their own width.
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 2);
    ui.lblHint = plainLabel("lblHint");

    ui.grdTasks = table("grdTasks", tr("Tasks of the job"));
    ui.grdTasks->setModel(m_document->taskModel());
    ui.grdTasks->setItemDelegate(m_taskDelegate);
    ui.grdTasks->horizontalHeader()->setStretchLastSection(true);
    ui.cmdAddTask = button("cmdAddTask", tr("Add &Task"));
    ui.cmdRemoveTask = button("cmdRemoveTask", tr("&Remove Task"));
    ui.grdSubtasks = table("grdSubtasks", tr("Sub-tasks of the chosen task"));
    // One model serves the sub-tasks of all tasks; taskChosen has the document show another task
    // in it, so the table itself is never given another model.
    ui.grdSubtasks->setModel(m_document->subtaskModel());
    ui.grdSubtasks->setItemDelegate(m_subtaskDelegate);
    // Each choice pairs the key that the draft works with and the words shown for it, so the draft
    // does not depend on the language of the window.
    m_subtaskDelegate->setChoices(
        SubScale, {{QStringLiteral("fraction"), shownScale(IntensityScale::Fraction)},
                   {QStringLiteral("cr10"), shownScale(IntensityScale::BorgCR10)}});
    m_subtaskDelegate->setChoices(SubPosture,
                                  {{QStringLiteral("extension"), shownPosture("extension")},
                                   {QStringLiteral("flexion"), shownPosture("flexion")}});
    QList<JobCellDelegate::Choice> anchors;
    for (const BorgAnchor& anchor : borgAnchors())
        anchors.append({anchor.rating, anchor.rating + QLatin1Char(' ') + anchor.words});
    m_subtaskDelegate->setCompletions(SubIntensity, SubScale, QStringLiteral("cr10"), anchors);
    ui.cmdAddSubtask = button("cmdAddSubtask", tr("Add Su&b-task"));
    ui.cmdRemoveSubtask = button("cmdRemoveSubtask", tr("Remo&ve Sub-task"));

    // Room for a few rows of each, whatever the font; the sub-tasks get what is left.
    const int row = ui.grdTasks->verticalHeader()->defaultSectionSize();
    // Room for a heading of two lines, the same as sizeColumns sets. With lines of 16 pixels and
    // rows of 24, the heading is 40, the tasks take between 92 and 140 pixels, and the sub-tasks
    // at least 116.
    const int heading = ui.grdTasks->fontMetrics().lineSpacing() * 2 + 8;
    ui.grdTasks->setMinimumHeight(heading + row * 2 + 4);
    ui.grdTasks->setMaximumHeight(heading + row * 4 + 4);
    ui.grdSubtasks->setMinimumHeight(heading + row * 3 + 4);

    auto* tasksLabel = new QLabel(tr("Tas&ks:"));
    tasksLabel->setBuddy(ui.grdTasks);
    auto* subtasksLabel = new QLabel(tr("S&ub-tasks of the chosen task:"));
    subtasksLabel->setBuddy(ui.grdSubtasks);
    ui.lblCusi = plainLabel("lblCusi");
    ui.lblCusi->setWordWrap(false);
    ui.lblCusi->setAutoFillBackground(true);
    ui.lblCusi->setMargin(4);
    // A label is normally skipped by Tab. With this policy the keyboard reaches the score, and a
    // screen reader can read the name and description that showScores gives it.
    ui.lblCusi->setFocusPolicy(Qt::TabFocus);
    // One line, always there: the tables never move when it changes.
    ui.lblScaleHint = plainLabel("lblScaleHint");
    ui.lblScaleHint->setWordWrap(false);
    // A label that is not wrapped would ask for the width of its whole text. This lets a long hint
    // be cut instead of widening the pane; showProblems puts the whole text in the tool tip.
    ui.lblScaleHint->setMinimumWidth(1);
    ui.lblScaleHint->setFixedHeight(ui.lblScaleHint->fontMetrics().lineSpacing() + 4);
    ui.lstProblems = new QListWidget;
    ui.lstProblems->setObjectName(QStringLiteral("lstProblems"));
    ui.lstProblems->setAccessibleName(tr("Problems of the job"));
    ui.lstProblems->setWordWrap(false);
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize);
    ui.lstProblems->setIconSize(QSize(small, small));
    // Four lines of problems are in view and the rest scroll, so the list's height does not depend
    // on how many there are.
    ui.lstProblems->setFixedHeight(ui.lstProblems->fontMetrics().lineSpacing() * 4 +
                                   2 * ui.lstProblems->frameWidth() + 6);
    ui.lblProblems = new QLabel;
    ui.lblProblems->setObjectName(QStringLiteral("lblProblems"));
    ui.lblProblems->setBuddy(ui.lstProblems);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(header);
    rightLayout->addWidget(ui.lblHint);
    auto* taskButtons = new QHBoxLayout;
    taskButtons->addWidget(tasksLabel);
    taskButtons->addStretch();
    taskButtons->addWidget(ui.cmdAddTask);
    taskButtons->addWidget(ui.cmdRemoveTask);
    rightLayout->addLayout(taskButtons);
    rightLayout->addWidget(ui.grdTasks, 1);
    auto* subtaskButtons = new QHBoxLayout;
    subtaskButtons->addWidget(subtasksLabel);
    subtaskButtons->addStretch();
    subtaskButtons->addWidget(ui.cmdAddSubtask);
    subtaskButtons->addWidget(ui.cmdRemoveSubtask);
    rightLayout->addLayout(subtaskButtons);
    rightLayout->addWidget(ui.grdSubtasks, 3);
    auto* scoreRow = new QHBoxLayout;
    scoreRow->addWidget(ui.lblScaleHint, 1);
    scoreRow->addWidget(ui.lblCusi);
    rightLayout->addLayout(scoreRow);
    rightLayout->addWidget(ui.lblProblems);
    rightLayout->addWidget(ui.lstProblems);

    ui.sides = new QSplitter(Qt::Horizontal);
    ui.sides->setObjectName(QStringLiteral("sptJobs"));
    ui.sides->addWidget(left);
    ui.sides->addWidget(right);
    ui.sides->setStretchFactor(0, 1);
    ui.sides->setStretchFactor(1, 3);
    // Neither side can be dragged down to nothing, so the list and the tables cannot be lost from
    // view.
    ui.sides->setChildrenCollapsible(false);

    ui.cmdSave = button("cmdSave", tr("&Save Job"));
    ui.cmdPropose = button("cmdPropose", tr("Propose a &Change"));
    ui.cmdClose = button("cmdClose", tr("Cl&ose"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ui.cmdSave);
    bottom->addWidget(ui.cmdPropose);
    bottom->addWidget(ui.cmdClose);

    // This layout makes the splitter and the bottom buttons children of the window. It has to come
    // before the tab order, because setTabOrder works only between widgets of the same window.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui.sides, 1);
    layout->addLayout(bottom);

    // A new control has to be entered here at its place, or Tab reaches it in the order of
    // creation. The buttons that add and remove rows come before their table, as they stand on the
    // screen.
    QWidget* order[] = {ui.txtFilter,        ui.lstJobs,       ui.cmdNew,     ui.cmdDelete,
                        ui.txtDepartment,    ui.txtJob,        ui.txtDate,    ui.txtAnalyst,
                        ui.cmdAddTask,       ui.cmdRemoveTask, ui.grdTasks,   ui.cmdAddSubtask,
                        ui.cmdRemoveSubtask, ui.grdSubtasks,   ui.lblCusi,    ui.lstProblems,
                        ui.tabViews,         ui.cmdSave,       ui.cmdPropose, ui.cmdClose};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The filter takes Undo and Redo away from these five controls; the list and the two tables
    // get it in connectControls, for other events.
    for (QWidget* typed : std::initializer_list<QWidget*>{ui.txtDepartment, ui.txtJob, ui.txtDate,
                                                          ui.txtAnalyst, ui.txtNotes})
        typed->installEventFilter(this);
    // The widths are measured from the headings of the models, so the models must be set by now.
    sizeColumns();
}

void FrmJobs::buildMenus() {
    Ui& ui = *m_ui;
    ui.menuBar = new QMenuBar;
    ui.menuBar->setObjectName(QStringLiteral("mnuJobs"));
    QMenu* file = ui.menuBar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    ui.mnuPrint = file->addAction(tr("&Print..."));
    ui.mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    ui.mnuPrint->setShortcut(QKeySequence::Print);
    ui.mnuSavePdf = file->addAction(tr("Save as P&DF..."));
    ui.mnuSavePdf->setObjectName(QStringLiteral("mnuSavePdf"));
    file->addSeparator();
    QAction* closing = file->addAction(tr("&Close"));
    // Closing from the menu goes through closeEvent like the frame's button, so unsaved changes
    // are asked about there too.
    connect(closing, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = ui.menuBar->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    // Actions made by the undo stack enable and disable themselves as it changes, which is why
    // updateActions leaves these two alone.
    ui.mnuUndo = m_document->undoStack()->createUndoAction(this, tr("Undo"));
    ui.mnuUndo->setObjectName(QStringLiteral("mnuUndo"));
    ui.mnuUndo->setShortcut(QKeySequence::Undo);
    ui.mnuRedo = m_document->undoStack()->createRedoAction(this, tr("Redo"));
    ui.mnuRedo->setObjectName(QStringLiteral("mnuRedo"));
    ui.mnuRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(ui.mnuUndo);
    edit->addAction(ui.mnuRedo);
    edit->addSeparator();
    // The slot's type is left open so that the same helper takes a method of this class as well as
    // a lambda. Each object name makes the action findable from outside, where Ui is not visible.
    auto item = [this, edit](const char* name, const QString& text, QKeySequence key, auto slot) {
        QAction* action = edit->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    item("mnuAddTask", tr("Add Task"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T),
         &FrmJobs::addTask);
    item("mnuRemoveTask", tr("Remove Task..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
         &FrmJobs::removeTask);
    item("mnuAddSubtask", tr("Add Sub-task"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B),
         &FrmJobs::addSubtask);
    item("mnuRemoveSubtask", tr("Remove Sub-task"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
         &FrmJobs::removeSubtask);
    ui.mnuMoveUp = item("mnuMoveUp", tr("Move Row Up"),
                        QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Up), [this] { moveRow(-1); });
    ui.mnuMoveDown = item("mnuMoveDown", tr("Move Row Down"),
                          QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Down), [this] { moveRow(1); });
    edit->addSeparator();
    ui.mnuOtherScale = item("mnuOtherScale", tr("Read Intensity on the Other Scale"),
                            QKeySequence(Qt::Key_F8), &FrmJobs::readOnTheOtherScale);
    // The window only announces the wish; measured figures come in through setSubtaskTiming, which
    // acts on whatever sub-task is current by then.
    ui.mnuTimeFromVideo = item("mnuTimeFromVideo", tr("Time from Video..."),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
                               [this] { emit timeFromVideoRequested(); });

    QMenu* help = ui.menuBar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    ui.mnuHelp = help->addAction(tr("&Revised Strain Index Help"));
    ui.mnuHelp->setObjectName(QStringLiteral("mnuHelpContents"));
    ui.mnuHelp->setShortcut(QKeySequence::HelpContents);
    connect(ui.mnuHelp, &QAction::triggered, this, &FrmJobs::showHelp);

    // The keys work wherever the focus is in the window.
    for (QAction* action : ui.menuBar->actions())
        if (action->menu())
            for (QAction* inside : action->menu()->actions())
                inside->setShortcutContext(Qt::WindowShortcut);
    addActions(edit->actions());
    addActions(file->actions());
    addAction(ui.mnuHelp);
    // The cast holds because buildLayout gave the window a QVBoxLayout; buildMenus cannot run
    // before it.
    qobject_cast<QVBoxLayout*>(layout())->setMenuBar(ui.menuBar);
}

// Each column as wide as its heading and the widest figure it shows, set once:
// a save or another job never changes them. The list's columns have a
// width of their own; a longer text is cut, whole in its tool tip.
void FrmJobs::sizeColumns() {
    Ui& ui = *m_ui;
    // The style's focus margin on both sides of the text plus 10 pixels, added once to every
    // column.
    const int pad = ui.grdSubtasks->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) * 2 + 10;
    const int arrow = 0;
    // A heading 60 pixels wide over a sample of 45 with a pad of 14 gives a column of 74: the
    // wider of the two, then the pad. The samples stand for the longest usual content, so no row
    // has to be looked at.
    auto fit = [&](QTableView* view, int column, QString sample, int extra = 0) {
        const QString heading =
            view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        view->horizontalHeader()->resizeSection(
            column, std::max(textWidth(view, heading), textWidth(view, sample) + extra) + pad);
    };
    fit(ui.grdTasks, TaskName, QStringLiteral("Task name of some length"));
    fit(ui.grdTasks, TaskHours, QStringLiteral("24.00"));
    fit(ui.grdSubtasks, SubName, QStringLiteral("Sub-task 10"));
    fit(ui.grdSubtasks, SubScale, shownScale(IntensityScale::BorgCR10), arrow);
    fit(ui.grdSubtasks, SubIntensity, QStringLiteral("0.333"));
    fit(ui.grdSubtasks, SubEfforts, QStringLiteral("10.5"));
    fit(ui.grdSubtasks, SubSeconds, QStringLiteral("10.5"));
    // The words for the two postures differ by language, so the wider of them is found by
    // measuring both in the table's font.
    fit(ui.grdSubtasks, SubPosture,
        std::max(shownPosture("extension"), shownPosture("flexion"),
                 [&](const QString& a, const QString& b) {
                     return textWidth(ui.grdSubtasks, a) < textWidth(ui.grdSubtasks, b);
                 }),
        arrow);
    fit(ui.grdSubtasks, SubDegrees, QStringLiteral("90"));
    fit(ui.grdSubtasks, SubRSI, QStringLiteral("100.00"));
    for (int column = SubIM; column <= SubHM; ++column)
        fit(ui.grdSubtasks, column, QStringLiteral("10.000"));
    // Two lines of heading; room in the row headings for the number and a
    // problem's mark, so that a mark never moves the columns.
    const int mark = style()->pixelMetric(QStyle::PM_SmallIconSize);
    for (QTableView* view :
         {static_cast<QTableView*>(ui.grdTasks), static_cast<QTableView*>(ui.grdSubtasks)}) {
        view->horizontalHeader()->setMinimumHeight(view->fontMetrics().lineSpacing() * 2 + 8);
        // The width holds two digits and a mark whether or not a mark is shown, and it is fixed,
        // so fitToScreen can count on it before any row has a problem.
        view->verticalHeader()->setFixedWidth(
            view->fontMetrics().horizontalAdvance(QStringLiteral("99")) + mark + 10);
    }

    QHeaderView* list = ui.lstJobs->horizontalHeader();
    // One number of characters for each column of the list model. If the model gets a fifth
    // column, this array needs a fifth entry, as the loop below reads it by column.
    const int chars[] = {14, 14, 10, 12};
    for (int column = 0; column < m_jobs->columnCount(); ++column)
        list->resizeSection(column,
                            std::max(list->sectionSizeHint(column),
                                     ui.lstJobs->fontMetrics().averageCharWidth() * chars[column]));
}

void FrmJobs::connectControls() {
    Ui& ui = *m_ui;
    connect(ui.txtFilter, &QLineEdit::textChanged, this, [this](const QString& filter) {
        {
            // Filtering may change the list's current row, and with its signal unblocked that
            // would open another job. The shown job stays as it is even when the filter hides its
            // row; selectInList then marks it if it is there.
            const QSignalBlocker quiet(m_ui->lstJobs->selectionModel());
            m_jobs->setFilter(filter);
        }
        selectInList(m_shown ? m_shown->id : 0);
    });
    connect(ui.lstJobs->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Moving through the list with the arrow keys opens jobs as well, since any change
                // of the current row comes here. An invalid index, as when the list becomes empty,
                // opens nothing.
                if (current.isValid())
                    openFromList(current);
            });
    // The row left current after New Job changes nothing when clicked: it is
    // opened here, a row the press made current having been opened above.
    connect(ui.lstJobs, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() == m_rowAtPress)
            openFromList(index);
    });
    ui.lstJobs->installEventFilter(this);
    ui.lstJobs->viewport()->installEventFilter(this);
    connect(ui.cmdNew, &QPushButton::clicked, this, [this] {
        // newJob replaces the window's contents without asking, so settle has to come first; when
        // it returns false the job stays.
        if (settle())
            newJob();
    });
    connect(ui.cmdDelete, &QPushButton::clicked, this, &FrmJobs::deleteJob);
    connect(ui.cmdSave, &QPushButton::clicked, this, &FrmJobs::save);
    // Beside Alt+S, which the button's own shortcut would replace.
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, &FrmJobs::save);
    connect(ui.cmdPropose, &QPushButton::clicked, this, &FrmJobs::proposeChange);
    connect(ui.cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui.mnuPrint, &QAction::triggered, this, &FrmJobs::printJob);
    connect(ui.mnuSavePdf, &QAction::triggered, this, &FrmJobs::saveJobAsPdf);
    connect(ui.cmdAddTask, &QPushButton::clicked, this, &FrmJobs::addTask);
    connect(ui.cmdRemoveTask, &QPushButton::clicked, this, &FrmJobs::removeTask);
    connect(ui.cmdAddSubtask, &QPushButton::clicked, this, &FrmJobs::addSubtask);
    connect(ui.cmdRemoveSubtask, &QPushButton::clicked, this, &FrmJobs::removeSubtask);

    // textEdited comes only from typing. setText, as used by showHeader and by undo, does not send
    // it, so a text put in by the program is not written back as a new edit.
    for (Text text : {Text::Department, Text::Title, Text::Date, Text::Analyst})
        connect(ui.field(text), &QLineEdit::textEdited, this,
                [this, text](const QString& typed) { m_document->setText(text, typed); });
    // QPlainTextEdit has no signal for typing alone. Code that fills the notes therefore has to
    // block its signals, as showHeader and the handler below do, or the filling would count as an
    // edit.
    connect(ui.txtNotes, &QPlainTextEdit::textChanged, this,
            [this] { m_document->setText(Text::Notes, m_ui->txtNotes->toPlainText()); });
    connect(m_document, &JobDocument::textChanged, this, [this](Text text) {
        // The control is written only when its text differs. After typing it is equal already, and
        // writing it again would move the cursor; after an undo it differs and is brought up to
        // date.
        const QString now = JobDocument::textOf(draft(), text);
        if (text == Text::Notes) {
            if (m_ui->txtNotes->toPlainText() != now) {
                const QSignalBlocker quiet(m_ui->txtNotes);
                m_ui->txtNotes->setPlainText(now);
            }
        } else if (QLineEdit* field = m_ui->field(text); field->text() != now) {
            field->setText(now);
        }
    });
    // Every edit that the document reports leads here, which is why the methods that add, remove
    // or change rows do not recompute by themselves.
    connect(m_document, &JobDocument::edited, this, &FrmJobs::recompute);
    connect(m_document, &JobDocument::located, this, &FrmJobs::locate);
    connect(m_document->undoStack(), &QUndoStack::cleanChanged, this, &FrmJobs::updateActions);
    connect(m_document->undoStack(), &QUndoStack::indexChanged, this, &FrmJobs::updateActions);

    // When no row is current, the row is -1, which taskChosen takes as no task.
    connect(ui.grdTasks->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { taskChosen(current.row()); });
    connect(ui.grdSubtasks->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FrmJobs::updateActions);
    // The selection models are made anew with each reset of a model.
    connect(m_document->subtaskModel(), &QAbstractItemModel::modelReset, this,
            &FrmJobs::updateActions);
    // The flag tells preview which table the index belongs to; the index alone is read only for
    // its row and column.
    connect(m_taskDelegate, &JobCellDelegate::typing, this,
            [this](const QModelIndex& index, const QString& text) { preview(index, text, false); });
    connect(m_subtaskDelegate, &JobCellDelegate::typing, this,
            [this](const QModelIndex& index, const QString& text) { preview(index, text, true); });
    // An edit given up with Escape: the scores as they were.
    for (JobCellDelegate* delegate : {m_taskDelegate, m_subtaskDelegate})
        connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { recompute(); });
    connect(ui.lstProblems, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The three numbers are those that showProblems stored: task, sub-task, column. A column
        // of -1 becomes 0, so a problem of a whole row leads to its first cell, while a sub-task
        // of -1 leads to the table of tasks.
        const QVariantList where = item->data(Qt::UserRole).toList();
        if (where.size() == 3)
            locate(where[0].toInt(), where[1].toInt(), std::max(0, where[2].toInt()));
    });
    for (QTableView* view :
         {static_cast<QTableView*>(ui.grdTasks), static_cast<QTableView*>(ui.grdSubtasks)})
        view->installEventFilter(this);
}

// The window's own undo for the header's fields and the notes, never the
// line's, so that Ctrl+Z undoes the job's last change wherever it was made.
bool FrmJobs::eventFilter(QObject* watched, QEvent* event) {
    // Mouse presses arrive at the viewport, and this filter sees them before the list moves its
    // current row. With row 3 current, a press on row 5 notes 3: the change to 5 opens the job,
    // and the click, being on 5, does nothing more. A press on row 3 changes no row, so the click
    // opens it.
    if (watched == m_ui->lstJobs->viewport() && event->type() == QEvent::MouseButtonPress)
        m_rowAtPress = m_ui->lstJobs->currentIndex().row();
    if (watched == m_ui->lstJobs && event->type() == QEvent::KeyPress) {
        // Enter on a row that is already current causes no change of row, so it is opened here.
        // openFromList does nothing if that job is the one shown.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            m_ui->lstJobs->currentIndex().isValid()) {
            openFromList(m_ui->lstJobs->currentIndex());
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn &&
        (watched == m_ui->grdTasks || watched == m_ui->grdSubtasks)) {
        // Only the two tables pass the test above, and both are QTableViews, so the cast holds.
        // The choice lasts when the focus goes on to a button or menu, so moveRow still knows
        // which table was meant.
        m_ui->lastTable = static_cast<QTableView*>(watched);
        updateActions();
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)) {
            // Qt asks the focused control first whether it wants the key for itself. The control
            // does not get to see the question, and the event is left ignored, so Qt goes on to
            // the window's shortcut.
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The job of a row of the list, unless it is the one shown.
void FrmJobs::openFromList(const QModelIndex& index) {
    // A row without an id, or an invalid index, gives 0 and is passed over.
    const auto id = index.siblingAtColumn(0).data(Qt::UserRole).toLongLong();
    if (id == 0 || (m_shown && m_shown->id == id))
        return;
    // The list has already moved to the clicked row. When the analyst keeps the old job, or the
    // new one cannot be read, the mark goes back to the job that is still shown.
    if (!openJob(id))
        selectInList(m_shown ? m_shown->id : 0);
}

void FrmJobs::reloadList(std::int64_t select) {
    {
        // Reading the list anew may change its current row, and that must not open a job;
        // selectInList marks the right one afterwards.
        const QSignalBlocker quiet(m_ui->lstJobs->selectionModel());
        m_jobs->reload();
    }
    selectInList(select);
}

void FrmJobs::selectInList(std::int64_t id) {
    // Marking a row must not open it. This blocker makes the method usable from openJob and
    // display's callers without leading back into openFromList.
    const QSignalBlocker quiet(m_ui->lstJobs->selectionModel());
    // This clears the mark but not the current row. After New Job the old row is therefore still
    // current, which is why a click on it needs the handler for clicked.
    m_ui->lstJobs->selectionModel()->clearSelection();
    // Only among the pages read: a job further down is not read for this.
    if (const int row = id != 0 ? m_jobs->rowOf(id) : -1; row >= 0) {
        m_ui->lstJobs->selectionModel()->setCurrentIndex(
            m_jobs->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The view repaints on the signals that are blocked here, so it is told to do so directly.
    m_ui->lstJobs->viewport()->update();
}

const JobDraft& FrmJobs::draft() const {
    return m_document->draft();
}

bool FrmJobs::hasChanges() const {
    // Edits show in the undo history. m_dirty covers drafts that are unsaved from the start
    // without any edit: one made from an analysis, a proposal or a restored job.
    return m_dirty || !m_document->undoStack()->isClean();
}

void FrmJobs::forget() {
    // Both marks go together, or hasChanges would still be true. The draft itself stays in the
    // window; this only says that it need not be asked about, and it is called before the draft is
    // replaced or the window closed.
    m_dirty = false;
    m_document->undoStack()->setClean();
}

void FrmJobs::newJob() {
    // A new job starts with one task and one sub-task, so there is a row to type into at once. It
    // does not ask about unsaved changes; that is up to the caller.
    JobDraft draft;
    TaskDraft task;
    task.name = JobDocument::tr("Task %1").arg(1);
    SubtaskDraft subtask;
    subtask.name = JobDocument::tr("Sub-task %1").arg(1);
    subtask.posture = QStringLiteral("extension");
    task.subtasks.push_back(subtask);
    draft.tasks.push_back(task);
    m_ui->lblHint->clear();
    // Without a stored job, the first Save adds a job instead of changing one.
    display(draft, std::nullopt);
    selectInList(0);
}

void FrmJobs::startFrom(const JobDraft& draft, const QString& hint) {
    // The old contents are replaced without a question, so a caller has to settle them before.
    // m_dirty is raised after this call, because display sets it to false.
    display(draft, std::nullopt);
    m_ui->lblHint->setText(hint);
    // Started from an analysis: nothing stored yet, so leaving it asks.
    m_dirty = true;
    updateActions();
    selectInList(0);
}

bool FrmJobs::openJob(std::int64_t id) {
    // The question comes before the read, since the answer may save into the same store. Nothing
    // in the window changes until the job has been read, so a failed read leaves the old one in
    // view.
    if (!settle())
        return false;
    std::optional<data::jobs::Job> job;
    try {
        job = m_store->readJob(id);
    } catch (const data::DatabaseError& e) {
        m_platform.inform(this, errorText(e), platform::Icon::Exclamation);
        return false;
    }
    if (!job) {
        m_platform.inform(this, tr("This job is no longer stored: someone deleted it."),
                          platform::Icon::Exclamation);
        // The list still has the row of the deleted job; reading it anew takes the row away and
        // marks the shown job again.
        reloadList(m_shown ? m_shown->id : 0);
        return false;
    }
    m_ui->lblHint->clear();
    display(draftOf(*job), job);
    selectInList(id);
    return true;
}

void FrmJobs::display(const JobDraft& draft, const std::optional<data::jobs::Job>& stored) {
    // m_shown is both the sign that the job is stored and the state that saving and deleting are
    // checked against, so it is set here and not patched elsewhere.
    m_shown = stored;
    m_original.reset();
    if (draft.header.proposalOf) {
        try {
            // If the original has been deleted since, the read gives nothing, m_original stays
            // empty and showComparison turns its tab off.
            m_original = m_store->readJob(*draft.header.proposalOf);
        } catch (const data::DatabaseError&) {
            // The comparison is left out; the proposal itself is still shown.
        }
    }
    m_dirty = false;
    // Empty cells of a job just opened are not listed as problems until its first Save.
    m_saveTried = false;
    m_document->reset(draft);
    showHeader();
    if (!draft.tasks.empty())
        m_ui->grdTasks->setCurrentIndex(m_document->taskModel()->index(0, TaskName));
    // Called directly as well, because the table sends no signal when its current row is the same
    // as before, while the sub-tasks still have to be those of the new draft.
    taskChosen(draft.tasks.empty() ? -1 : 0);
    recompute();
    // Showing a job is no edit: from this state on, hasChanges tells whether the analyst did
    // something. Callers that want the draft to count as unsaved set m_dirty afterwards.
    m_document->undoStack()->setClean();
    updateActions();
}

void FrmJobs::showHeader() {
    for (Text text : {Text::Department, Text::Title, Text::Date, Text::Analyst}) {
        QLineEdit* field = m_ui->field(text);
        field->setText(JobDocument::textOf(draft(), text));
        // A text longer than its field shows its beginning; after setText the cursor would stand
        // at the end and the field would show that.
        field->setCursorPosition(0);
    }
    // Without this the filling would come back through textChanged as an edit of the notes.
    const QSignalBlocker quiet(m_ui->txtNotes);
    m_ui->txtNotes->setPlainText(JobDocument::textOf(draft(), Text::Notes));
}

int FrmJobs::currentTask() const {
    return m_document->currentTask();
}

int FrmJobs::currentSubtask() const {
    // The table's current row is checked against the draft, since the two can differ for a moment
    // while rows come and go. A result of 0 or more can therefore be used as an index into the
    // current task's sub-tasks; -1 means that none is chosen.
    const int task = currentTask();
    const int row = m_ui->grdSubtasks->currentIndex().row();
    if (task < 0 || row < 0 || row >= int(draft().tasks[std::size_t(task)].subtasks.size()))
        return -1;
    return row;
}

void FrmJobs::taskChosen(int row) {
    // Showing the same task again is skipped, so that choosing another cell of its row does not
    // disturb the current sub-task.
    if (row != m_document->currentTask())
        m_document->showTask(row);
    // Another task's sub-tasks are read from their first cell.
    if (m_document->subtaskModel()->rowCount() > 0 && !m_ui->grdSubtasks->currentIndex().isValid())
        m_ui->grdSubtasks->setCurrentIndex(m_document->subtaskModel()->index(0, SubName));
    // The chart of the sub-tasks, the hint for the scale and the enabled actions all depend on the
    // chosen task, so they are refreshed although no figure changed.
    recompute();
}

// Where an edit undone or done again is: its task chosen, its cell current.
void FrmJobs::locate(int task, int subtask, int column) {
    // A place that is no longer in the draft is ignored. For the rest, a sub-task below 0 means a
    // cell of the table of tasks, and the column then belongs to that table.
    if (task < 0 || task >= int(draft().tasks.size()))
        return;
    m_ui->grdTasks->setCurrentIndex(
        m_document->taskModel()->index(task, subtask < 0 ? column : TaskName));
    // The task has to be shown before its sub-task's cell is chosen below, as the sub-task model
    // holds one task at a time. The direct call covers the case that its row was current already
    // and no signal came.
    taskChosen(task);
    if (subtask < 0) {
        m_ui->grdTasks->setFocus();
        return;
    }
    m_ui->grdSubtasks->setCurrentIndex(m_document->subtaskModel()->index(subtask, column));
    m_ui->grdSubtasks->setFocus();
}

// The figures for a text still being typed into a cell: its cell's own
// text is the model's once the cell is left.
void FrmJobs::preview(const QModelIndex& index, const QString& text, bool subtask) {
    // The half-typed text goes into a copy, so neither the draft nor the undo history sees it. If
    // the edit is given up, recompute brings back the figures of the real draft.
    JobDraft typed = draft();
    const int task = subtask ? currentTask() : index.row();
    if (task < 0 || task >= int(typed.tasks.size()))
        return;
    TaskDraft& t = typed.tasks[std::size_t(task)];
    if (!subtask) {
        (index.column() == TaskName ? t.name : t.hours) = text;
    } else {
        if (index.row() < 0 || index.row() >= int(t.subtasks.size()))
            return;
        SubtaskDraft& s = t.subtasks[std::size_t(index.row())];
        // The position in this array is the column number, so its order has to follow the columns
        // of the sub-tasks. The scale is picked and not typed, hence its null; columns past the
        // end hold results, and both are left alone.
        QString* cell[] = {&s.name,    nullptr,    &s.intensity, &s.efforts,
                           &s.seconds, &s.posture, &s.degrees};
        if (index.column() >= int(std::size(cell)) || !cell[index.column()])
            return;
        *cell[index.column()] = text;
    }
    const DraftScores scores = scoreDraft(typed);
    // No problems are handed over and showProblems is not called, so the list does not change with
    // every letter; it is brought up to date when the editor closes.
    m_document->setResults(scores, std::nullopt, m_actionLevel);
    showScores(scores);
    m_ui->charts->plot(typed, scores, currentTask(), m_actionLevel);
}

void FrmJobs::recompute() {
    // The scores are worked out once and given to all who show them, so the table, the label and
    // the charts agree.
    const DraftScores scores = scoreDraft(draft());
    // This has to come before showProblems, which reads the problems back from the document.
    // m_saveTried decides whether cells that are still empty count among them.
    m_document->setResults(scores, jobProblems(draft(), m_saveTried), m_actionLevel);
    showScores(scores);
    showProblems();
    m_ui->charts->plot(draft(), scores, currentTask(), m_actionLevel);
    showComparison();
    updateActions();
}

void FrmJobs::showScores(const DraftScores& scores) {
    QLabel* cusi = m_ui->lblCusi;
    if (scores.cusi) {
        // A score equal to the action level counts as not above it: the description below reads
        // "at or below the action level".
        const bool above = model::rsi::exceedsActionLevel(*scores.cusi, m_actionLevel);
        cusi->setText(tr("CUSI %1 (action level %2)")
                          .arg(shownFigure(*scores.cusi, 2), QLocale().toString(m_actionLevel)));
        // Black is set along with the fill, because under a dark theme the usual light text could
        // not be read on it.
        QPalette palette = cusi->palette();
        palette.setColor(QPalette::Window, above ? kAbove : kBelow);
        palette.setColor(QPalette::WindowText, Qt::black);
        cusi->setPalette(palette);
        cusi->setAccessibleName(cusi->text());
        // The same in words as the colour says, for those who do not see it.
        cusi->setAccessibleDescription(above ? tr("above the action level")
                                             : tr("at or below the action level"));
    } else {
        cusi->setText(tr("CUSI –"));
        // An empty palette takes back both colours, so a label without a score looks like any
        // other.
        cusi->setPalette(QPalette());
        cusi->setAccessibleName(tr("CUSI not yet scored"));
        cusi->setAccessibleDescription(QString());
    }
}

// Every problem at once, each going to its cell on Enter; the list keeps
// its height, so nothing above it moves.
void FrmJobs::showProblems() {
    QListWidget* list = m_ui->lstProblems;
    const std::vector<JobProblem>& problems = m_document->problems();
    list->clear();
    for (const JobProblem& problem : problems) {
        auto* item = new QListWidgetItem(problem.text, list);
        item->setToolTip(problem.text);
        // The place travels with the item in the order task, sub-task, column, which is how the
        // handler for itemActivated reads it. Both have to change together.
        item->setData(Qt::UserRole, QVariantList{problem.task, problem.subtask, problem.column});
        item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    }
    m_ui->lblProblems->setText(
        problems.empty()
            ? tr("Prob&lems: none")
            : tr("Prob&lems (%1), to be mended before the job is saved:").arg(problems.size()));
    // The label's mnemonic mark is taken out, as a screen reader should not read it.
    list->setAccessibleDescription(m_ui->lblProblems->text().remove(QLatin1Char('&')));

    // What the current row's scale means, at hand while its intensity is typed.
    const int task = currentTask();
    const int subtask = currentSubtask();
    QString hint;
    if (task >= 0 && subtask >= 0) {
        // The indexes were checked just above, and the reference is used only before anything can
        // change the draft.
        const SubtaskDraft& s = draft().tasks[std::size_t(task)].subtasks[std::size_t(subtask)];
        if (s.scale == IntensityScale::BorgCR10) {
            QStringList anchors;
            for (const BorgAnchor& anchor : borgAnchors())
                anchors << anchor.rating + QLatin1Char(' ') + anchor.words;
            hint = tr("Borg CR-10: %1").arg(anchors.join(QStringLiteral(" · ")));
        } else {
            hint = tr("Fraction of maximum strength, from 0 to 1 (F8 reads the intensity on "
                      "Borg's CR-10 scale).");
        }
    }
    m_ui->lblScaleHint->setText(hint);
    m_ui->lblScaleHint->setToolTip(hint);
}

void FrmJobs::showComparison() {
    QTableWidget* grid = m_ui->grdCompare;
    const int tab = m_ui->tabViews->indexOf(grid);
    // Only a proposal whose original could be read has something to compare. The tab is turned off
    // rather than removed, so the places of the others stay the same.
    if (!m_original) {
        grid->setRowCount(0);
        m_ui->tabViews->setTabEnabled(tab, false);
        return;
    }
    const QList<QStringList> rows = comparisonRows(draftOf(*m_original), draft());
    grid->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row)
        for (int column = 0; column < 4; ++column) {
            // Each row of comparisonRows must hold the four texts of the headings: field, job,
            // proposal, change. The grid owns the items and deletes an old one when setItem
            // replaces it.
            auto* item = new QTableWidgetItem(rows[row][column]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
            // An input the proposal changes stands out.
            if (column == 2 && rows[row][1] != rows[row][2]) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            grid->setItem(row, column, item);
        }
    // The tab comes to the front only when it has just become available. As recompute runs after
    // every edit, bringing it up each time would pull the analyst away from the charts or notes.
    if (!m_ui->tabViews->isTabEnabled(tab)) {
        m_ui->tabViews->setTabEnabled(tab, true);
        m_ui->tabViews->setCurrentIndex(tab);
    }
}

void FrmJobs::updateActions() {
    // Whatever needs a sub-task follows this one test. The menu items for adding and removing rows
    // are not switched here, so their methods check for themselves that a row is chosen.
    const bool subtask = currentSubtask() >= 0;
    m_ui->mnuTimeFromVideo->setEnabled(subtask);
    m_ui->mnuOtherScale->setEnabled(subtask);
    m_ui->cmdRemoveSubtask->setEnabled(subtask);
    m_ui->cmdRemoveTask->setEnabled(currentTask() >= 0);
    m_ui->cmdAddSubtask->setEnabled(currentTask() >= 0);
}

// A cell still open is taken as typed before the job is read.
void FrmJobs::commitEditing() {
    // A shortcut such as Ctrl+S leaves the focus in the cell's editor, whose text is not in the
    // model yet. Sending the delegate's own commitData writes it there by the usual way. Only an
    // editor inside one of the two tables qualifies, not a focus anywhere else.
    QWidget* focus = QApplication::focusWidget();
    for (auto [view, delegate] :
         {std::pair<JobTableView*, JobCellDelegate*>{m_ui->grdTasks, m_taskDelegate},
          std::pair<JobTableView*, JobCellDelegate*>{m_ui->grdSubtasks, m_subtaskDelegate}})
        if (view->isEditing() && focus && view->viewport()->isAncestorOf(focus))
            emit delegate->commitData(focus);
}

void FrmJobs::addTask() {
    commitEditing();
    const int row = m_document->addTask();
    // A negative row says that no task was added, so there is no cell to open.
    if (row < 0)
        return;
    // Its name first: the analyst goes on typing there.
    m_ui->grdTasks->editCell(m_document->taskModel()->index(row, TaskName));
}

void FrmJobs::removeTask() {
    commitEditing();
    const int task = currentTask();
    if (task < 0)
        return;
    const TaskDraft& row = draft().tasks[std::size_t(task)];
    // A task without sub-tasks goes without a question. For the others the answer offered first is
    // No, so a hasty Enter removes nothing.
    if (!row.subtasks.empty() &&
        !m_platform.askYesNo(this,
                             tr("Remove the task \"%1\" with its sub-tasks? Edit > Undo brings "
                                "it back.")
                                 .arg(row.name),
                             platform::Icon::Question, platform::Answer::No))
        return;
    // The reference taken above must not be used after this call, since the row it points to is
    // gone.
    m_document->removeTask(task);
}

void FrmJobs::addSubtask() {
    commitEditing();
    const int task = currentTask();
    // The button is disabled without a task, but the menu item and its shortcut are not, so this
    // case can be reached and is explained.
    if (task < 0) {
        m_platform.inform(this, tr("Choose a task first, or add one."),
                          platform::Icon::Information);
        return;
    }
    const int row = m_document->addSubtask(task);
    m_ui->grdSubtasks->editCell(m_document->subtaskModel()->index(row, SubName));
}

void FrmJobs::removeSubtask() {
    commitEditing();
    // The row is read after commitEditing, so it fits the draft as it is then. There is no
    // question here: one row is lost, and the undo history can bring it back.
    const int task = currentTask();
    const int row = currentSubtask();
    if (task < 0 || row < 0)
        return;
    m_document->removeSubtask(task, row);
}

void FrmJobs::moveRow(int by) {
    commitEditing();
    // Until a table has had the focus, lastTable is null and the command moves the task. The step
    // is -1 for up and 1 for down.
    if (m_ui->lastTable == m_ui->grdSubtasks)
        m_document->moveSubtask(currentTask(), currentSubtask(), by);
    else
        m_document->moveTask(currentTask(), by);
}

// A rating typed under the other scale is read on the scale it fits, its text kept.
void FrmJobs::readOnTheOtherScale() {
    commitEditing();
    const int task = currentTask();
    const int row = currentSubtask();
    if (task < 0 || row < 0)
        return;
    const SubtaskDraft& s = draft().tasks[std::size_t(task)].subtasks[std::size_t(row)];
    // Only the key of the scale changes. A "3" typed while the scale was the fraction stays "3"
    // and is now read as a CR-10 rating. Going through the document makes it an edit like any
    // other.
    m_document->setSubtaskCell(task, row, SubScale,
                               scaleKey(s.scale == IntensityScale::BorgCR10
                                            ? IntensityScale::Fraction
                                            : IntensityScale::BorgCR10));
}

void FrmJobs::setSubtaskTiming(double effortsPerMinute, double secondsPerExertion) {
    commitEditing();
    const int task = currentTask();
    const int row = currentSubtask();
    if (task < 0 || row < 0) {
        m_platform.inform(this, tr("Choose a sub-task first."), platform::Icon::Information);
        return;
    }
    const SubtaskDraft& s = draft().tasks[std::size_t(task)].subtasks[std::size_t(row)];
    const QString efforts = shownNumber(effortsPerMinute);
    const QString seconds = shownNumber(secondsPerExertion);
    // Two blank cells are filled without a question. Cells that already show these same texts
    // raise none either; the comparison is by text, so the same number written in another way is
    // asked about.
    const bool typed = !s.efforts.trimmed().isEmpty() || !s.seconds.trimmed().isEmpty();
    if (typed && (s.efforts != efforts || s.seconds != seconds) &&
        !m_platform.askYesNo(this,
                             tr("Replace the efforts per minute \"%1\" and seconds per exertion "
                                "\"%2\" of the sub-task \"%3\" with %4 and %5 from the video?")
                                 .arg(s.efforts, s.seconds, s.name, efforts, seconds),
                             platform::Icon::Question, platform::Answer::No))
        return;
    m_document->setTiming(task, row, efforts, seconds);
}

std::optional<std::int64_t> FrmJobs::currentStoredSubtask() const {
    const int task = currentTask();
    const int row = currentSubtask();
    if (task < 0 || row < 0)
        return std::nullopt;
    // Ids are given when the job is stored, so a sub-task added since the last Save has none and
    // the result is empty.
    const std::int64_t id = draft().tasks[std::size_t(task)].subtasks[std::size_t(row)].id;
    return id > 0 ? std::optional<std::int64_t>(id) : std::nullopt;
}

// The jobs window's page of the help, in the language of the windows when it ships in it.
void FrmJobs::showHelp() {
    const QString helpFile =
        platform::locateAppFiles(platform::Installation::ofThisProgram()).files.helpFile;
    // translatedFile picks the help for the current language, and the page is then looked for
    // below that file's own folder, so it comes in the same language.
    const QDir folder = QFileInfo(translatedFile(helpFile)).dir();
    m_platform.showHelpContents(this,
                                folder.filePath(QStringLiteral("StrainHelp/revised-index.html")));
}

bool FrmJobs::save() {
    commitEditing();
    // From now on what is still empty is listed too.
    m_saveTried = true;
    recompute();
    // Reported before the draft is read, with the first problem as the reason. This relies on
    // jobProblems listing at least one problem for a job without tasks.
    if (draft().tasks.empty()) {
        m_platform.inform(
            this, tr("The job was not saved.\n\n%1").arg(jobProblems(draft(), true).front().text),
            platform::Icon::Exclamation);
        return false;
    }
    // The stored job is handed along when there is one; null says that the job is new.
    const DraftReading reading = readDraft(draft(), m_shown ? &*m_shown : nullptr);
    if (reading.refusal) {
        m_platform.inform(
            this,
            tr("The job was not saved.\n\n%1").arg(describeRefusal(draft(), *reading.refusal)),
            platform::Icon::Exclamation);
        return false;
    }
    try {
        const std::optional<data::jobs::Job> stored = store(reading.job);
        if (!stored)
            return false;
        const QString hint = m_ui->lblHint->text();
        // The window goes on with the job as the store returned it, ids included. The next Save is
        // checked against this state, and new sub-tasks can be linked to from now on.
        display(draftOf(*stored), stored);
        m_ui->lblHint->setText(hint);
        reloadList(stored->id);
        return true;
    } catch (const data::jobs::JobConflict& conflict) {
        if (confirmReload(conflict) && m_shown) {
            // Without this, openJob would find unsaved changes, ask about them and could come back
            // into save. The analyst has just agreed to lose them.
            forget();
            openJob(m_shown->id);
        }
    } catch (const data::jobs::JobRefused& refused) {
        m_platform.inform(
            this,
            tr("The job was not saved.\n\n%1").arg(describeRefusal(draft(), refused.refusal())),
            platform::Icon::Exclamation);
    } catch (const data::DatabaseError& e) {
        m_platform.inform(this, tr("The job was not saved.\n\n%1").arg(errorText(e)),
                          platform::Icon::Exclamation);
    }
    // Every failure ends here, also when the job was loaded anew. settle passes the false on, so
    // that closing or opening another job is called off.
    return false;
}

// A save that finds the job changed elsewhere asks first, and saves into
// the job as stored only with the analyst's Yes; nothing when not saved.
std::optional<data::jobs::Job> FrmJobs::store(const data::jobs::Job& job) {
    if (!m_shown)
        return m_store->addJob(job);
    std::optional<data::jobs::Job> seen;
    // The first try knows of no other change. After a Yes the next one is told which stored state
    // the analyst has seen; if the job was changed yet again, saveJob can throw once more and the
    // question is put anew with the new differences.
    for (;;) {
        try {
            return m_store->saveJob(*m_shown, job, seen ? &*seen : nullptr);
        } catch (const data::jobs::JobChangedElsewhere& changed) {
            QStringList lines;
            for (const data::jobs::JobDifference& difference : changed.differences())
                lines << translatedText(difference.line());
            const platform::Answer answer = m_platform.askYesNoCancel(
                this,
                tr("Another analyst or program changed the job \"%1\" after it was shown "
                   "here:\n\n%2\n\nSave your changes into the job as it is stored now? Yes "
                   "saves them and keeps these changes too; No shows the job as it is stored "
                   "now, without your changes; Cancel saves nothing and stays here, with your "
                   "changes in the window.")
                    .arg(QString::fromStdString(changed.jobTitle()), lines.join(QLatin1Char('\n'))),
                platform::Icon::Exclamation, platform::Answer::Yes);
            if (answer == platform::Answer::Yes) {
                // Kept beyond this handler, because the exception is gone when the loop goes
                // round.
                seen = changed.stored();
                continue;
            }
            if (answer == platform::Answer::No) {
                // The changes are given up first, so that openJob does not ask whether to save
                // them. The empty result then tells save that nothing was stored.
                forget();
                openJob(m_shown->id);
            }
            return std::nullopt;
        }
    }
}

bool FrmJobs::confirmReload(const data::jobs::JobConflict& conflict) {
    // This only asks; loading the job anew is left to the caller. No is offered first, because a
    // Yes costs the changes typed.
    return m_platform.askYesNo(
        this,
        tr("The job \"%1\" was changed by someone else since it was shown: the %2 holds "
           "something else now. Nothing was saved.\n\nShow the job as it is stored now? Your "
           "changes to it will be lost.")
            .arg(QString::fromStdString(conflict.jobTitle()), translatedText(conflict.fieldText())),
        platform::Icon::Question, platform::Answer::No);
}

bool FrmJobs::deleteJob() {
    if (!m_shown) {
        // Never stored: there is nothing to delete but what was typed.
        if (hasChanges() && !m_platform.askYesNo(this, tr("Discard the new job?"),
                                                 platform::Icon::Question, platform::Answer::No))
            return false;
        // There is no row in the store or the list, so starting afresh is all that is needed.
        newJob();
        return true;
    }
    const QString title = QString::fromStdString(m_shown->title);
    if (!m_platform.askYesNo(
            this, tr("Delete the job \"%1\" with all its tasks and sub-tasks?").arg(title),
            platform::Icon::Question, platform::Answer::No))
        return false;
    try {
        // The job is passed as it was shown and not just its id, so the store can refuse with a
        // JobConflict when it holds something else by now.
        m_store->deleteJob(*m_shown);
    } catch (const data::jobs::JobConflict& conflict) {
        if (confirmReload(conflict))
            openJob(m_shown->id);
        return false;
    } catch (const data::DatabaseError& e) {
        m_platform.inform(this, tr("The job was not deleted.\n\n%1").arg(errorText(e)),
                          platform::Icon::Exclamation);
        return false;
    }
    // The changes belonged to the deleted job, so nothing may ask about them any more.
    forget();
    newJob();
    reloadList(0);
    return true;
}

void FrmJobs::proposeChange() {
    if (!m_shown) {
        m_platform.inform(this, tr("Save the job first: a proposal is linked to a stored job."),
                          platform::Icon::Information);
        return;
    }
    // A Yes saves and replaces m_shown, so the proposal is built from it only afterwards. After a
    // No it starts from the job as stored, without the changes just given up.
    if (!settle())
        return;
    JobDraft proposal = draftOf(*m_shown);
    // With all ids at 0 a Save adds a new job and leaves the rows of the original alone.
    // proposalOf is the link by which display finds the original for the comparison. The title
    // "Packing" becomes "Packing (proposed change)".
    proposal.header.id = 0;
    proposal.header.proposalOf = m_shown->id;
    proposal.header.title =
        tr("%1 (proposed change)").arg(QString::fromStdString(m_shown->title)).toStdString();
    for (TaskDraft& task : proposal.tasks) {
        task.id = 0;
        for (SubtaskDraft& subtask : task.subtasks)
            subtask.id = 0;
    }
    display(proposal, std::nullopt);
    // Raised after display, which has just cleared it, so that leaving the proposal unsaved raises
    // the question.
    m_dirty = true;
    updateActions();
    selectInList(0);
}

bool FrmJobs::settle() {
    // True means that the caller may replace the job or close: there was nothing to save, it was
    // saved, or it was given up. False means that a save was wanted and failed, and everything
    // should stay as it is.
    if (!hasChanges())
        return true;
    const QString title = QString::fromStdString(draft().header.title);
    if (!m_platform.askYesNo(
            this, tr("The job \"%1\" has changes that are not saved. Save them?").arg(title),
            platform::Icon::Question, platform::Answer::Yes)) {
        forget();
        return true;
    }
    return save();
}

void FrmJobs::closeEvent(QCloseEvent* event) {
    // If the save fails, the window stays open with the changes in it; otherwise the accepted
    // close also deletes it.
    event->setAccepted(settle());
}

std::optional<JobDraft> FrmJobs::originalDraft() const {
    return m_original ? std::optional<JobDraft>(draftOf(*m_original)) : std::nullopt;
}

std::optional<LatestProposal> FrmJobs::latestProposal() {
    // A job that is not stored cannot have proposals, and for a proposal the report shows its
    // original instead.
    if (!m_shown || draft().header.proposalOf)
        return std::nullopt;
    try {
        const std::vector<data::jobs::JobSummary> proposals = m_store->readProposalsOf(m_shown->id);
        // The latest that is still there: one may be deleted since the list was read.
        for (auto it = proposals.rbegin(); it != proposals.rend(); ++it)
            if (const std::optional<data::jobs::Job> proposal = m_store->readJob(it->id))
                return LatestProposal{draftOf(*proposal), int(proposals.size())};
    } catch (const data::DatabaseError& e) {
        // The analyst is told, and the report is still made, only without this part.
        m_platform.inform(this,
                          tr("The proposals made from this job could not be read, so the report "
                             "leaves them out.\n\n%1")
                              .arg(errorText(e)),
                          platform::Icon::Exclamation);
    }
    return std::nullopt;
}

QString FrmJobs::proposedPdfPath() const {
    return proposedReportPath(QString::fromStdString(draft().header.department),
                              QString::fromStdString(draft().header.title), QString(),
                              QStringLiteral("pdf"));
}

void FrmJobs::printJob() {
    try {
        m_platform.proposePrintFile(proposedPdfPath());
        // An empty result means that the dialog was cancelled, so no printer is opened.
        const std::optional<int> copies = m_platform.choosePrintCopies(this);
        if (!copies)
            return;
        const std::unique_ptr<platform::Printer> printer = m_platform.openPrinter();
        // The original, the proposal and the stills are read once before the loop, so all copies
        // are alike and a problem in reading the proposals is told only once.
        const std::optional<JobDraft> original = originalDraft();
        const std::optional<LatestProposal> proposal = latestProposal();
        const std::vector<report::ReportStill> stills = stillsOfJob(*m_store, draft());
        for (int copy = 0; copy < *copies; ++copy)
            printJobReport(*printer, draft(), original, m_actionLevel, proposal, stills);
    } catch (const std::runtime_error& failure) {
        // As File > Print of an analysis: a failing printer ends the command
        // silently, the copies already ended stay printed; the log says why.
        qCWarning(lcForms).noquote()
            << "printing the job's report failed:" << failureForLog(failure);
    }
}

bool FrmJobs::saveJobAsPdf() {
    std::optional<QString> file = m_platform.chooseSaveFile(
        this, tr("Save Job as PDF"), proposedPdfPath(), QStringLiteral("PDF files (*.pdf)"));
    if (!file)
        return false;
    // "Job 12" becomes "Job 12.pdf". A name that already has a suffix is taken as it stands.
    if (QFileInfo(*file).suffix().isEmpty())
        *file += QStringLiteral(".pdf");
    // The save dialog has only asked whether to replace the file.
    const std::optional<data::Text> problem =
        data::databaseTargetRefusal(std::filesystem::path(file->toStdU16String()), m_databaseFile);
    // Checked before PdfFile is made, because writing the report over the analyst's database would
    // destroy it.
    if (problem) {
        m_platform.inform(this,
                          tr("The job was not saved as PDF: %1\n\nChoose another name for the "
                             "PDF file.")
                              .arg(translatedText(*problem)),
                          platform::Icon::Exclamation);
        return false;
    }
    // Read before the PDF is begun, as it may show a message of its own.
    const std::optional<LatestProposal> proposal = latestProposal();
    try {
        platform::PdfFile pdf(*file);
        printJobReport(pdf.printer(), draft(), originalDraft(), m_actionLevel, proposal,
                       stillsOfJob(*m_store, draft()));
        // Finishing stands inside the try, so a failure at the very end is reported like one
        // during the writing, and true is returned only after it.
        pdf.finish();
    } catch (const std::runtime_error& error) {
        m_platform.inform(this,
                          tr("The job could not be saved as PDF.\n\n%1").arg(errorText(error)),
                          platform::Icon::Exclamation);
        return false;
    }
    return true;
}

QString FrmJobs::jobName() const {
    return forms::jobs::jobName(draft());
}

KeptJob FrmJobs::kept() const {
    // The draft goes together with the job it was based on and the hint, so that restore can bring
    // back an unsaved job and still notice a change made to the stored one.
    return {draft(), m_shown, m_ui->lblHint->text()};
}

void FrmJobs::restore(const KeptJob& kept) {
    // A Save checks against the job as it was shown then, not as stored now.
    display(kept.draft, kept.shown);
    m_ui->lblHint->setText(kept.hint);
    // display has marked the draft as unchanged, although it may differ from the stored job.
    // Setting this makes sure that leaving it asks.
    m_dirty = true;
    updateActions();
    selectInList(kept.shown ? kept.shown->id : 0);
}

} // namespace vantrel::forms::jobs
