/*
 * Prints the strain index report of one job, or of a proposed change to it, as vector drawings on
 * paper. printJobReport scores the draft once and passes one Sheets object through header, tasks,
 * comparison, charts and stills, in that order, then ends the document. Sheets holds the state
 * they share, the height already used on the current sheet, so the order of the calls is the order
 * on paper. Layout is reckoned in inches, while each drawing callback gets its area in the
 * painter's units and divides it by shares. Scores are indexed by task and sub-task in step with
 * the draft they came from, and comparison also relies on the exact row order of comparisonRows.
 */
#include "JobReport.h"

#include "JobCharts.h"
#include "model/rsi/ActionLevel.h"
#include "platform/Printer.h"
#include "platform/QtPrinter.h"

#include <QChart>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QLegend>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace vantrel::forms::jobs {

namespace {

// A missing score prints as a dash, so it can't be mistaken for a score of zero.
QString shown(std::optional<double> score) {
    return score ? scoreText(*score) : QStringLiteral("–");
}

// The font sizes below are in points; this turns them into the inches that the layout uses.
constexpr double kPointsPerInch = 72;
constexpr double kTableFont = 8;
constexpr double kTextFont = 10;
constexpr double kTitleFont = 14;
// A line is this many times the height of its font.
constexpr double kLineSpacing = 1.45;
constexpr double kChartHeight = 3.2;
// The pixels of a chart's own layout per inch: as on a screen, so that its
// fonts keep their proportions when it is scaled onto the paper.
constexpr double kChartPixelsPerInch = 96;

double lineHeight(double points) {
    return points * kLineSpacing / kPointsPerInch;
}

QFont fontOf(double points, bool bold) {
    QFont font = platform::QtPrinter::defaultFont();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// One line of text in a block. A default Line{} is an empty line of 10 points, which header uses
// as a spacer.
struct Line {
    QString text;
    double points = kTextFont;
    bool bold = false;
};

struct Column {
    QString heading;
    // The shares of a table's columns should add up to 1: the cells are set side by side from the
    // left edge, so a larger sum would run past the row and a smaller one leave a strip empty.
    double share; // of the width
    Qt::Alignment align;
};

// The sheets of the document: a block goes on the sheet in use when it
// fits, else on the next.
class Sheets {
public:
    // The printer must outlive this object, which keeps a reference to it. The page coordinates
    // are set to the printable size in inches, so the widths and heights given to place() are
    // inches too.
    explicit Sheets(platform::Printer& printer) : m_printer(printer) {
        const QSizeF inches = printer.printableInches();
        m_width = inches.width();
        m_height = inches.height();
        printer.setPageCoordinates(0, 0, m_width, m_height);
    }

    double width() const { return m_width; }
    double height() const { return m_height; }
    double room() const { return m_height - m_y; }
    // The exact comparison with 0 works because m_y is set to 0 for a new sheet and otherwise only
    // grows by the heights placed.
    bool atTop() const { return m_y == 0; }

    // Puts one block on the paper without splitting it; longer content is cut to room() by the
    // caller first, as table() and the chart keys do. The drawing is kept as a callback, so the
    // lambdas given here capture their data by value and don't depend on the caller's locals still
    // being there when it runs.
    void place(double height, platform::Printer::Drawing draw) {
        // At the top of a sheet there is no break, since a new sheet would have no more room and
        // the one in use would stay blank.
        if (height > room() && !atTop())
            breakPage();
        m_printer.printDrawing(m_width, height, std::move(draw));
        m_y += height;
    }
    // An empty drawing moves the printer and m_y on by the same amount. When the gap would use up
    // the rest of the sheet, a new sheet is started instead and the gap is dropped, as the break
    // already separates the blocks.
    void gap(double height) {
        if (height < room())
            place(height, [](QPainter&, const QRectF&) {});
        else
            breakPage();
    }
    // The printer's page and m_y have to change together; a call to newPage() elsewhere would
    // leave room() reckoning with the old sheet.
    void breakPage() {
        m_printer.newPage();
        m_y = 0;
    }

private:
    platform::Printer& m_printer;
    double m_width = 0;
    double m_height = 0;
    double m_y = 0;
};

// Places the lines as one block, so they stay together on a sheet. The height is summed in inches
// first, because place() must know it before anything is drawn.
void lines(Sheets& sheets, const QList<Line>& block) {
    double height = 0;
    for (const Line& line : block)
        height += lineHeight(line.points);
    sheets.place(height, [block, height](QPainter& painter, const QRectF& area) {
        double y = area.top();
        for (const Line& line : block) {
            // The area is in the painter's units and the line heights are in inches, so each line
            // takes its share of the area. In a block of one 14-point and one 10-point line the
            // first gets 14/24, about 58 % of the height.
            const double h = area.height() * lineHeight(line.points) / height;
            const QFont font = fontOf(line.points, line.bold);
            painter.setFont(font);
            const QRectF row(area.left(), y, area.width(), h);
            painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(font, painter.device())
                                 .elidedText(line.text, Qt::ElideRight, row.width()));
            y += h;
        }
    });
}

// Draws one row of a table, heading or data. Headings are left-aligned whatever the alignment of
// their column, and text too wide for its cell ends in an ellipsis instead of running into the
// next one.
void drawRow(QPainter& painter, const QRectF& row, const QList<Column>& columns,
             const QStringList& cells, bool heading, bool shade) {
    const QFont font = fontOf(kTableFont, heading);
    painter.setFont(font);
    // Measured on the painter's own device: widths taken at screen resolution would not match the
    // cells, and the ellipsis would come at the wrong place.
    const QFontMetricsF metrics(font, painter.device());
    if (shade)
        painter.fillRect(row, QColor(225, 225, 225));
    const double pad = metrics.averageCharWidth() / 2;
    double x = row.left();
    for (int c = 0; c < columns.size(); ++c) {
        const double w = row.width() * columns[c].share;
        const QRectF cell(x + pad, row.top(), w - 2 * pad, row.height());
        // A row may have fewer cells than there are columns. The tables use this for their last
        // column, which gets a cell only where there is something to say about the action level.
        const QString text = c < cells.size() ? cells[c] : QString();
        painter.drawText(cell, (heading ? Qt::AlignLeft : columns[c].align) | Qt::AlignVCenter,
                         metrics.elidedText(text, Qt::ElideRight, cell.width()));
        x += w;
    }
    QPen rule(QColor(160, 160, 160));
    // Width 0 makes a cosmetic pen, one device pixel wide whatever the painter's scale.
    rule.setWidthF(0);
    painter.setPen(rule);
    painter.drawLine(row.bottomLeft(), row.bottomRight());
    // Text is drawn with the current pen too, so without this reset the next row would come out in
    // the grey of the rule.
    painter.setPen(QPen());
}

// A table across the width, its heading row repeated on every sheet it runs onto.
void table(Sheets& sheets, const QList<Column>& columns, const QList<QStringList>& rows,
           const QList<bool>& shaded = {}) {
    const double row = lineHeight(kTableFont);
    // Index of the first row not yet printed. The loop tests at its end, so a table without rows
    // still prints its heading.
    int next = 0;
    do {
        // Whole rows that fit, less one for the heading. With 0.5 inch left and rows of 0.161
        // inch, 3 fit, which leaves 2 for data. With 0.4 inch only 1 is left, and the table moves
        // to the next sheet if two or more rows are still to come.
        int fit = int(std::floor(sheets.room() / row)) - 1;
        // A heading with one row under it at least, or both on the next sheet.
        if (fit < std::min<int>(2, int(rows.size()) - next) && !sheets.atTop()) {
            sheets.breakPage();
            fit = int(std::floor(sheets.room() / row)) - 1;
        }
        // At least one row is taken each time, so the loop moves on even on a sheet too low for a
        // heading and a row. The upper limit keeps the last part no taller than its rows.
        fit = std::max(1, std::min(fit, int(rows.size()) - next));
        const QList<QStringList> part = rows.mid(next, fit);
        // The slice has to match that of the rows. The list may be shorter than the rows, or empty
        // as by default; rows without an entry are drawn unshaded.
        QList<bool> shade = shaded.mid(next, fit);
        sheets.place(
            row * (fit + 1), [columns, part, shade](QPainter& painter, const QRectF& area) {
                const double h = area.height() / (part.size() + 1);
                QStringList headings;
                for (const Column& column : columns)
                    headings << column.heading;
                drawRow(painter, QRectF(area.left(), area.top(), area.width(), h), columns,
                        headings, true, true);
                for (int r = 0; r < part.size(); ++r)
                    drawRow(painter, QRectF(area.left(), area.top() + h * (r + 1), area.width(), h),
                            columns, part[r], false, r < shade.size() && shade[r]);
            });
        next += fit;
    } while (next < rows.size());
}

// A chart drawn as vector graphics into area, laid out as on a screen of
// area's size in inches.
void renderChart(QPainter& painter, const QRectF& area, const std::function<void(QChart*)>& plot) {
    const QPaintDevice* device = painter.device();
    // The size the area would have on a screen. An area 3 inches wide gives 3 * 96 = 288 pixels
    // whatever the printer's resolution, so the chart is laid out with the same proportions on
    // every device.
    const QSizeF pixels(area.width() / device->logicalDpiX() * kChartPixelsPerInch,
                        area.height() / device->logicalDpiY() * kChartPixelsPerInch);
    QGraphicsScene scene;
    auto* chart = new QChart;
    // The chart is rendered once, right after it is filled, so an animation would be caught at its
    // start.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setDropShadowEnabled(false);
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The scene takes ownership of the chart and deletes it when it goes out of scope, hence no
    // delete here.
    scene.addItem(chart);
    chart->resize(pixels);
    // The size is set before the plot is filled, and both must come before the posted events are
    // sent; rendering earlier would show a chart whose axes and series are not yet in place.
    plot(chart);
    // The chart lays its axes and series out on the posted layout request.
    QCoreApplication::sendPostedEvents();
    scene.render(&painter, area, QRectF(QPointF(0, 0), pixels));
}

// The intensity as typed, with its scale named only when it is Borg CR-10: "4 on Borg CR-10", but
// a plain "4" otherwise. An empty input stays empty and doesn't become " on Borg CR-10".
QString intensityText(const SubtaskDraft& s) {
    if (s.intensity.trimmed().isEmpty())
        return {};
    return s.scale == data::jobs::IntensityScale::BorgCR10
               ? QCoreApplication::translate("vantrel::forms::jobs::JobReport", "%1 on Borg CR-10")
                     .arg(s.intensity.trimmed())
               : s.intensity.trimmed();
}

// A missing score is never above the level. Whether a score equal to the level counts is left to
// exceedsActionLevel, so that the header, the tables and the comparison agree.
bool above(std::optional<double> score, double actionLevel) {
    return score && model::rsi::exceedsActionLevel(*score, actionLevel);
}

// The one mark of a score above the action level, after it wherever it is printed.
QString aboveMark() {
    return QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                       " (above the action level)");
}

// Which side of a comparison is above the action level, for its last column.
QString aboveWhich(std::optional<double> job, std::optional<double> proposal, double level) {
    // With the job above the level and the proposal below it this gives "job above"; with neither
    // above, or both scores missing, it gives an empty text.
    const bool first = above(job, level);
    const bool second = above(proposal, level);
    if (first && second)
        return QCoreApplication::translate("vantrel::forms::jobs::JobReport", "both above");
    if (first)
        return QCoreApplication::translate("vantrel::forms::jobs::JobReport", "job above");
    if (second)
        return QCoreApplication::translate("vantrel::forms::jobs::JobReport", "proposal above");
    return {};
}

// The notes as lines that fit the width: the analyst's own line breaks kept,
// long lines broken between words.
QList<Line> noteLines(const QString& notes, double widthInches) {
    QList<Line> block;
    const QFont font = fontOf(kTextFont, false);
    const QFontMetricsF metrics(font);
    // Screen metrics, with room to spare for the printer's own.
    const double room = widthInches * metrics.fontDpi() * 0.92;
    // Each line break in the notes starts a new paragraph, and an empty paragraph still adds an
    // empty line, so blank lines between the analyst's paragraphs are kept.
    for (const QString& paragraph : notes.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // A word wider than the whole line is not broken: it gets a line of its own, and
            // lines() ends it with an ellipsis. For a width of 7 inches at 96 dpi the limit is 7 *
            // 96 * 0.92, about 618 pixels.
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
                block << Line{line};
                line = word;
            } else {
                line = longer;
            }
        }
        // The last line of a paragraph has not been added by the loop, which adds a line only when
        // the next word overflows it.
        block << Line{line};
    }
    return block;
}

// A posture as kept ("flexion"), in the analyst's language.
QString postureName(const QString& kept) {
    // The comparison is with the stored, untranslated words. Any other value, an empty one
    // included, is returned as it is.
    return kept == QStringLiteral("flexion")
               ? QCoreApplication::translate("vantrel::forms::jobs::JobReport", "flexion")
           : kept == QStringLiteral("extension")
               ? QCoreApplication::translate("vantrel::forms::jobs::JobReport", "extension")
               : kept;
}

// Without an angle the posture stands alone, so no stray degree sign is printed; with one it reads
// like "flexion 20°".
QString postureText(const SubtaskDraft& s) {
    const QString posture = postureName(s.posture);
    return s.degrees.trimmed().isEmpty()
               ? posture
               : QCoreApplication::translate("vantrel::forms::jobs::JobReport", "%1 %2°")
                     .arg(posture, s.degrees.trimmed());
}

// Builds the first block of the report. `original` is set when the printed job is itself a
// proposal, `proposal` when the job has one to show beside it; printJobReport passes at most one
// of the two. `scores` must belong to `job`; the other draft is scored here.
void header(Sheets& sheets, const JobDraft& job, const std::optional<JobDraft>& original,
            const std::optional<LatestProposal>& proposal, const DraftScores& scores,
            double actionLevel) {
    QList<Line> block;
    block << Line{original ? QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                                         "Revised Strain Index: a proposed change")
                           : QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                                         "Revised Strain Index: job"),
                  kTitleFont, true};
    block << Line{};
    block << Line{QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Department: %1")
                      .arg(QString::fromStdString(job.header.department))};
    block << Line{QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Job: %1")
                      .arg(QString::fromStdString(job.header.title))};
    if (original)
        block << Line{
            QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Proposes to change: %1")
                .arg(QString::fromStdString(original->header.title))};
    if (proposal) {
        const QString title = QString::fromStdString(proposal->draft.header.title);
        block << Line{
            proposal->count > 1
                ? QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                              "Proposed change: %1 (the latest of %2 proposals)")
                      .arg(title, QString::number(proposal->count))
                : QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                              "Proposed change: %1")
                      .arg(title)};
    }
    block << Line{QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Date: %1")
                      .arg(QString::fromStdString(job.header.date))};
    block << Line{QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Analyst: %1")
                      .arg(QString::fromStdString(job.header.analyst))};
    block << Line{QCoreApplication::translate(
                      "vantrel::forms::jobs::JobReport",
                      "Action level: %1, a screening level the organisation sets, not a diagnosis")
                      .arg(QLocale().toString(actionLevel))};
    block << Line{};
    QString cusi =
        QCoreApplication::translate("vantrel::forms::jobs::JobReport", "CUSI of the job: %1")
            .arg(shown(scores.cusi));
    const std::optional<double> before = original ? scoreDraft(*original).cusi : std::nullopt;
    if (original)
        cusi = QCoreApplication::translate("vantrel::forms::jobs::JobReport", "CUSI of the job: %1")
                   .arg(scoreChange(before, scores.cusi));
    // With an original, the line shows two scores, so the mark must say which of them is above the
    // level. A job on its own has one score and gets the plain mark.
    if (original && (above(before, actionLevel) || above(scores.cusi, actionLevel)))
        cusi += QStringLiteral(" (%1)").arg(aboveWhich(before, scores.cusi, actionLevel));
    else if (above(scores.cusi, actionLevel))
        cusi += aboveMark();
    block << Line{cusi, kTitleFont - 2, true};
    if (proposal) {
        // Here the printed job is the "before" side and the proposal the "after" side, the reverse
        // of the case with an original above, where the printed job comes after.
        const std::optional<double> after = scoreDraft(proposal->draft).cusi;
        QString line = QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                                   "CUSI with the proposed change: %1")
                           .arg(scoreChange(scores.cusi, after));
        if (above(scores.cusi, actionLevel) || above(after, actionLevel))
            line += QStringLiteral(" (%1)").arg(aboveWhich(scores.cusi, after, actionLevel));
        block << Line{line, kTitleFont - 2, true};
    }
    block << Line{};
    const QString notes = QString::fromStdString(job.header.notes).trimmed();
    if (!notes.isEmpty()) {
        block << Line{QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Notes"),
                      kTextFont, true};
        // Wrapped before the block is placed, since the number of lines decides its height.
        block << noteLines(notes, sheets.width());
        block << Line{};
    }
    lines(sheets, block);
}

// For each task a heading line and a table of its sub-tasks. `scores` must come from this same
// `job`: cosi[t] and subtasks[t][s] are read at the draft's own indexes without a check of their
// size.
void tasks(Sheets& sheets, const JobDraft& job, const DraftScores& scores, double actionLevel) {
    // Wide enough for "10 on Borg CR-10" whole; the last column marks an RSI above the level.
    const QList<Column> columns{
        {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Sub-task"), 0.14,
         Qt::AlignLeft},
        {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Intensity"), 0.14,
         Qt::AlignRight},
        {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Efforts/min"), 0.09,
         Qt::AlignRight},
        {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "s/exertion"), 0.08,
         Qt::AlignRight},
        {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Posture"), 0.12,
         Qt::AlignLeft},
        {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "IM"), 0.06,
         Qt::AlignRight},
        {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "EM"), 0.06,
         Qt::AlignRight},
        {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "DM"), 0.06,
         Qt::AlignRight},
        {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "PM"), 0.06,
         Qt::AlignRight},
        {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "HM"), 0.06,
         Qt::AlignRight},
        {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "RSI"), 0.05,
         Qt::AlignRight},
        {QString(), 0.08, Qt::AlignLeft},
    };
    for (std::size_t t = 0; t < job.tasks.size(); ++t) {
        const TaskDraft& task = job.tasks[t];
        const auto cosi = scores.cosi[t];
        // The texts are filled in by one call to arg() with several arguments, which replaces the
        // places in a single pass. Chained calls would also replace a "%3" that the user typed in
        // a task's name.
        QString heading =
            QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                        "Task %1 \"%2\": %3 hours per day, COSI %4")
                .arg(QString::number(t + 1), task.name, task.hours.trimmed(), shown(cosi));
        if (above(cosi, actionLevel))
            heading += aboveMark();
        // Room for the task's line, the table's heading and two rows: 0.201 + 3 * 0.161, about
        // 0.68 inch. With less left the task starts on the next sheet, so its line isn't parted
        // from a table that has to break at once.
        if (sheets.room() < lineHeight(kTextFont) + 3 * lineHeight(kTableFont) && !sheets.atTop())
            sheets.breakPage();
        lines(sheets, {Line{heading, kTextFont, true}});
        QList<QStringList> rows;
        QList<bool> marked;
        for (std::size_t s = 0; s < task.subtasks.size(); ++s) {
            const SubtaskDraft& sub = task.subtasks[s];
            const auto& score = scores.subtasks[t][s];
            // A sub-task without a score gets empty multiplier cells. The argument is evaluated
            // before the call, so the test in here doesn't protect it, and each caller below has
            // to check `score` as well before reading from it.
            auto multiplier = [&](double value) {
                return score ? shownFigure(value, 3) : QString();
            };
            rows << QStringList{
                QCoreApplication::translate("vantrel::forms::jobs::JobReport", "%1 %2")
                    .arg(QString::number(s + 1), sub.name),
                intensityText(sub),
                sub.efforts.trimmed(),
                sub.seconds.trimmed(),
                postureText(sub),
                multiplier(score ? score->im : 0),
                multiplier(score ? score->em : 0),
                multiplier(score ? score->dm : 0),
                multiplier(score ? score->pm : 0),
                multiplier(score ? score->hm : 0),
                shown(score ? std::optional(score->rsi) : std::nullopt)};
            const bool high = score && above(score->rsi, actionLevel);
            // This twelfth cell goes in the column without a heading. The word repeats what the
            // shading says, and both follow from the same `high`.
            if (high)
                rows.back() << QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                                           "above");
            marked << high;
        }
        table(sheets, columns, rows, marked);
        sheets.gap(lineHeight(kTextFont) / 2);
    }
}

// The job before the change against the job after it; `heading` names
// which of the two is the one printed.
void comparison(Sheets& sheets, const QString& heading, const JobDraft& original,
                const JobDraft& job, double actionLevel) {
    lines(sheets, {Line{}, Line{heading, kTextFont, true}});
    // Each row has four cells: field, before, after and change. mark() adds a fifth to the score
    // rows, for the action level column.
    QList<QStringList> rows = comparisonRows(original, job);
    QList<bool> changed;
    // Shades the inputs whose text differs. Score rows have both cells empty, as their figures are
    // in the change column, so they are never shaded.
    for (const QStringList& row : rows)
        changed << (row[1] != row[2]);
    // The rows of the scores, in the order comparisonRows gives them.
    const DraftScores before = scoreDraft(original);
    const DraftScores after = scoreDraft(job);
    // `at` walks the rows in step with comparisonRows: one row for the CUSI, two for each task,
    // six for each sub-task. For one task with two sub-tasks the scores are in rows 0, 2, 8 and 14
    // of 15. A row added, removed or moved there needs the same change here, or the marks land
    // beside the wrong fields.
    qsizetype at = 0;
    const auto mark = [&](std::optional<double> b, std::optional<double> a) {
        if (at < rows.size())
            rows[at] << aboveWhich(b, a, actionLevel);
    };
    mark(before.cusi, after.cusi);
    ++at;
    // The larger number of tasks, as in comparisonRows, because a task found in only one of the
    // drafts has its rows too.
    const std::size_t tasks = std::max(original.tasks.size(), job.tasks.size());
    for (std::size_t t = 0; t < tasks; ++t) {
        const bool b = t < original.tasks.size();
        const bool a = t < job.tasks.size();
        at += 1; // hours per day
        mark(b ? before.cosi[t] : std::nullopt, a ? after.cosi[t] : std::nullopt);
        ++at;
        const std::size_t subtasks = std::max(b ? original.tasks[t].subtasks.size() : 0,
                                              a ? job.tasks[t].subtasks.size() : 0);
        for (std::size_t s = 0; s < subtasks; ++s) {
            at += 5; // intensity, efforts, seconds, posture, angle
            // Checks that the task and the sub-task are there before it reads the score, in that
            // order: `there` is false when this draft has no task t, and indexing it would then be
            // out of range.
            const auto rsi = [&](const DraftScores& scores, bool there, const JobDraft& draft) {
                return there && s < draft.tasks[t].subtasks.size() && scores.subtasks[t][s]
                           ? std::optional(scores.subtasks[t][s]->rsi)
                           : std::nullopt;
            };
            mark(rsi(before, b, original), rsi(after, a, job));
            ++at;
        }
    }
    table(sheets,
          {{QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Field"), 0.42,
            Qt::AlignLeft},
           {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Job"), 0.10,
            Qt::AlignRight},
           {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Proposal"), 0.10,
            Qt::AlignRight},
           {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Change"), 0.24,
            Qt::AlignRight},
           {QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Action level"), 0.14,
            Qt::AlignLeft}},
          rows, changed);
}

// A text broken between words into lines of `widthInches` at `points`.
QStringList wrapped(const QString& text, double points, double widthInches) {
    // Breaks lines by the same rule as noteLines, but returns plain strings of one paragraph,
    // which the chart keys need so that they can be cut across sheets.
    const QFontMetricsF metrics(fontOf(points, false));
    // Screen metrics, with room to spare for the printer's own.
    const double room = widthInches * metrics.fontDpi() * 0.92;
    QStringList all;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
            all << line;
            line = word;
        } else {
            line = longer;
        }
    }
    all << line;
    return all;
}

// Under a chart, each bar's number with its whole name and score: the
// labels under the bars may be cut.
QStringList chartKey(const std::vector<ChartBar>& bars, double widthInches) {
    // A long name takes several entries, so the size of the result is the number of printed lines
    // and not the number of bars. charts() reserves its height by that.
    QStringList key;
    for (const ChartBar& bar : bars)
        key << wrapped(
            bar.value ? QCoreApplication::translate("vantrel::forms::jobs::JobReport", "%1 %2: %3")
                            .arg(bar.number, bar.name, scoreText(*bar.value))
                      : QCoreApplication::translate("vantrel::forms::jobs::JobReport", "%1 %2")
                            .arg(bar.number, bar.name),
            kTableFont, widthInches);
    return key;
}

void charts(Sheets& sheets, const JobDraft& job, const DraftScores& scores, double actionLevel) {
    // Two charts side by side: the tasks' COSI first, then each task's sub-tasks.
    struct Plot {
        // Holds its own copies of the draft and the scores, so it can be run when the printer
        // draws the page. The bars are kept beside it for the key under the chart.
        std::function<void(QChart*)> draw;
        std::vector<ChartBar> bars;
    };
    QList<Plot> plots;
    plots << Plot{
        [job, scores, actionLevel](QChart* chart) { plotTasks(chart, job, scores, actionLevel); },
        taskBars(job, scores)};
    for (int t = 0; t < int(job.tasks.size()); ++t)
        plots << Plot{[job, scores, t, actionLevel](QChart* chart) {
                          plotSubtasks(chart, job, scores, t, actionLevel);
                      },
                      subtaskBars(job, scores, t)};
    sheets.gap(lineHeight(kTextFont) / 2);
    const double half = sheets.width() / 2;
    for (int i = 0; i < plots.size(); i += 2) {
        // With an odd number of plots the last pair holds one. It still gets half the width, so
        // every chart of the report has the same size.
        const QList<Plot> pair = plots.mid(i, 2);
        QList<QStringList> keys;
        qsizetype longest = 0;
        for (const Plot& plot : pair) {
            // The 0.96 has to match the row width used in the drawing below; it leaves a space
            // between the two keys, and a wider wrap would end in ellipses.
            keys << chartKey(plot.bars, half * 0.96);
            longest = std::max(longest, keys.back().size());
        }
        const double line = lineHeight(kTableFont);
        // The charts with their keys on one sheet when they fit on one.
        const double together = kChartHeight + line * double(longest);
        if (together > sheets.room() && together <= sheets.height() && !sheets.atTop())
            sheets.breakPage();
        sheets.place(kChartHeight, [pair](QPainter& painter, const QRectF& area) {
            const double w = area.width() / 2;
            for (int c = 0; c < pair.size(); ++c)
                renderChart(painter, QRectF(area.left() + c * w, area.top(), w, area.height()),
                            pair[c].draw);
        });
        // A long key runs onto the next sheet, a few lines at a time.
        for (qsizetype next = 0; next < longest;) {
            // The small addition offsets rounding in the summed heights: room for exactly 4 lines
            // may come out as 3.9999999999, and floor would then give 3.
            qsizetype fit = qsizetype(std::floor(sheets.room() / line + 1e-9));
            if (fit < 1) {
                sheets.breakPage();
                fit = qsizetype(std::floor(sheets.room() / line + 1e-9));
            }
            // At least one line a time, so that the loop ends, and no more than the longer key
            // still has.
            fit = std::max<qsizetype>(1, std::min(fit, longest - next));
            // Both keys are cut at the same lines. The shorter one gives an empty part once it is
            // used up, and its half of the width stays blank.
            QList<QStringList> part;
            for (const QStringList& key : keys)
                part << key.mid(next, fit);
            sheets.place(line * double(fit), [part, fit](QPainter& painter, const QRectF& area) {
                const double w = area.width() / 2;
                const double h = area.height() / double(fit);
                const QFont font = fontOf(kTableFont, false);
                painter.setFont(font);
                const QFontMetricsF metrics(font, painter.device());
                for (int c = 0; c < part.size(); ++c)
                    for (int k = 0; k < part[c].size(); ++k) {
                        const QRectF row(area.left() + c * w, area.top() + k * h, w * 0.96, h);
                        painter.drawText(
                            row, Qt::AlignLeft | Qt::AlignVCenter,
                            metrics.elidedText(part[c][k], Qt::ElideRight, row.width()));
                    }
            });
            next += fit;
        }
    }
}

// The stills, two side by side, each with its caption above it.
void stills(Sheets& sheets, const std::vector<report::ReportStill>& kept) {
    if (kept.empty())
        return;
    constexpr double kStillHeight = 2.6;
    // Two lines of table text are reserved, 0.322 inch, though the caption is drawn as a single
    // line centred in them; the rest is space around it.
    const double captionHeight = lineHeight(kTableFont) * 2;
    sheets.gap(lineHeight(kTextFont) / 2);
    lines(sheets, {Line{QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                                    "Stills from the videos"),
                        kTextFont, true}});
    for (std::size_t i = 0; i < kept.size(); i += 2) {
        // std::min keeps the end of the range inside the vector when the number of stills is odd;
        // the last one is then printed alone on the left.
        std::vector<report::ReportStill> pair(
            kept.begin() + static_cast<std::ptrdiff_t>(i),
            kept.begin() + static_cast<std::ptrdiff_t>(std::min(i + 2, kept.size())));
        sheets.place(captionHeight + kStillHeight, [pair, captionHeight](QPainter& painter,
                                                                         const QRectF& area) {
            const double half = area.width() / 2;
            // The caption's part of the area in the painter's units: 0.322 of 2.922 inches, about
            // 11 % of the height. What is below it is left for the picture.
            const double caption = area.height() * captionHeight / (captionHeight + kStillHeight);
            const QFont font = fontOf(kTableFont, false);
            painter.setFont(font);
            const QFontMetricsF metrics(font, painter.device());
            for (std::size_t c = 0; c < pair.size(); ++c) {
                const QRectF cell(area.left() + c * half, area.top(), half * 0.96, area.height());
                painter.drawText(QRectF(cell.left(), cell.top(), cell.width(), caption),
                                 Qt::AlignLeft | Qt::AlignVCenter,
                                 metrics.elidedText(pair[c].caption, Qt::ElideRight, cell.width()));
                report::drawStill(painter,
                                  QRectF(cell.left(), cell.top() + caption, cell.width(),
                                         cell.height() - caption),
                                  pair[c].image);
            }
        });
    }
}

} // namespace

// Gives "before → after", and the change in percent when it can be reckoned. With a score missing
// on either side, or a score of 0 before, there is nothing to divide by and the percentage is left
// out.
QString scoreChange(std::optional<double> before, std::optional<double> after) {
    QString text = QCoreApplication::translate("vantrel::forms::jobs::JobReport", "%1 → %2")
                       .arg(shown(before), shown(after));
    if (before && after && *before != 0) {
        // Taken from the full scores, not from their rounded texts. From 12 to 9 it is -3 / 12 *
        // 100 = -25, printed as "−25 %". The sign is added as text beside the absolute value; a
        // change that rounds to 0 gets none.
        const long percent = std::lround((*after - *before) / *before * 100);
        const QString sign = percent < 0   ? QStringLiteral("−")
                             : percent > 0 ? QStringLiteral("+")
                                           : QString();
        text = QCoreApplication::translate("vantrel::forms::jobs::JobReport", "%1, %2%3 %")
                   .arg(text, sign, QString::number(std::labs(percent)));
    }
    return text;
}

// Matches tasks and sub-tasks by position, not by name: one inserted in the middle is compared
// with whatever stood at that place before. comparison() finds the score rows by counting, so it
// depends on the order and number of the rows made here.
QList<QStringList> comparisonRows(const JobDraft& before, const JobDraft& after) {
    const DraftScores beforeScores = scoreDraft(before);
    const DraftScores afterScores = scoreDraft(after);
    QList<QStringList> rows;
    rows << QStringList{QCoreApplication::translate("vantrel::forms::jobs::JobReport", "CUSI"),
                        {},
                        {},
                        scoreChange(beforeScores.cusi, afterScores.cusi)};
    const std::size_t tasks = std::max(before.tasks.size(), after.tasks.size());
    for (std::size_t t = 0; t < tasks; ++t) {
        // Null when this draft has no task t. The loop runs to the larger of the two counts, so at
        // most one of `a` and `b` is null, and the name below can be taken from the other.
        const TaskDraft* b = t < before.tasks.size() ? &before.tasks[t] : nullptr;
        const TaskDraft* a = t < after.tasks.size() ? &after.tasks[t] : nullptr;
        const QString name = a ? a->name : b->name;
        rows << QStringList{QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                                        "Task %1 \"%2\": hours per day")
                                .arg(QString::number(t + 1), name),
                            b ? b->hours : QString(),
                            a ? a->hours : QString(),
                            {}};
        rows << QStringList{
            QCoreApplication::translate("vantrel::forms::jobs::JobReport", "Task %1 \"%2\": COSI")
                .arg(QString::number(t + 1), name),
            {},
            {},
            scoreChange(b ? beforeScores.cosi[t] : std::nullopt,
                        a ? afterScores.cosi[t] : std::nullopt)};
        const std::size_t subtasks =
            std::max(b ? b->subtasks.size() : 0, a ? a->subtasks.size() : 0);
        for (std::size_t s = 0; s < subtasks; ++s) {
            const SubtaskDraft* bs = b && s < b->subtasks.size() ? &b->subtasks[s] : nullptr;
            const SubtaskDraft* as = a && s < a->subtasks.size() ? &a->subtasks[s] : nullptr;
            const QString sub =
                QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                            "Task %1, sub-task %2 \"%3\"")
                    .arg(QString::number(t + 1), QString::number(s + 1), as ? as->name : bs->name);
            // Adds one input row, with an empty cell on the side that lacks the sub-task. Each
            // call adds exactly one row, which the count in comparison() and the change of
            // rows.back() below rely on.
            auto field = [&](const QString& what, QString SubtaskDraft::*member) {
                const QString x = bs ? bs->*member : QString();
                const QString y = as ? as->*member : QString();
                rows << QStringList{
                    QCoreApplication::translate("vantrel::forms::jobs::JobReport", "%1: %2")
                        .arg(sub, what),
                    x,
                    y,
                    {}};
            };
            field(QCoreApplication::translate("vantrel::forms::jobs::JobReport", "intensity"),
                  &SubtaskDraft::intensity);
            field(QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                              "efforts per minute"),
                  &SubtaskDraft::efforts);
            field(QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                              "seconds per exertion"),
                  &SubtaskDraft::seconds);
            field(QCoreApplication::translate("vantrel::forms::jobs::JobReport", "posture"),
                  &SubtaskDraft::posture);
            // The posture row just added holds the stored words; they are translated in place, and
            // this must happen before the next field() adds another row.
            rows.back()[1] = postureName(rows.back()[1]);
            rows.back()[2] = postureName(rows.back()[2]);
            field(QCoreApplication::translate("vantrel::forms::jobs::JobReport", "angle"),
                  &SubtaskDraft::degrees);
            // The pointers `bs` and `as` are passed as `there`, so a null one stops the test
            // before the scores are indexed at a place they don't have.
            auto rsi = [](const DraftScores& scores, std::size_t t, std::size_t s, bool there) {
                return there && scores.subtasks[t][s] ? std::optional(scores.subtasks[t][s]->rsi)
                                                      : std::nullopt;
            };
            rows << QStringList{
                QCoreApplication::translate("vantrel::forms::jobs::JobReport", "%1: RSI").arg(sub),
                {},
                {},
                scoreChange(rsi(beforeScores, t, s, bs), rsi(afterScores, t, s, as))};
        }
    }
    return rows;
}

// The entry point. `original` is given when `job` is a proposal, and is the job it would change.
// The optional parts are left out when they are absent, and stills() returns at once for an empty
// list.
void printJobReport(platform::Printer& printer, const JobDraft& job,
                    const std::optional<JobDraft>& original, double actionLevel,
                    const std::optional<LatestProposal>& proposal,
                    const std::vector<report::ReportStill>& kept) {
    // A proposal is printed beside the job it changes, never beside its own proposals.
    const std::optional<LatestProposal> beside = original ? std::nullopt : proposal;
    const DraftScores scores = scoreDraft(job);
    Sheets sheets(printer);
    header(sheets, job, original, beside, scores, actionLevel);
    tasks(sheets, job, scores, actionLevel);
    // The job as it stands is passed first and the proposal second in both cases, so the columns
    // and the "job above" and "proposal above" marks keep their meaning whichever of the two is
    // printed.
    if (original)
        comparison(sheets,
                   QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                               "The job beside the proposal"),
                   *original, job, actionLevel);
    else if (beside)
        comparison(sheets,
                   QCoreApplication::translate("vantrel::forms::jobs::JobReport",
                                               "The proposal beside the job"),
                   job, beside->draft, actionLevel);
    charts(sheets, job, scores, actionLevel);
    stills(sheets, kept);
    // Comes last, after every section has placed its drawings.
    printer.endDocument();
}

} // namespace vantrel::forms::jobs
