#include "JobCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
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
    // Bar categories are centred on 0, 1, 2 and so on, each one unit wide. Three bars therefore
    // need a line from -0.5 to 2.5 to reach both outer edges.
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

// What a bar's name shows under it in `width` pixels: its number whole, the
// middle of its name left out when the name is longer, escaped, since the
// axis reads it as markup.
QString barLabel(const ChartBar& bar, const QFontMetricsF& metrics, qreal width) {
    const QString number = bar.number + QLatin1Char(' ');
    QString name = bar.name;
    if (width > 0)
        name = metrics.elidedText(bar.name, Qt::ElideMiddle,
                                  std::max<qreal>(0, width - metrics.horizontalAdvance(number)));
    if (name.isEmpty() && !bar.name.isEmpty())
        name = QStringLiteral("…");
    return (number + name).toHtmlEscaped();
}

// The bars' names cut to the room under each bar, again whenever the plot
// area changes: Qt's own cut would keep the start only ("1 Cu…").
void elideLabels(QChart* chart, QBarCategoryAxis* axis, const std::vector<ChartBar>& bars) {
    if (bars.empty())
        return;
    const QFontMetricsF metrics(axis->labelsFont());
    // A little less than the bar's share, for the gap Qt keeps between labels.
    const qreal width = chart->plotArea().width() / qreal(bars.size()) - metrics.averageCharWidth();
    QStringList labels;
    for (const ChartBar& bar : bars)
        labels << barLabel(bar, metrics, chart->plotArea().isEmpty() ? 0 : width);
    if (labels != axis->categories())
        axis->setCategories(labels);
}

void fill(QChart* chart, const QString& title, const std::vector<ChartBar>& bars,
          const QString& barName, std::optional<double> mark, const QString& markName,
          double actionLevel) {
    chart->removeAllSeries();
    // An axis taken off is the caller's: gone with its connections.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(title);
    // The bars' labels and the axis in the session's decimal separator, as the tables.
    chart->setLocale(QLocale());
    chart->setLocalizeNumbers(true);

    auto* set = new QBarSet(barName);
    double highest = actionLevel;
    for (const ChartBar& bar : bars) {
        // A bar that cannot be scored yet stands at 0, its name still below.
        set->append(bar.value.value_or(0));
        highest = std::max(highest, bar.value.value_or(0));
    }
    auto* series = new QBarSeries;
    series->append(set);
    // Each bar says its score, as the tables round it.
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(4);
    set->setLabelColor(QColor(30, 30, 30));
    chart->addSeries(series);
    // The name cut under its bar is said whole, with the score, on hovering.
    QObject::connect(set, &QBarSet::hovered, chart, [bars](bool over, int index) {
        if (!over || index < 0 || index >= int(bars.size())) {
            QToolTip::hideText();
            return;
        }
        const ChartBar& bar = bars[std::size_t(index)];
        const QString name = (bar.number + QLatin1Char(' ') + bar.name).toHtmlEscaped();
        QToolTip::showText(
            QCursor::pos(),
            QStringLiteral("<p style='white-space:pre'>%1</p>")
                .arg(bar.value ? QStringLiteral("%1: %2").arg(name, scoreText(*bar.value)) : name));
    });

    const int count = std::max<int>(1, int(bars.size()));
    auto* level =
        levelLine(QCoreApplication::translate("vantrel::forms::jobs::JobCharts", "Action level %1")
                      .arg(QLocale().toString(actionLevel)),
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
    chart->addAxis(categories, Qt::AlignBottom);
    elideLabels(chart, categories, bars);
    if (bars.empty())
        categories->append(QString());
    series->attachAxis(categories);
    // Cut anew to the room the chart's layout gives each bar; the axis goes
    // with the next plot, and its connection with it.
    QObject::connect(chart, &QChart::plotAreaChanged, categories,
                     [chart, categories, bars] { elideLabels(chart, categories, bars); });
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
    // As many decimals as the step has ("%g" gives no labels once Qt
    // localises the numbers).
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    scores->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
    chart->addAxis(scores, Qt::AlignLeft);
    series->attachAxis(scores);
    level->attachAxis(scores);
    if (marked)
        marked->attachAxis(scores);
}

QChartView* chartView(const char* name, QWidget* parent) {
    // The view takes ownership of the chart, and the parent widget owns the view.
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

std::vector<ChartBar> subtaskBars(const JobDraft& draft, const DraftScores& scores, int task) {
    std::vector<ChartBar> bars;
    if (task < 0 || task >= int(draft.tasks.size()))
        return bars;
    const TaskDraft& shown = draft.tasks[std::size_t(task)];
    for (std::size_t s = 0; s < shown.subtasks.size(); ++s) {
        const auto& score = scores.subtasks[std::size_t(task)][s];
        // The number keeps equal names apart, as categories must be.
        bars.push_back({QString::number(s + 1), shown.subtasks[s].name,
                        score ? std::optional<double>(score->rsi) : std::nullopt});
    }
    return bars;
}

std::vector<ChartBar> taskBars(const JobDraft& draft, const DraftScores& scores) {
    std::vector<ChartBar> bars;
    for (std::size_t t = 0; t < draft.tasks.size(); ++t)
        bars.push_back({QString::number(t + 1), draft.tasks[t].name, scores.cosi[t]});
    return bars;
}

void plotSubtasks(QChart* chart, const JobDraft& draft, const DraftScores& scores, int task,
                  double actionLevel) {
    std::optional<double> cosi;
    QString taskName;
    if (task >= 0 && task < int(draft.tasks.size())) {
        // Titles of a chart are read as markup: names are escaped.
        taskName = draft.tasks[std::size_t(task)].name.toHtmlEscaped();
        cosi = scores.cosi[std::size_t(task)];
    }
    fill(chart, JobCharts::tr("RSI of the sub-tasks of %1").arg(taskName),
         subtaskBars(draft, scores, task), JobCharts::tr("RSI"), cosi,
         cosi ? JobCharts::tr("COSI %1").arg(scoreText(*cosi)) : QString(), actionLevel);
}

void plotTasks(QChart* chart, const JobDraft& draft, const DraftScores& scores,
               double actionLevel) {
    fill(chart, JobCharts::tr("COSI of the tasks"), taskBars(draft, scores), JobCharts::tr("COSI"),
         scores.cusi,
         scores.cusi ? JobCharts::tr("CUSI %1").arg(scoreText(*scores.cusi)) : QString(),
         actionLevel);
}

// currentTask affects only the sub-task chart, but both are redrawn, since one edited sub-task can
// change the COSI and CUSI too.
void JobCharts::plot(const JobDraft& draft, const DraftScores& scores, int currentTask,
                     double actionLevel) {
    plotSubtasks(m_subtasks->chart(), draft, scores, currentTask, actionLevel);
    plotTasks(m_tasks->chart(), draft, scores, actionLevel);
}

} // namespace vantrel::forms::jobs
