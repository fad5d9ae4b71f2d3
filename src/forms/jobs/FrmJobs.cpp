#include "FrmJobs.h"

#include "JobCellDelegate.h"
#include "JobCharts.h"
#include "JobListModel.h"
#include "JobReport.h"
#include "data/OutputFile.h"
#include "forms/shared/ErrorText.h"
#include "forms/shared/ReportFileName.h"
#include "forms/timing/StudyKeeper.h"
#include "model/rsi/ActionLevel.h"
#include "platform/PdfFile.h"
#include "platform/Platform.h"
#include "platform/Printer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace vantrel::forms::jobs {

namespace {

// The stills kept beside the job's stored sub-tasks, for its printed report;
// none when they cannot be read, which is no reason not to print.
std::vector<report::ReportStill> stillsOfJob(data::jobs::JobStore& store, const JobDraft& job) {
    try {
        const auto keeper = StudyKeeper::beside(store);
        std::vector<report::ReportStill> all;
        for (const TaskDraft& task : job.tasks)
            for (const SubtaskDraft& sub : task.subtasks) {
                if (!keeper || sub.id <= 0)
                    continue;
                std::vector<report::ReportStill> kept = keeper->reportStills(
                    data::timing::Link::Subtask, sub.id,
                    QCoreApplication::translate("FrmJobs", "Sub-task \"%1\"").arg(sub.name));
                all.insert(all.end(), kept.begin(), kept.end());
            }
        return all;
    } catch (const std::exception&) {
        return {};
    }
}

using data::jobs::IntensityScale;
using model::rsi::Field;

const QString kFlexion = QStringLiteral("flexion");
const QString kExtension = QStringLiteral("extension");
const QString kFraction = QStringLiteral("fraction");
const QString kBorg = QStringLiteral("cr10");

QString scaleKey(IntensityScale scale) {
    return scale == IntensityScale::BorgCR10 ? kBorg : kFraction;
}

QString shownScale(IntensityScale scale) {
    return scale == IntensityScale::BorgCR10 ? FrmJobs::tr("Borg CR-10") : FrmJobs::tr("fraction");
}

QString shownPosture(const QString& key) {
    if (key == kFlexion)
        return FrmJobs::tr("flexion");
    if (key == kExtension)
        return FrmJobs::tr("extension");
    return key;
}

QTableWidgetItem* inputItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    return item;
}

QTableWidgetItem* resultItem() {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QLabel* plainLabel(QWidget* parent = nullptr) {
    auto* label = new QLabel(parent);
    // Stored names reach these labels: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QPushButton* button(const char* name, const QString& text) {
    auto* created = new QPushButton(text);
    created->setObjectName(QString::fromLatin1(name));
    created->setAutoDefault(false);
    return created;
}

QLineEdit* lineEdit(const char* name) {
    auto* created = new QLineEdit;
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

QTableWidget* table(const char* name, const QStringList& headers) {
    auto* created = new QTableWidget(0, int(headers.size()));
    created->setObjectName(QString::fromLatin1(name));
    created->setHorizontalHeaderLabels(headers);
    created->setSelectionMode(QAbstractItemView::SingleSelection);
    created->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the table; the arrows move between its cells.
    created->setTabKeyNavigation(false);
    created->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::DoubleClicked);
    created->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    created->verticalHeader()->setVisible(true);
    return created;
}

} // namespace

FrmJobs::FrmJobs(platform::Platform& platform, std::unique_ptr<data::jobs::JobStore> store,
                 double actionLevel, QWidget* parent)
    : QWidget(parent, Qt::Window), m_platform(platform), m_store(std::move(store)),
      m_actionLevel(actionLevel),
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
      m_taskDelegate(new JobCellDelegate(this)), m_subtaskDelegate(new JobCellDelegate(this)) {
    setObjectName(QStringLiteral("frmJobs"));
    setWindowTitle(tr("Revised Strain Index"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    connectControls();
    reloadList(0);
    newJob();
    fitToScreen();
}

// Large enough for the two tables and the charts, but never past the screen
// it opens on (at a high DPI 1200 by 940 is more than the screen), with room
// for the window manager's frame; centred there.
void FrmJobs::fitToScreen() {
    const QWidget* owner = parentWidget();
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        resize(1200, 940);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize room(available.width() * 9 / 10, available.height() * 85 / 100);
    const QSize size =
        QSize(1200, 940).boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room));
    resize(size);
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

FrmJobs::~FrmJobs() {
    // A cell still being edited is committed as its table goes, after the
    // draft is gone: nothing of the tables may reach this window then.
    for (QObject* sender :
         std::initializer_list<QObject*>{grdTasks, grdSubtasks, m_taskDelegate, m_subtaskDelegate})
        QObject::disconnect(sender, nullptr, this, nullptr);
}

void FrmJobs::buildLayout() {

    txtFilter = lineEdit("txtFilter");
    txtFilter->setAccessibleName(tr("Filter the stored jobs"));
    txtFilter->setClearButtonEnabled(true);
    lstJobs = new QTableView;
    lstJobs->setObjectName(QStringLiteral("lstJobs"));
    lstJobs->setAccessibleName(tr("Stored jobs"));
    lstJobs->setModel(m_jobs);
    lstJobs->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstJobs->setSelectionMode(QAbstractItemView::SingleSelection);
    lstJobs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstJobs->setTabKeyNavigation(false);
    lstJobs->verticalHeader()->setVisible(false);
    lstJobs->horizontalHeader()->setStretchLastSection(true);
    cmdNew = button("cmdNew", tr("&New Job"));
    cmdDelete = button("cmdDelete", tr("&Delete Job"));

    auto* filterLabel = new QLabel(tr("F&ilter:"));
    filterLabel->setBuddy(txtFilter);
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(txtFilter);
    leftLayout->addLayout(filterRow);
    leftLayout->addWidget(lstJobs, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(cmdNew);
    listButtons->addWidget(cmdDelete);
    listButtons->addStretch();
    leftLayout->addLayout(listButtons);

    txtDepartment = lineEdit("txtDepartment");
    txtJob = lineEdit("txtJob");
    txtDate = lineEdit("txtDate");
    txtAnalyst = lineEdit("txtAnalyst");
    auto* header = new QFormLayout;
    header->addRow(tr("De&partment:"), txtDepartment);
    header->addRow(tr("&Job:"), txtJob);
    header->addRow(tr("Dat&e:"), txtDate);
    header->addRow(tr("Anal&yst:"), txtAnalyst);
    txtDepartment->setAccessibleName(tr("Department"));
    txtJob->setAccessibleName(tr("Job"));
    txtDate->setAccessibleName(tr("Date"));
    txtAnalyst->setAccessibleName(tr("Analyst"));
    lblHint = plainLabel();
    lblHint->setObjectName(QStringLiteral("lblHint"));

    grdTasks = table("grdTasks", {tr("Task"), tr("Hours per\nday (h)"), tr("COSI")});
    grdTasks->setAccessibleName(tr("Tasks of the job"));
    grdTasks->setItemDelegate(m_taskDelegate);
    // Room for a few tasks whatever the font.
    grdTasks->setMinimumHeight(grdTasks->horizontalHeader()->sizeHint().height() * 2 +
                               grdTasks->verticalHeader()->defaultSectionSize() * 3);
    cmdAddTask = button("cmdAddTask", tr("Add &Task"));
    cmdRemoveTask = button("cmdRemoveTask", tr("&Remove Task"));
    grdSubtasks = table("grdSubtasks",
                        {tr("Sub-task"), tr("Intensity"), tr("Scale"), tr("Efforts per\nminute"),
                         tr("Seconds per\nexertion (s)"), tr("Posture"), tr("Angle (°)"), tr("IM"),
                         tr("EM"), tr("DM"), tr("PM"), tr("HM"), tr("RSI")});
    grdSubtasks->setAccessibleName(tr("Sub-tasks of the chosen task"));
    grdSubtasks->setItemDelegate(m_subtaskDelegate);
    grdSubtasks->setMinimumHeight(grdTasks->minimumHeight());
    m_subtaskDelegate->setChoices(SubScale,
                                  {{kFraction, tr("fraction")}, {kBorg, tr("Borg CR-10")}});
    m_subtaskDelegate->setChoices(SubPosture,
                                  {{kExtension, tr("extension")}, {kFlexion, tr("flexion")}});
    cmdAddSubtask = button("cmdAddSubtask", tr("Add Su&b-task"));
    cmdRemoveSubtask = button("cmdRemoveSubtask", tr("Remo&ve Sub-task"));

    auto* tasksLabel = new QLabel(tr("Tas&ks:"));
    tasksLabel->setBuddy(grdTasks);
    auto* subtasksLabel = new QLabel(tr("S&ub-tasks of the chosen task:"));
    subtasksLabel->setBuddy(grdSubtasks);
    lblCusi = plainLabel();
    lblCusi->setObjectName(QStringLiteral("lblCusi"));
    lblCusi->setAutoFillBackground(true);
    lblCusi->setMargin(4);
    lblCusi->setFocusPolicy(Qt::TabFocus);
    lblProblem = plainLabel();
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setStyleSheet(QStringLiteral("color: #a00000"));
    grdCompare = table("grdCompare", {tr("Field"), tr("Job"), tr("Proposal"), tr("Change")});
    grdCompare->setAccessibleName(tr("The job beside its proposal"));
    grdCompare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCompare->hide();

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addLayout(header);
    rightLayout->addWidget(lblHint);
    rightLayout->addWidget(tasksLabel);
    rightLayout->addWidget(grdTasks);
    auto* taskButtons = new QHBoxLayout;
    taskButtons->addWidget(cmdAddTask);
    taskButtons->addWidget(cmdRemoveTask);
    taskButtons->addStretch();
    rightLayout->addLayout(taskButtons);
    rightLayout->addWidget(subtasksLabel);
    rightLayout->addWidget(grdSubtasks, 3);
    auto* subtaskButtons = new QHBoxLayout;
    subtaskButtons->addWidget(cmdAddSubtask);
    subtaskButtons->addWidget(cmdRemoveSubtask);
    subtaskButtons->addStretch();
    subtaskButtons->addWidget(lblCusi);
    rightLayout->addLayout(subtaskButtons);
    rightLayout->addWidget(lblProblem);
    rightLayout->addWidget(grdCompare, 2);

    charts = new JobCharts;
    auto* editing = new QSplitter(Qt::Vertical);
    editing->addWidget(right);
    editing->addWidget(charts);
    editing->setStretchFactor(0, 3);
    editing->setStretchFactor(1, 2);

    auto* sides = new QSplitter(Qt::Horizontal);
    sides->addWidget(left);
    sides->addWidget(editing);
    sides->setStretchFactor(0, 1);
    sides->setStretchFactor(1, 3);

    cmdSave = button("cmdSave", tr("&Save Job"));
    cmdPropose = button("cmdPropose", tr("Propose a &Change"));
    cmdClose = button("cmdClose", tr("Cl&ose"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdSave);
    bottom->addWidget(cmdPropose);
    bottom->addWidget(cmdClose);

    // On a small or high-DPI screen the tables and charts need more room than
    // there is: they scroll, and the window still fits the screen.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrJobs"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(sides);

    menuBar = new QMenuBar;
    menuBar->setObjectName(QStringLiteral("mnuJobs"));
    QMenu* file = menuBar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuPrint = file->addAction(tr("&Print..."));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrint->setShortcut(QKeySequence::Print);
    mnuSavePdf = file->addAction(tr("Save as P&DF..."));
    mnuSavePdf->setObjectName(QStringLiteral("mnuSavePdf"));
    file->addSeparator();
    QAction* closing = file->addAction(tr("&Close"));
    connect(closing, &QAction::triggered, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(scroll, 1);
    layout->addLayout(bottom);

    QWidget* order[] = {txtFilter,     lstJobs,     cmdNew,        cmdDelete,        txtDepartment,
                        txtJob,        txtDate,     txtAnalyst,    grdTasks,         cmdAddTask,
                        cmdRemoveTask, grdSubtasks, cmdAddSubtask, cmdRemoveSubtask, lblCusi,
                        grdCompare,    cmdSave,     cmdPropose,    cmdClose};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void FrmJobs::connectControls() {
    connect(txtFilter, &QLineEdit::textChanged, this, [this](const QString& filter) {
        m_filling = true;
        m_jobs->setFilter(filter);
        m_filling = false;
        selectInList(m_shown ? m_shown->id : 0);
    });
    connect(lstJobs->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (m_filling || !current.isValid())
                    return;
                const auto id = current.siblingAtColumn(0).data(Qt::UserRole).toLongLong();
                if (m_shown && m_shown->id == id)
                    return;
                if (!openJob(id))
                    selectInList(m_shown ? m_shown->id : 0);
            });
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        if (settle())
            newJob();
    });
    connect(cmdDelete, &QPushButton::clicked, this, &FrmJobs::deleteJob);
    connect(cmdSave, &QPushButton::clicked, this, &FrmJobs::save);
    // Beside Alt+S, which the button's own shortcut would replace.
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, &FrmJobs::save);
    connect(cmdPropose, &QPushButton::clicked, this, &FrmJobs::proposeChange);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(mnuPrint, &QAction::triggered, this, &FrmJobs::printJob);
    connect(mnuSavePdf, &QAction::triggered, this, &FrmJobs::saveJobAsPdf);
    connect(cmdAddTask, &QPushButton::clicked, this, &FrmJobs::addTask);
    connect(cmdRemoveTask, &QPushButton::clicked, this, &FrmJobs::removeTask);
    connect(cmdAddSubtask, &QPushButton::clicked, this, &FrmJobs::addSubtask);
    connect(cmdRemoveSubtask, &QPushButton::clicked, this, &FrmJobs::removeSubtask);

    auto header = [this](QLineEdit* field, std::string data::jobs::Job::*member) {
        connect(field, &QLineEdit::textEdited, this, [this, member](const QString& text) {
            m_draft.header.*member = text.toStdString();
            edited();
        });
    };
    header(txtDepartment, &data::jobs::Job::department);
    header(txtJob, &data::jobs::Job::title);
    header(txtDate, &data::jobs::Job::date);
    header(txtAnalyst, &data::jobs::Job::analyst);

    connect(grdTasks, &QTableWidget::itemChanged, this, &FrmJobs::taskEdited);
    connect(grdSubtasks, &QTableWidget::itemChanged, this, &FrmJobs::subtaskEdited);
    connect(grdTasks, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row != previous && !m_filling) {
            showSubtasks();
            // Another task's sub-tasks are read from their first cell.
            if (grdSubtasks->rowCount() > 0)
                grdSubtasks->setCurrentCell(0, SubName);
            recompute();
        }
    });
    connect(m_taskDelegate, &JobCellDelegate::typing, this,
            [this](const QModelIndex& index, const QString& text) {
                const int task = index.row();
                if (task < 0 || task >= int(m_draft.tasks.size()))
                    return;
                TaskDraft& draft = m_draft.tasks[std::size_t(task)];
                (index.column() == TaskName ? draft.name : draft.hours) = text;
                edited();
            });
    connect(m_subtaskDelegate, &JobCellDelegate::typing, this,
            [this](const QModelIndex& index, const QString& text) {
                typed(index.row(), index.column(), text, false);
            });
}

void FrmJobs::reloadList(std::int64_t select) {
    m_filling = true;
    m_jobs->reload();
    m_filling = false;
    fitListColumns();
    selectInList(select);
}

// Each column as wide as its heading and the texts of the first page (a
// long name up to a limit; past it the tool tip has it whole), and the list as wide as its columns,
// so that none is cut whatever the font and the DPI.
void FrmJobs::fitListColumns() {
    QHeaderView* header = lstJobs->horizontalHeader();
    const int widest = lstJobs->fontMetrics().averageCharWidth() * 40;
    int total = 0;
    for (int column = 0; column < m_jobs->columnCount(); ++column) {
        const int width = std::min(
            widest, std::max(header->sectionSizeHint(column),
                             static_cast<QAbstractItemView*>(lstJobs)->sizeHintForColumn(column)));
        header->resizeSection(column, width);
        total += width;
    }
    total += 2 * lstJobs->frameWidth() +
             lstJobs->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstJobs);
    lstJobs->setMinimumWidth(total);
}

void FrmJobs::selectInList(std::int64_t id) {
    m_filling = true;
    lstJobs->selectionModel()->clearSelection();
    // Only among the pages read: a job further down is not read for this.
    if (const int row = id != 0 ? m_jobs->rowOf(id) : -1; row >= 0) {
        lstJobs->selectionModel()->setCurrentIndex(
            m_jobs->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_filling = false;
}

void FrmJobs::newJob() {
    JobDraft draft;
    TaskDraft task;
    task.name = tr("Task 1");
    task.subtasks.push_back(
        SubtaskDraft{0, tr("Sub-task 1"), {}, IntensityScale::Fraction, {}, {}, kExtension, {}});
    draft.tasks.push_back(task);
    lblHint->clear();
    display(draft, std::nullopt);
    selectInList(0);
}

void FrmJobs::startFrom(const JobDraft& draft, const QString& hint) {
    display(draft, std::nullopt);
    lblHint->setText(hint);
    // Started from an analysis: nothing stored yet, so leaving it asks.
    m_dirty = true;
    selectInList(0);
}

bool FrmJobs::openJob(std::int64_t id) {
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
        reloadList(m_shown ? m_shown->id : 0);
        return false;
    }
    lblHint->clear();
    display(draftOf(*job), job);
    selectInList(id);
    return true;
}

void FrmJobs::display(const JobDraft& draft, const std::optional<data::jobs::Job>& stored) {
    m_draft = draft;
    m_shown = stored;
    m_original.reset();
    if (m_draft.header.proposalOf) {
        try {
            m_original = m_store->readJob(*m_draft.header.proposalOf);
        } catch (const data::DatabaseError&) {
            // The comparison is left out; the proposal itself is still shown.
        }
    }
    m_dirty = false;
    showHeader();
    showTasks();
    showSubtasks();
    recompute();
}

void FrmJobs::showHeader() {
    txtDepartment->setText(QString::fromStdString(m_draft.header.department));
    txtJob->setText(QString::fromStdString(m_draft.header.title));
    txtDate->setText(QString::fromStdString(m_draft.header.date));
    txtAnalyst->setText(QString::fromStdString(m_draft.header.analyst));
    for (QLineEdit* field : {txtDepartment, txtJob, txtDate, txtAnalyst})
        field->setCursorPosition(0);
}

void FrmJobs::showTasks() {
    const int keep = std::max(0, grdTasks->currentRow());
    m_filling = true;
    grdTasks->setRowCount(int(m_draft.tasks.size()));
    for (int row = 0; row < int(m_draft.tasks.size()); ++row) {
        const TaskDraft& task = m_draft.tasks[std::size_t(row)];
        grdTasks->setItem(row, TaskName, inputItem(task.name));
        grdTasks->setItem(row, TaskHours, inputItem(task.hours));
        grdTasks->setItem(row, TaskCOSI, resultItem());
    }
    if (!m_draft.tasks.empty())
        grdTasks->setCurrentCell(std::min(keep, int(m_draft.tasks.size()) - 1), TaskName);
    m_filling = false;
}

int FrmJobs::currentTask() const {
    const int row = grdTasks->currentRow();
    return row >= 0 && row < int(m_draft.tasks.size()) ? row : -1;
}

void FrmJobs::showSubtasks() {
    m_filling = true;
    const int task = currentTask();
    const int rows = task < 0 ? 0 : int(m_draft.tasks[std::size_t(task)].subtasks.size());
    grdSubtasks->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const SubtaskDraft& s = m_draft.tasks[std::size_t(task)].subtasks[std::size_t(row)];
        grdSubtasks->setItem(row, SubName, inputItem(s.name));
        grdSubtasks->setItem(row, SubIntensity, inputItem(s.intensity));
        auto* scale = inputItem(shownScale(s.scale));
        scale->setData(Qt::UserRole, scaleKey(s.scale));
        grdSubtasks->setItem(row, SubScale, scale);
        grdSubtasks->setItem(row, SubEfforts, inputItem(s.efforts));
        grdSubtasks->setItem(row, SubSeconds, inputItem(s.seconds));
        auto* posture = inputItem(shownPosture(s.posture));
        posture->setData(Qt::UserRole, s.posture);
        grdSubtasks->setItem(row, SubPosture, posture);
        grdSubtasks->setItem(row, SubDegrees, inputItem(s.degrees));
        for (int column = SubIM; column <= SubRSI; ++column)
            grdSubtasks->setItem(row, column, resultItem());
    }
    m_filling = false;
}

void FrmJobs::colour(QTableWidgetItem* item, std::optional<double> score) const {
    if (!score) {
        item->setBackground(QBrush());
        item->setData(Qt::AccessibleDescriptionRole, QVariant());
        return;
    }
    const bool above = model::rsi::exceedsActionLevel(*score, m_actionLevel);
    item->setBackground(above ? QColor(255, 190, 190) : QColor(200, 235, 200));
    item->setForeground(QColor(Qt::black));
    // The colour told in words too, for a screen reader and a tool tip.
    const QString said = above ? tr("above the action level %1").arg(m_actionLevel)
                               : tr("at or below the action level %1").arg(m_actionLevel);
    item->setData(Qt::AccessibleDescriptionRole, said);
    item->setToolTip(said);
}

void FrmJobs::recompute() {
    const DraftScores scores = scoreDraft(m_draft);
    const bool wasFilling = m_filling;
    m_filling = true;
    for (int row = 0; row < grdTasks->rowCount() && row < int(scores.cosi.size()); ++row) {
        QTableWidgetItem* item = grdTasks->item(row, TaskCOSI);
        const auto cosi = scores.cosi[std::size_t(row)];
        item->setText(cosi ? scoreText(*cosi) : QString());
        colour(item, cosi);
    }
    const int task = currentTask();
    const int shownRows = task < 0 ? 0
                                   : std::min(grdSubtasks->rowCount(),
                                              int(scores.subtasks[std::size_t(task)].size()));
    for (int row = 0; row < shownRows; ++row) {
        const auto& score = scores.subtasks[std::size_t(task)][std::size_t(row)];
        const double values[] = {score ? score->im : 0, score ? score->em : 0,
                                 score ? score->dm : 0, score ? score->pm : 0,
                                 score ? score->hm : 0};
        for (int column = SubIM; column <= SubHM; ++column)
            grdSubtasks->item(row, column)
                ->setText(score ? QString::number(values[column - SubIM], 'f', 3) : QString());
        QTableWidgetItem* rsi = grdSubtasks->item(row, SubRSI);
        rsi->setText(score ? scoreText(score->rsi) : QString());
        colour(rsi, score ? std::optional<double>(score->rsi) : std::nullopt);
    }
    m_filling = wasFilling;

    if (scores.cusi) {
        const bool above = model::rsi::exceedsActionLevel(*scores.cusi, m_actionLevel);
        lblCusi->setText(
            tr("CUSI %1 (action level %2)").arg(scoreText(*scores.cusi)).arg(m_actionLevel));
        QPalette palette = lblCusi->palette();
        palette.setColor(QPalette::Window, above ? QColor(255, 190, 190) : QColor(200, 235, 200));
        palette.setColor(QPalette::WindowText, Qt::black);
        lblCusi->setPalette(palette);
        lblCusi->setAccessibleName(lblCusi->text());
        lblCusi->setAccessibleDescription(above ? tr("above the action level")
                                                : tr("at or below the action level"));
    } else {
        lblCusi->setText(tr("CUSI –"));
        lblCusi->setPalette(QPalette());
        lblCusi->setAccessibleName(tr("CUSI not yet scored"));
    }
    const DraftReading reading = readDraft(m_draft, m_shown ? &*m_shown : nullptr);
    lblProblem->setText(reading.refusal ? describeRefusal(m_draft, *reading.refusal) : QString());
    charts->plot(m_draft, scores, task, m_actionLevel);
    showComparison();
}

void FrmJobs::showComparison() {
    if (!m_original) {
        grdCompare->hide();
        return;
    }
    const QList<QStringList> rows = comparisonRows(draftOf(*m_original), m_draft);
    grdCompare->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row)
        for (int column = 0; column < 4; ++column) {
            auto* item = resultItem();
            item->setText(rows[row][column]);
            if (column == 0)
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // An input the proposal changes stands out.
            if (column == 2 && rows[row][1] != rows[row][2])
                item->setFont([] {
                    QFont bold;
                    bold.setBold(true);
                    return bold;
                }());
            grdCompare->setItem(row, column, item);
        }
    grdCompare->show();
}

void FrmJobs::edited() {
    m_dirty = true;
    recompute();
}

void FrmJobs::taskEdited(QTableWidgetItem* item) {
    if (m_filling)
        return;
    const int row = item->row();
    if (row < 0 || row >= int(m_draft.tasks.size()))
        return;
    TaskDraft& task = m_draft.tasks[std::size_t(row)];
    if (item->column() == TaskName)
        task.name = item->text();
    else if (item->column() == TaskHours) {
        task.hours = item->text();
        checkTyped(row, -1, TaskHours);
    }
    edited();
}

void FrmJobs::subtaskEdited(QTableWidgetItem* item) {
    if (m_filling)
        return;
    const int column = item->column();
    const QString text = column == SubScale || column == SubPosture
                             ? item->data(Qt::UserRole).toString()
                             : item->text();
    typed(item->row(), column, text, true);
}

void FrmJobs::typed(int row, int column, const QString& text, bool committed) {
    const int task = currentTask();
    if (task < 0 || row < 0 || row >= int(m_draft.tasks[std::size_t(task)].subtasks.size()))
        return;
    SubtaskDraft& s = m_draft.tasks[std::size_t(task)].subtasks[std::size_t(row)];
    switch (column) {
    case SubName:
        s.name = text;
        break;
    case SubIntensity:
        s.intensity = text;
        break;
    case SubScale:
        s.scale = text == kBorg ? IntensityScale::BorgCR10 : IntensityScale::Fraction;
        break;
    case SubEfforts:
        s.efforts = text;
        break;
    case SubSeconds:
        s.seconds = text;
        break;
    case SubPosture:
        s.posture = text;
        break;
    case SubDegrees:
        s.degrees = text;
        break;
    default:
        return;
    }
    if (committed)
        checkTyped(task, row, column);
    edited();
}

// A number typed into one cell that no person can have is told at once,
// when the cell is left; the text stays for the analyst to mend.
void FrmJobs::checkTyped(int task, int subtask, int column) {
    const TaskDraft& t = m_draft.tasks[std::size_t(task)];
    Field field = Field::HoursPerDay;
    QString text = t.hours;
    if (subtask >= 0) {
        const SubtaskDraft& s = t.subtasks[std::size_t(subtask)];
        switch (column) {
        case SubIntensity:
            field = s.scale == IntensityScale::BorgCR10 ? Field::BorgCR10 : Field::Intensity;
            text = s.intensity;
            break;
        case SubEfforts:
            field = Field::EffortsPerMinute;
            text = s.efforts;
            break;
        case SubSeconds:
            field = Field::SecondsPerExertion;
            text = s.seconds;
            break;
        case SubDegrees:
            field = Field::PostureDegrees;
            text = s.degrees;
            break;
        default:
            return;
        }
    }
    // Not yet typed is not a mistake; Save names what is still missing.
    if (text.trimmed().isEmpty())
        return;
    const auto reading = model::rsi::readNumber(field, text.toStdString());
    if (reading.ok())
        return;
    model::rsi::Refusal refusal = *reading.refusal;
    refusal.task = std::size_t(task);
    refusal.subtask = subtask < 0 ? model::rsi::kNoIndex : std::size_t(subtask);
    const QString message = describeRefusal(m_draft, refusal);
    // Told once the table has finished taking the text, not from inside it.
    QMetaObject::invokeMethod(
        this, [this, message] { m_platform.inform(this, message, platform::Icon::Exclamation); },
        Qt::QueuedConnection);
}

bool FrmJobs::save() {
    const DraftReading reading = readDraft(m_draft, m_shown ? &*m_shown : nullptr);
    if (reading.refusal) {
        m_platform.inform(
            this,
            tr("The job was not saved.\n\n%1").arg(describeRefusal(m_draft, *reading.refusal)),
            platform::Icon::Exclamation);
        return false;
    }
    try {
        const std::optional<data::jobs::Job> stored = store(reading.job);
        if (!stored)
            return false;
        const QString hint = lblHint->text();
        display(draftOf(*stored), stored);
        lblHint->setText(hint);
        reloadList(stored->id);
        return true;
    } catch (const data::jobs::JobConflict& conflict) {
        if (confirmReload(conflict) && m_shown) {
            m_dirty = false;
            openJob(m_shown->id);
        }
    } catch (const data::jobs::JobRefused& refused) {
        m_platform.inform(
            this,
            tr("The job was not saved.\n\n%1").arg(describeRefusal(m_draft, refused.refusal())),
            platform::Icon::Exclamation);
    } catch (const data::DatabaseError& e) {
        m_platform.inform(this, tr("The job was not saved.\n\n%1").arg(errorText(e)),
                          platform::Icon::Exclamation);
    }
    return false;
}

// A save that finds the job changed elsewhere asks first, and saves into
// the job as stored only with the analyst's Yes; nothing when not saved.
std::optional<data::jobs::Job> FrmJobs::store(const data::jobs::Job& job) {
    if (!m_shown)
        return m_store->addJob(job);
    std::optional<data::jobs::Job> seen;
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
                seen = changed.stored();
                continue;
            }
            if (answer == platform::Answer::No) {
                m_dirty = false;
                openJob(m_shown->id);
            }
            return std::nullopt;
        }
    }
}

bool FrmJobs::confirmReload(const data::jobs::JobConflict& conflict) {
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
        if (m_dirty && !m_platform.askYesNo(this, tr("Discard the new job?"),
                                            platform::Icon::Question, platform::Answer::No))
            return false;
        newJob();
        return true;
    }
    const QString title = QString::fromStdString(m_shown->title);
    if (!m_platform.askYesNo(
            this, tr("Delete the job \"%1\" with all its tasks and sub-tasks?").arg(title),
            platform::Icon::Question, platform::Answer::No))
        return false;
    try {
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
    m_dirty = false;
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
    if (!settle())
        return;
    JobDraft proposal = draftOf(*m_shown);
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
    m_dirty = true;
    selectInList(0);
}

bool FrmJobs::settle() {
    if (!m_dirty)
        return true;
    const QString title = QString::fromStdString(m_draft.header.title);
    if (!m_platform.askYesNo(
            this, tr("The job \"%1\" has changes that are not saved. Save them?").arg(title),
            platform::Icon::Question, platform::Answer::Yes)) {
        m_dirty = false;
        return true;
    }
    return save();
}

void FrmJobs::addTask() {
    TaskDraft task;
    task.name = tr("Task %1").arg(m_draft.tasks.size() + 1);
    task.subtasks.push_back(
        SubtaskDraft{0, tr("Sub-task 1"), {}, IntensityScale::Fraction, {}, {}, kExtension, {}});
    m_draft.tasks.push_back(task);
    showTasks();
    grdTasks->setCurrentCell(int(m_draft.tasks.size()) - 1, TaskName);
    showSubtasks();
    grdTasks->setFocus();
    edited();
}

void FrmJobs::removeTask() {
    const int task = currentTask();
    if (task < 0)
        return;
    m_draft.tasks.erase(m_draft.tasks.begin() + task);
    showTasks();
    showSubtasks();
    edited();
}

void FrmJobs::addSubtask() {
    const int task = currentTask();
    if (task < 0) {
        m_platform.inform(this, tr("Choose a task first, or add one."),
                          platform::Icon::Information);
        return;
    }
    auto& subtasks = m_draft.tasks[std::size_t(task)].subtasks;
    subtasks.push_back(SubtaskDraft{0,
                                    tr("Sub-task %1").arg(subtasks.size() + 1),
                                    {},
                                    IntensityScale::Fraction,
                                    {},
                                    {},
                                    kExtension,
                                    {}});
    showSubtasks();
    grdSubtasks->setCurrentCell(int(subtasks.size()) - 1, SubIntensity);
    grdSubtasks->setFocus();
    edited();
}

void FrmJobs::removeSubtask() {
    const int task = currentTask();
    const int row = grdSubtasks->currentRow();
    if (task < 0 || row < 0)
        return;
    auto& subtasks = m_draft.tasks[std::size_t(task)].subtasks;
    if (row >= int(subtasks.size()))
        return;
    subtasks.erase(subtasks.begin() + row);
    showSubtasks();
    edited();
}

void FrmJobs::closeEvent(QCloseEvent* event) {
    event->setAccepted(settle());
}

std::optional<JobDraft> FrmJobs::originalDraft() const {
    return m_original ? std::optional<JobDraft>(draftOf(*m_original)) : std::nullopt;
}

std::optional<LatestProposal> FrmJobs::latestProposal() {
    if (!m_shown || m_draft.header.proposalOf)
        return std::nullopt;
    try {
        const std::vector<data::jobs::JobSummary> proposals = m_store->readProposalsOf(m_shown->id);
        // The latest that is still there: one may be deleted since the list was read.
        for (auto it = proposals.rbegin(); it != proposals.rend(); ++it)
            if (const std::optional<data::jobs::Job> proposal = m_store->readJob(it->id))
                return LatestProposal{draftOf(*proposal), int(proposals.size())};
    } catch (const data::DatabaseError& e) {
        m_platform.inform(this,
                          tr("The proposals made from this job could not be read, so the report "
                             "leaves them out.\n\n%1")
                              .arg(errorText(e)),
                          platform::Icon::Exclamation);
    }
    return std::nullopt;
}

QString FrmJobs::proposedPdfPath() const {
    return proposedReportPath(QString::fromStdString(m_draft.header.department),
                              QString::fromStdString(m_draft.header.title), QString(),
                              QStringLiteral("pdf"));
}

void FrmJobs::printJob() {
    try {
        m_platform.proposePrintFile(proposedPdfPath());
        const std::optional<int> copies = m_platform.choosePrintCopies(this);
        if (!copies)
            return;
        const std::unique_ptr<platform::Printer> printer = m_platform.openPrinter();
        const std::optional<JobDraft> original = originalDraft();
        const std::optional<LatestProposal> proposal = latestProposal();
        const std::vector<report::ReportStill> stills = stillsOfJob(*m_store, m_draft);
        for (int copy = 0; copy < *copies; ++copy)
            printJobReport(*printer, m_draft, original, m_actionLevel, proposal, stills);
    } catch (const std::runtime_error&) {
        // As File > Print of an analysis: a failing printer ends the command
        // silently, the copies already ended stay printed.
    }
}

bool FrmJobs::saveJobAsPdf() {
    std::optional<QString> file = m_platform.chooseSaveFile(
        this, tr("Save Job as PDF"), proposedPdfPath(), QStringLiteral("PDF files (*.pdf)"));
    if (!file)
        return false;
    if (QFileInfo(*file).suffix().isEmpty())
        *file += QStringLiteral(".pdf");
    // The save dialog has only asked whether to replace the file.
    const std::optional<data::Text> problem =
        data::databaseTargetRefusal(std::filesystem::path(file->toStdU16String()), m_databaseFile);
    if (problem) {
        m_platform.inform(this,
                          tr("The job was not saved as PDF: %1\n\nChoose another name for the "
                             "PDF file.")
                              .arg(translatedText(*problem)),
                          platform::Icon::Exclamation);
        return false;
    }
    const std::optional<LatestProposal> proposal = latestProposal();
    try {
        platform::PdfFile pdf(*file);
        printJobReport(pdf.printer(), m_draft, originalDraft(), m_actionLevel, proposal,
                       stillsOfJob(*m_store, m_draft));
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
    return forms::jobs::jobName(m_draft);
}

KeptJob FrmJobs::kept() const {
    return {m_draft, m_shown, lblHint->text()};
}

void FrmJobs::restore(const KeptJob& kept) {
    // A Save checks against the job as it was shown then, not as stored now.
    display(kept.draft, kept.shown);
    lblHint->setText(kept.hint);
    m_dirty = true;
    selectInList(kept.shown ? kept.shown->id : 0);
}

} // namespace vantrel::forms::jobs
