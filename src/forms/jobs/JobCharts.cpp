#include "JobCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QLocale>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace vantrel::forms::jobs {

namespace {

// A level across the whole width of the bars, as a line over categories 0..n.
QLineSeries* levelLine(const QString& name, double value, int bars, QColor colour) {
    auto* line = new QLineSeries;
    line->setName(name);
    line->append(-0.5, value);
    line->append(bars - 0.5, value);
    QPen pen(colour);
    pen.setWidth(2);
    line->setPen(pen);
    return line;
}

// The top of the score axis and its step: 1, 2 or 5 times a power of ten,
// with four to eight steps, so that the ticks read 0, 5, 10 and not 9.1.
std::pair<double, double> roundAxis(double highest) {
    const double top = std::max(highest, 1e-9);
    double step = std::pow(10.0, std::floor(std::log10(top / 4)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (top / (step * factor) <= 6) {
            step *= factor;
            break;
        }
    }
    return {std::ceil(top / step) * step, step};
}

void fill(QChart* chart, const QString& title, const QStringList& names,
          const QList<std::optional<double>>& values, const QString& barName,
          std::optional<double> mark, const QString& markName, double actionLevel) {
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    chart->setTitle(title);
    // The bars' labels and the axis in the session's decimal separator, as the tables.
    chart->setLocale(QLocale());
    chart->setLocalizeNumbers(true);

    auto* set = new QBarSet(barName);
    double highest = actionLevel;
    for (const std::optional<double>& value : values) {
        // A bar that cannot be scored yet stands at 0, its name still below.
        set->append(value.value_or(0));
        highest = std::max(highest, value.value_or(0));
    }
    auto* bars = new QBarSeries;
    bars->append(set);
    // Each bar says its score, as the tables round it.
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    bars->setLabelsFormat(QStringLiteral("@value"));
    bars->setLabelsPrecision(4);
    set->setLabelColor(QColor(30, 30, 30));
    chart->addSeries(bars);
    // A name cut under its bar is said whole, with the score, on hovering.
    QObject::connect(set, &QBarSet::hovered, chart, [names, values](bool over, int index) {
        if (!over || index < 0 || index >= names.size()) {
            QToolTip::hideText();
            return;
        }
        const std::optional<double> value = values.value(index);
        // The names are markup already escaped, as the axis reads them.
        QToolTip::showText(QCursor::pos(), QStringLiteral("<p style='white-space:pre'>%1</p>")
                                               .arg(value ? QStringLiteral("%1: %2").arg(
                                                                names[index], scoreText(*value))
                                                          : names[index]));
    });

    const int count = std::max<int>(1, int(names.size()));
    auto* level = levelLine(QChart::tr("Action level %1").arg(QLocale().toString(actionLevel)),
                            actionLevel, count, QColor(200, 30, 30));
    chart->addSeries(level);
    QLineSeries* marked = nullptr;
    if (mark) {
        marked = levelLine(markName, *mark, count, QColor(30, 30, 30));
        marked->setPen(QPen(QColor(30, 30, 30), 2, Qt::DashLine));
        chart->addSeries(marked);
        highest = std::max(highest, *mark);
    }

    auto* categories = new QBarCategoryAxis;
    // The axis cuts a name longer than its bar ("1 Fold ..."); hovering the bar says it whole.
    categories->append(names.isEmpty() ? QStringList{QString()} : names);
    chart->addAxis(categories, Qt::AlignBottom);
    bars->attachAxis(categories);
    // The lines run over the same positions as the bars, on a hidden axis.
    auto* along = new QValueAxis;
    along->setRange(-0.5, count - 0.5);
    along->setVisible(false);
    chart->addAxis(along, Qt::AlignBottom);
    level->attachAxis(along);
    if (marked)
        marked->attachAxis(along);

    auto* scores = new QValueAxis;
    // Room above the highest bar for its label.
    const auto [top, step] = roundAxis(highest * 1.12);
    scores->setRange(0, top);
    scores->setTickType(QValueAxis::TicksDynamic);
    scores->setTickAnchor(0);
    scores->setTickInterval(step);
    scores->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(scores, Qt::AlignLeft);
    bars->attachAxis(scores);
    level->attachAxis(scores);
    if (marked)
        marked->attachAxis(scores);
}

QChartView* chartView(const char* name, QWidget* parent) {
    auto* view = new QChartView(new QChart, parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(260, 200);
    view->chart()->legend()->setAlignment(Qt::AlignBottom);
    return view;
}

} // namespace

JobCharts::JobCharts(QWidget* parent)
    : QWidget(parent), m_subtasks(chartView("chtSubtasks", this)),
      m_tasks(chartView("chtTasks", this)) {
    m_subtasks->setAccessibleName(tr("RSI of each sub-task of the chosen task"));
    m_tasks->setAccessibleName(tr("COSI of each task of the job"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_subtasks);
    layout->addWidget(m_tasks);
}

void plotSubtasks(QChart* chart, const JobDraft& draft, const DraftScores& scores, int task,
                  double actionLevel) {
    QStringList subtaskNames;
    QList<std::optional<double>> rsi;
    std::optional<double> cosi;
    QString taskName;
    if (task >= 0 && task < int(draft.tasks.size())) {
        const TaskDraft& shown = draft.tasks[std::size_t(task)];
        // Titles and axis labels of a chart are read as markup: names are escaped.
        taskName = shown.name.toHtmlEscaped();
        for (std::size_t s = 0; s < shown.subtasks.size(); ++s) {
            // Categories must differ: the number keeps equal names apart.
            subtaskNames << QStringLiteral("%1 %2").arg(QString::number(s + 1),
                                                        shown.subtasks[s].name.toHtmlEscaped());
            const auto& score = scores.subtasks[std::size_t(task)][s];
            rsi << (score ? std::optional<double>(score->rsi) : std::nullopt);
        }
        cosi = scores.cosi[std::size_t(task)];
    }
    fill(chart, JobCharts::tr("RSI of the sub-tasks of %1").arg(taskName), subtaskNames, rsi,
         JobCharts::tr("RSI"), cosi,
         cosi ? JobCharts::tr("COSI %1").arg(scoreText(*cosi)) : QString(), actionLevel);
}

void plotTasks(QChart* chart, const JobDraft& draft, const DraftScores& scores,
               double actionLevel) {
    QStringList taskNames;
    QList<std::optional<double>> cosis;
    for (std::size_t t = 0; t < draft.tasks.size(); ++t) {
        taskNames << QStringLiteral("%1 %2").arg(QString::number(t + 1),
                                                 draft.tasks[t].name.toHtmlEscaped());
        cosis << scores.cosi[t];
    }
    fill(chart, JobCharts::tr("COSI of the tasks"), taskNames, cosis, JobCharts::tr("COSI"),
         scores.cusi,
         scores.cusi ? JobCharts::tr("CUSI %1").arg(scoreText(*scores.cusi)) : QString(),
         actionLevel);
}

void JobCharts::plot(const JobDraft& draft, const DraftScores& scores, int currentTask,
                     double actionLevel) {
    plotSubtasks(m_subtasks->chart(), draft, scores, currentTask, actionLevel);
    plotTasks(m_tasks->chart(), draft, scores, actionLevel);
}

} // namespace vantrel::forms::jobs
