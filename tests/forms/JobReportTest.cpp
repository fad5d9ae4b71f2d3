// A job printed and saved as PDF from the window of the Revised Strain Index:
// what the pages say (checked against figures worked out apart from the code,
// see the comment at kJob), how the pages break, the paper, and the refusal
// to write the PDF over the database.

#include "forms/jobs/JobReport.h"
#include "DatabaseFixture.h"
#include "JobsWindowParts.h"
#include "PdfProbe.h"
#include "RecordingPlatform.h"
#include "data/jobs/SqliteJobStore.h"
#include "forms/jobs/FrmJobs.h"
#include "forms/jobs/JobCharts.h"
#include "platform/LocalePaper.h"
#include "support/TempDir.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLineSeries>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <map>

namespace {

using vantrel::data::jobs::Job;
using vantrel::data::jobs::SqliteJobStore;
using vantrel::forms::jobs::FrmJobs;
using vantrel::model::rsi::Posture;
using vantrel::testing::at;
using vantrel::testing::parts;
using vantrel::testing::RecordingPrinter;
using vantrel::testing::setCell;
using Kind = vantrel::testing::RecordingPlatform::Kind;

// Builds one sub-task from bare numbers, in the order in which the report prints its inputs:
// sub("Press lid", 0.5, 5, 3, Posture::Flexion, 30) comes out as "0.5 5 3 flexion 30°". The
// intensity is on the Fraction scale, hence 0.5 and not 50.
vantrel::data::jobs::Subtask sub(const char* name, double i, double e, double d, Posture p,
                                 double a) {
    return {0, name, {i, e, d, p, a}, vantrel::data::jobs::IntensityScale::Fraction};
}

// Two tasks of three and two sub-tasks. Worked out with the published
// formulas in a short Python script (not with this code): RSI 7.94, 13.18,
// 8.02, COSI 28.68; RSI 7.92, 3.60, COSI 11.43; CUSI 31.55. The proposal
// takes the second sub-task of Pack to intensity 0.3 at 10° of flexion:
// RSI 5.92, COSI 21.13, CUSI 24.00, −24 %.
Job twoTaskJob() {
    // The figures in the tests below hold for exactly these inputs. Change one number and the
    // expected multipliers, RSI, COSI, CUSI and percentages have to be worked out again.
    Job job;
    job.department = "Dispatch";
    job.title = "Packer";
    job.date = "2026-12-16";
    job.analyst = "R. Kim";
    // Order matters: the tests reach Pack as task 0, Label as task 1, and Press lid as row 1 of
    // Pack.
    job.tasks = {
        {0,
         "Pack",
         4,
         {sub("Fold box", 0.3, 10, 2, Posture::Extension, 20),
          sub("Press lid", 0.5, 5, 3, Posture::Flexion, 30),
          sub("Tape", 0.2, 20, 1, Posture::Extension, 40)}},
        {0,
         "Label",
         3,
         {sub("Peel", 0.4, 8, 2, Posture::Extension, 10),
          sub("Stick", 0.1, 15, 1, Posture::Flexion, 10)}},
    };
    return job;
}

class JobReportTest : public ::testing::Test {
protected:
    // Puts a new window on the test's database; one opened earlier is destroyed once the new one
    // has been built. The 10.0 is the action level that the report prints as "Action level: 10".
    FrmJobs& open() {
        window = std::make_unique<FrmJobs>(platform, SqliteJobStore::open(file()), 10.0);
        // The unique_ptr owns the window. Were Qt to delete it on closing as well, it would be
        // freed twice.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->setDatabaseFile(file());
        window->show();
        return *window;
    }
    // Tests open stores of their own on this path, so a job added beside the window can be opened
    // in it by its id.
    std::string file() const { return appDir.databaseFile().toStdString(); }

    // The job stored, and a proposal of it with the change above, stored too.
    std::int64_t storeJobAndProposal() {
        const Job stored = SqliteJobStore::open(file())->addJob(twoTaskJob());
        FrmJobs& w = open();
        EXPECT_TRUE(w.openJob(stored.id));
        w.proposeChange();
        parts(w).grdTasks->setCurrentIndex(at(parts(w).grdTasks, 0, FrmJobs::TaskName));
        setCell(parts(w).grdSubtasks, 1, FrmJobs::SubIntensity, "0.3");
        setCell(parts(w).grdSubtasks, 1, FrmJobs::SubDegrees, "10");
        EXPECT_TRUE(w.save());
        return stored.id;
    }

    // Reports on whatever job the window shows, so a window must be open already. The path is
    // queued before the call because the file dialog is answered from inside saveJobAsPdf().
    QString savePdf(const QString& name) {
        const QString pdf = dir.filePath(name);
        platform.saveFileNext(pdf);
        EXPECT_TRUE(window->saveJobAsPdf());
        return pdf;
    }

    // Members are destroyed in reverse order, so the window goes first, while the platform it was
    // given and the database folder still exist.
    AppDirWithDatabase appDir;
    vantrel::testing::TempDir dir;
    vantrel::testing::RecordingPlatform platform;
    std::unique_ptr<FrmJobs> window;
};

// Each line of every page of a PDF, its words in order across: a table's row is a line.
QString pdfText(const QString& pdf) {
    // The outer key is page and height, the inner one the left edge, so words sort into reading
    // order whatever order the PDF holds them in.
    std::map<std::pair<int, long>, std::map<double, QString>> lines;
    for (const auto& word : vantrel::testing::pdf::words(pdf)) {
        const long middle = std::lround((word.yMin + word.yMax) / 2);
        // The words arrive with their quotation marks escaped, while the expected lines have plain
        // ones, as in Task 1 "Pack".
        lines[{word.page, middle}][word.xMin] =
            QString(word.text).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    }
    QString all;
    // The map yields pages in order and each page's lines by height, which the test comparing two
    // positions with indexOf relies on.
    for (const auto& [where, words] : lines) {
        QStringList line;
        for (const auto& [x, word] : words)
            line << word;
        all += line.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
    return all;
}

// Looks for each expected text anywhere in the report, in no particular order; part of a line is
// enough. The texts are read as UTF-8 for the sake of "°", "→" and "−". A missing one does not
// stop the loop, so one run names them all.
void expectLines(const QString& text, std::initializer_list<const char*> expected) {
    for (const char* line : expected)
        EXPECT_TRUE(text.contains(QString::fromUtf8(line)))
            << line << "\nin " << text.toStdString();
}

TEST_F(JobReportTest, TheJobAndItsProposalAsPdfHoldEveryFigureAndTheCharts) {
    // Holds the same figures as the job stored next but never gets a proposal, so any difference
    // between the two reports comes from the proposal alone.
    const std::int64_t lone = SqliteJobStore::open(file())->addJob(twoTaskJob()).id;
    const std::int64_t job = storeJobAndProposal();
    // Must come before openJob(job): the window still shows the proposal that
    // storeJobAndProposal() saved.
    const QString proposal = savePdf("proposal.pdf");
    ASSERT_TRUE(window->openJob(job));
    const QString original = savePdf("job.pdf");
    ASSERT_TRUE(window->openJob(lone));
    const QString alone = savePdf("alone.pdf");
    EXPECT_TRUE(platform.entriesOf(Kind::Message).isEmpty());

    for (const QString& pdf : {original, proposal, alone}) {
        ASSERT_TRUE(QFile::exists(pdf));
        const QPageSize paper = vantrel::platform::localePaper();
        EXPECT_EQ(vantrel::testing::pdf::sheetSize(pdf), paper.sizePoints())
            << paper.name().toStdString();
    }
    // A job alone on one sheet; the comparison, beside a job or a proposal, takes a second.
    EXPECT_EQ(vantrel::testing::pdf::pageCount(alone), 1);
    EXPECT_EQ(vantrel::testing::pdf::pageCount(original), 2);
    EXPECT_EQ(vantrel::testing::pdf::pageCount(proposal), 2);
    // The paper and page counts above are checked without the text tool; everything from here on
    // reads words from the pages.
    if (!vantrel::testing::pdf::haveTextTool())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the pages";

    // The search is case-sensitive and stops at the stem, so it catches "proposal", "proposed" and
    // "proposes" alike.
    const QString text0 = pdfText(alone);
    EXPECT_FALSE(text0.contains("propos")) << "a job with no proposal is printed alone";
    const QString job1 = pdfText(original);
    // The job's own figures come first, its proposal beside it after them.
    EXPECT_LT(job1.indexOf("Task 2 \"Label\": 3 hours per day"),
              job1.indexOf("The proposal beside the job"));
    // In each sub-task's row the five multipliers give the RSI. Fold box: 3.706 × 2.600 × 1.070 ×
    // 1.000 × 0.770 = 7.94. They are rounded for print while the RSI is not worked out from the
    // rounded ones: Press lid's printed factors multiply to 13.19, yet its RSI is 13.18.
    for (const QString& text : {text0, job1})
        expectLines(text, {"Department: Dispatch", "Job: Packer", "Date: 2026-12-16",
                           "Analyst: R. Kim", "Action level: 10", "CUSI of the job: 31.55",
                           "Task 1 \"Pack\": 4 hours per day, COSI 28.68 (above the action level)",
                           "Task 2 \"Label\": 3 hours per day, COSI 11.43",
                           // inputs in their units, the multipliers, the RSI
                           "1 Fold box 0.3 10 2 extension 20° 3.706 2.600 1.070 1.000 0.770 7.94",
                           "2 Press lid 0.5 5 3 flexion 30° 6.700 1.350 1.380 1.372 0.770 13.18",
                           "3 Tape 0.2 20 1 extension 40° 2.616 5.100 0.760 1.028 0.770 8.02",
                           "1 Peel 0.4 8 2 extension 10° 5.024 2.100 1.070 1.000 0.702 7.92",
                           "2 Stick 0.1 15 1 flexion 10° 1.574 3.850 0.760 1.113 0.702 3.60",
                           // the charts' titles and marks, drawn as text into the page
                           "COSI of the tasks", "RSI of the sub-tasks of Pack",
                           "RSI of the sub-tasks of Label", "CUSI 31.55", "COSI 28.68",
                           "Action level 10"});
    // Percentages are relative to the job: 24.00 / 31.55 = 0.76, so −24 %, and 5.92 / 13.18 =
    // 0.45, so −55 %. Changed inputs such as "0.5 0.3" carry no arrow or percentage; they stand in
    // the Job and Proposal columns of the table.
    expectLines(job1, {"Revised Strain Index: job", "Proposed change: Packer (proposed change)",
                       "CUSI with the proposed change: 31.55 → 24.00, −24 %",
                       "The proposal beside the job", "Field Job Proposal Change",
                       "CUSI 31.55 → 24.00, −24 %", "Task 1 \"Pack\": COSI 28.68 → 21.13, −26 %",
                       "Task 2 \"Label\": COSI 11.43 → 11.43, 0 %",
                       "Task 1, sub-task 2 \"Press lid\": intensity 0.5 0.3",
                       "Task 1, sub-task 2 \"Press lid\": angle 30 10",
                       "Task 1, sub-task 2 \"Press lid\": RSI 13.18 → 5.92, −55 %"});
    EXPECT_FALSE(job1.contains("Proposes to change"));
    // The comparison reads "CUSI 31.55 → 24.00", which does not contain "CUSI 24.00". That text
    // would come from a chart drawn with the proposal's figures, as the proposal's own report has
    // it below.
    EXPECT_FALSE(job1.contains("CUSI 24.00")) << "the charts are the job's own";

    const QString job2 = pdfText(proposal);
    EXPECT_FALSE(job2.contains("Proposed change:")) << "a proposal's report is as it was";
    // Here too the comparison runs from job to proposal, 31.55 → 24.00, although the report is the
    // proposal's. Its table holds the changed inputs: Press lid at 0.3 and 10° gives 3.706 × 1.350
    // × 1.380 × 1.113 × 0.770 = 5.92.
    for (const char* expected :
         {"a proposed change", "Proposes to change: Packer",
          "CUSI of the job: 31.55 → 24.00, −24 %",
          "2 Press lid 0.3 5 3 flexion 10° 3.706 1.350 1.380 1.113 0.770 5.92",
          "The job beside the proposal", "CUSI 31.55 → 24.00, −24 %",
          "Task 1 \"Pack\": COSI 28.68 → 21.13, −26 %", "Task 2 \"Label\": COSI 11.43 → 11.43, 0 %",
          "Task 1, sub-task 2 \"Press lid\": intensity 0.5 0.3",
          "Task 1, sub-task 2 \"Press lid\": RSI 13.18 → 5.92, −55 %", "COSI of the tasks",
          "CUSI 24.00"})
        EXPECT_TRUE(job2.contains(QString::fromUtf8(expected)))
            << expected << "\nin " << job2.toStdString();
}

// Every score above the action level is marked the same way, the job's and
// the proposal's; a Borg CR-10 rating says its scale whole; the notes are
// printed with their line breaks.
TEST_F(JobReportTest, MarksEveryScoreAboveTheLevelAndPrintsTheScaleAndTheNotes) {
    Job job = twoTaskJob();
    // Rated 4 on Borg's scale: the same 0.4 of maximum strength, the same figures.
    job.tasks[1].subtasks[0].scale = vantrel::data::jobs::IntensityScale::BorgCR10;
    job.notes = "Rotate Pack and Label every hour.\nA press with a longer lever.";
    const std::int64_t lone = SqliteJobStore::open(file())->addJob(job).id;
    open();
    ASSERT_TRUE(window->openJob(lone));
    const QString alone = savePdf("alone.pdf");
    const std::int64_t withProposal = storeJobAndProposal();
    ASSERT_TRUE(window->openJob(withProposal));
    const QString beside = savePdf("beside.pdf");
    if (!vantrel::testing::pdf::haveTextTool())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the pages";

    const QString text = pdfText(alone);
    expectLines(text, {"CUSI of the job: 31.55 (above the action level)",
                       "Task 1 \"Pack\": 4 hours per day, COSI 28.68 (above the action level)",
                       "2 Press lid 0.5 5 3 flexion 30° 6.700 1.350 1.380 1.372 0.770 13.18 above",
                       "1 Peel 4 on Borg CR-10 8 2 extension 10°", "Notes",
                       "Rotate Pack and Label every hour.", "A press with a longer lever."});
    EXPECT_FALSE(text.contains("7.94 above")) << "an RSI under the level is not marked";
    EXPECT_FALSE(text.contains("Borg CR-…"));

    const QString compared = pdfText(beside);
    expectLines(compared,
                {"CUSI with the proposed change: 31.55 → 24.00, −24 % (both above)",
                 "Field Job Proposal Change Action level", "CUSI 31.55 → 24.00, −24 % both above",
                 "Task 1 \"Pack\": COSI 28.68 → 21.13, −26 % both above",
                 "Task 2 \"Label\": COSI 11.43 → 11.43, 0 % both above",
                 "Task 1, sub-task 2 \"Press lid\": RSI 13.18 → 5.92, −55 % job above"});
    EXPECT_FALSE(compared.contains("\"Fold box\": RSI 7.94 → 7.94, 0 % job"));
}

// In a session that writes decimals with a comma, every figure of the page
// and of the charts has it: the inputs, the multipliers, the scores and the
// action level alike.
TEST_F(JobReportTest, EveryFigureFollowsTheSessionsDecimalMark) {
    const std::int64_t withProposal = storeJobAndProposal();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    window->setDatabaseFile(file());
    ASSERT_TRUE(window->openJob(withProposal));
    const QString beside = savePdf("coma.pdf");

    // The charts as the window draws them.
    const auto draft = window->draft();
    const auto scores = vantrel::forms::jobs::scoreDraft(draft);
    QChart chart;
    vantrel::forms::jobs::plotSubtasks(&chart, draft, scores, 1, 12.5);
    QStringList names;
    for (QAbstractSeries* series : chart.series())
        names << series->name();
    EXPECT_TRUE(chart.localizeNumbers());
    EXPECT_EQ(chart.locale().decimalPoint(), ",");
    QLocale::setDefault(before);
    EXPECT_TRUE(names.contains("COSI 11,43")) << names.join("|").toStdString();
    EXPECT_TRUE(names.contains("Action level 12,5")) << names.join("|").toStdString();

    if (!vantrel::testing::pdf::haveTextTool())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the pages";
    const QString text = pdfText(beside);
    expectLines(text, {"CUSI of the job: 31,55 (above the action level)",
                       "CUSI with the proposed change: 31,55 → 24,00, −24 % (both above)",
                       "Task 1 \"Pack\": 4 hours per day, COSI 28,68 (above the action level)",
                       "2 Press lid 0,5 5 3 flexion 30° 6,700 1,350 1,380 1,372 0,770 13,18 above",
                       "CUSI 31,55 → 24,00, −24 % both above"});
    EXPECT_FALSE(QRegularExpression("\\d\\.\\d").match(text).hasMatch())
        << "a figure with a point in\n"
        << text.toStdString();
}

// The charts of the window and of the page: each bar says its score, the
// score axis steps by 1, 2 or 5 times a power of ten from 0.
TEST(JobCharts, BarsSayTheirScoresOnAnAxisOfRoundSteps) {
    const vantrel::forms::jobs::JobDraft draft = vantrel::forms::jobs::draftOf(twoTaskJob());
    const vantrel::forms::jobs::DraftScores scores = vantrel::forms::jobs::scoreDraft(draft);
    struct Case {
        const char* name;
        std::function<void(QChart*)> plot;
        double top, step;
    };
    const Case cases[] = {
        {"the tasks (CUSI 31.55)",
         [&](QChart* c) { vantrel::forms::jobs::plotTasks(c, draft, scores, 10); }, 40, 10},
        {"the sub-tasks of Label (COSI 11.43)",
         [&](QChart* c) { vantrel::forms::jobs::plotSubtasks(c, draft, scores, 1, 10); }, 15, 5},
        {"under a high action level",
         [&](QChart* c) { vantrel::forms::jobs::plotSubtasks(c, draft, scores, 1, 60); }, 80, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QChart chart;
        c.plot(&chart);
        QValueAxis* scoresAxis = nullptr;
        for (QAbstractAxis* axis : chart.axes(Qt::Vertical))
            scoresAxis = qobject_cast<QValueAxis*>(axis);
        ASSERT_NE(scoresAxis, nullptr);
        EXPECT_EQ(scoresAxis->min(), 0);
        EXPECT_EQ(scoresAxis->max(), c.top);
        EXPECT_EQ(scoresAxis->tickType(), QValueAxis::TicksDynamic);
        EXPECT_EQ(scoresAxis->tickInterval(), c.step);
        EXPECT_EQ(scoresAxis->tickAnchor(), 0);
        QBarSeries* bars = nullptr;
        for (QAbstractSeries* series : chart.series())
            if (auto* b = qobject_cast<QBarSeries*>(series))
                bars = b;
        ASSERT_NE(bars, nullptr);
        EXPECT_TRUE(bars->isLabelsVisible());
        EXPECT_EQ(bars->labelsFormat(), "@value");
    }
}

// A name longer than the room under its bar keeps its number and its end,
// its middle left out, never the same label twice; widened, the chart shows
// it whole, and hovering its bar says it whole with the score.
TEST(JobCharts, ABarsNameKeepsItsNumberAndEndWithTheWholeOnHover) {
    Job job = twoTaskJob();
    job.tasks[0].subtasks[0].name = "Cut the tape with the knife";
    job.tasks[0].subtasks[1].name = "Cut the tape with the <b>scissors</b>";
    job.tasks[0].subtasks[2].name = "Cut";
    const auto draft = vantrel::forms::jobs::draftOf(job);
    const auto scores = vantrel::forms::jobs::scoreDraft(draft);
    QChartView view;
    view.resize(360, 260);
    vantrel::forms::jobs::plotSubtasks(view.chart(), draft, scores, 0, 10);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    const auto labels = [&] {
        return qobject_cast<QBarCategoryAxis*>(view.chart()->axes(Qt::Horizontal).first())
            ->categories();
    };
    const QStringList narrow = labels();
    ASSERT_EQ(narrow.size(), 3);
    EXPECT_TRUE(narrow[0].startsWith("1 Cu") && narrow[0].contains("…") && narrow[0].endsWith("e"))
        << narrow[0].toStdString();
    EXPECT_TRUE(narrow[1].startsWith("2 ") && narrow[1].endsWith("&gt;"))
        << "escaped, as the axis reads markup: " << narrow[1].toStdString();
    EXPECT_EQ(narrow[2], "3 Cut");
    EXPECT_NE(narrow[0], narrow[1]);

    view.resize(1400, 260);
    QCoreApplication::processEvents();
    EXPECT_EQ(labels(),
              QStringList({"1 Cut the tape with the knife",
                           "2 Cut the tape with the &lt;b&gt;scissors&lt;/b&gt;", "3 Cut"}));

    QBarSet* set = nullptr;
    for (QAbstractSeries* series : view.chart()->series())
        if (auto* bars = qobject_cast<QBarSeries*>(series))
            set = bars->barSets().first();
    ASSERT_NE(set, nullptr);
    emit set->hovered(true, 0);
    EXPECT_TRUE(QToolTip::text().contains("1 Cut the tape with the knife: 7.94"))
        << QToolTip::text().toStdString();
    emit set->hovered(false, 0);
}

// The printed charts say every bar's whole name beside its number and score.
TEST_F(JobReportTest, ThePrintedChartsNameEveryBarWhole) {
    Job job = twoTaskJob();
    job.tasks[0].name = "Pack the cartons for the export orders";
    job.tasks[0].subtasks[0].name = "Cut the tape with the knife";
    const std::int64_t id = SqliteJobStore::open(file())->addJob(job).id;
    open();
    ASSERT_TRUE(window->openJob(id));
    const QString pdf = savePdf("key.pdf");
    if (!vantrel::testing::pdf::haveTextTool())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the pages";
    const QString text = pdfText(pdf);
    expectLines(text, {"1 Pack the cartons for the export orders: 28.68", "2 Label: 11.43",
                       "1 Cut the tape with the knife: 7.94", "2 Press lid: 13.18", "3 Tape: 8.02",
                       "1 Peel: 7.92", "2 Stick: 3.60"});
}

// The score axis says its ticks in the session's decimal mark, a comma too.
TEST(JobCharts, TheScoreAxisIsLabelledInEitherDecimalMark) {
    const auto draft = vantrel::forms::jobs::draftOf(twoTaskJob());
    const auto scores = vantrel::forms::jobs::scoreDraft(draft);
    const QLocale before;
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Spanish)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        QChartView view;
        view.resize(400, 300);
        // The sub-tasks of Label: COSI 11.43, ticks 0 to 15 by 5.
        vantrel::forms::jobs::plotSubtasks(view.chart(), draft, scores, 1, 10);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
        QStringList texts;
        for (QGraphicsItem* item : view.scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
                texts << text->toPlainText();
        for (const char* tick : {"0", "5", "10", "15"})
            EXPECT_TRUE(texts.contains(tick)) << tick << " in " << texts.join("|").toStdString();
    }
    QLocale::setDefault(before);
}

// A store that lists a job's proposals no more (a server gone, say), and
// otherwise works as the file does.
class ProposalsUnreadable : public vantrel::data::jobs::JobStore {
public:
    explicit ProposalsUnreadable(std::unique_ptr<JobStore> store) : m_store(std::move(store)) {}
    bool hasJobTables() override { return m_store->hasJobTables(); }
    std::vector<vantrel::data::jobs::JobSummary> readJobSummaries(std::int64_t afterId,
                                                                  std::size_t limit) override {
        return m_store->readJobSummaries(afterId, limit);
    }
    std::vector<vantrel::data::jobs::JobSummary>
    readJobSummaries(const std::string& filter, std::int64_t afterId, std::size_t limit) override {
        return m_store->readJobSummaries(filter, afterId, limit);
    }
    std::int64_t countJobs() override { return m_store->countJobs(); }
    std::optional<Job> readJob(std::int64_t id) override { return m_store->readJob(id); }
    std::vector<vantrel::data::jobs::JobSummary> readProposalsOf(std::int64_t) override {
        throw vantrel::data::DatabaseError(vantrel::data::DatabaseError::Kind::Unreachable, 0,
                                           "The server cannot be reached.");
    }
    Job addJob(const Job& job) override { return m_store->addJob(job); }
    Job saveJob(const Job& shown, const Job& edited, const Job* seen) override {
        return m_store->saveJob(shown, edited, seen);
    }
    void deleteJob(const Job& shown) override { m_store->deleteJob(shown); }

private:
    std::unique_ptr<JobStore> m_store;
};

// The job is printed alone then, and the analyst is told why.
TEST_F(JobReportTest, AJobWhoseProposalsCannotBeReadIsPrintedAloneAndSaysSo) {
    const std::int64_t job = storeJobAndProposal();
    window = std::make_unique<FrmJobs>(
        platform, std::make_unique<ProposalsUnreadable>(SqliteJobStore::open(file())), 10.0);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setDatabaseFile(file());
    ASSERT_TRUE(window->openJob(job));
    const QString pdf = savePdf("job.pdf");
    const auto messages = platform.entriesOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "The proposals made from this job could not be read, so the "
                                "report leaves them out.\n\nThe server cannot be reached.");
    EXPECT_EQ(vantrel::testing::pdf::pageCount(pdf), 1) << "the job alone";

    platform.printCopiesNext(1);
    parts(window).mnuPrint->trigger();
    EXPECT_EQ(platform.printerLog().documentsEnded(), 1);
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 2) << "printing says so too";
}

// Of several proposals the latest is printed beside the job, and the
// heading says there are others.
TEST_F(JobReportTest, AJobWithSeveralProposalsIsPrintedBesideTheLatest) {
    const std::int64_t job = storeJobAndProposal();
    // Starts again from the original job, not from the first proposal, so its Press lid keeps
    // intensity 0.5. Being stored second makes it the latest.
    Job fewerHours = twoTaskJob();
    fewerHours.title = "Packer, fewer hours";
    // This link alone makes the stored job a proposal; without it the report would know of one
    // proposal, not two.
    fewerHours.proposalOf = job;
    fewerHours.tasks[1].hoursPerDay = 2;
    SqliteJobStore::open(file())->addJob(fewerHours);
    ASSERT_TRUE(window->openJob(job));
    const QString pdf = savePdf("job.pdf");
    EXPECT_TRUE(platform.entriesOf(Kind::Message).isEmpty());
    if (!vantrel::testing::pdf::haveTextTool())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the pages";
    const QString text = pdfText(pdf);
    // "intensity 0.5 0.5" tells the two proposals apart: set beside the earlier one, the line
    // would read "0.5 0.3". The hours, 3 against 2, are this proposal's only change.
    expectLines(text, {"Proposed change: Packer, fewer hours (the latest of 2 proposals)",
                       "Task 2 \"Label\": hours per day 3 2",
                       "Task 1, sub-task 2 \"Press lid\": intensity 0.5 0.5"});
    EXPECT_FALSE(text.contains("Packer (proposed change)")) << "the earlier one is left out";
}

TEST_F(JobReportTest, APdfIsNeverWrittenOverTheDatabase) {
    FrmJobs& w = open();
    const QByteArray before = [&] {
        QFile db(appDir.databaseFile());
        db.open(QIODevice::ReadOnly);
        return db.readAll();
    }();
    platform.saveFileNext(appDir.databaseFile());
    EXPECT_FALSE(w.saveJobAsPdf());
    const auto messages = platform.entriesOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("The job was not saved as PDF: "))
        << messages[0].text.toStdString();
    QFile db(appDir.databaseFile());
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    EXPECT_EQ(db.readAll(), before);

    // Cancelled: nothing is asked or written.
    platform.saveFileNext(std::nullopt);
    EXPECT_FALSE(w.saveJobAsPdf());
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 1);
}

#ifdef _WIN32
// Nor onto a pipe or a folder: said, and left as it is.
TEST_F(JobReportTest, APdfNeverReplacesAPipeOrAFolder) {
    FrmJobs& w = open();
    const QString folder = dir.filePath("folder.pdf");
    ASSERT_TRUE(QDir().mkdir(folder));
    // With the suffix, which the dialog would add to a name without one.
    const QString pipe = QStringLiteral("\\\\.\\pipe\\vantrel-job.pdf");
    for (const QString& target : {pipe, folder}) {
        SCOPED_TRACE(target.toStdString());
        platform.clear();
        platform.saveFileNext(target);
        EXPECT_FALSE(w.saveJobAsPdf());
        const auto messages = platform.entriesOf(Kind::Message);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.startsWith(
            "The job was not saved as PDF: \"" + QDir::toNativeSeparators(target) +
            (target == folder ? "\" is a folder" : "\" is a named pipe (FIFO)")))
            << messages[0].text.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(dir.folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"folder.pdf"}));
}
#else
// Nor onto a FIFO or a symbolic link: said, and left as it is.
TEST_F(JobReportTest, APdfNeverReplacesAPipeOrALink) {
    FrmJobs& w = open();
    const QString fifo = dir.filePath("pipe.pdf");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    const QString link = dir.filePath("link.pdf");
    ASSERT_TRUE(QFile::link(QStringLiteral("nowhere.pdf"), link));
    for (const QString& target : {fifo, link}) {
        SCOPED_TRACE(target.toStdString());
        platform.clear();
        platform.saveFileNext(target);
        EXPECT_FALSE(w.saveJobAsPdf());
        const auto messages = platform.entriesOf(Kind::Message);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.startsWith(
            "The job was not saved as PDF: \"" + target +
            (target == fifo ? "\" is a named pipe (FIFO)" : "\" is a symbolic link")))
            << messages[0].text.toStdString();
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo.toStdString()));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QDir(dir.folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"link.pdf", "pipe.pdf"}));
}
#endif

TEST_F(JobReportTest, PrintIsOnTheFileMenuAndCtrlP) {
    FrmJobs& w = open();
    EXPECT_EQ(parts(w).mnuPrint->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    platform.printCopiesNext(2);
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    const RecordingPrinter::Log& log = platform.printerLog();
    EXPECT_EQ(log.documentsEnded(), 2) << "two copies, each a document";
    EXPECT_EQ(platform.entriesOf(Kind::PrintDialog).size(), 1);

    platform.printCopiesNext(std::nullopt);
    parts(w).mnuPrint->trigger();
    EXPECT_EQ(platform.printerLog().documentsEnded(), 2) << "cancelled: nothing printed";
}

// Blocks never run past the bottom of a sheet, and a long job fills its
// sheets rather than starting each task on one of its own.
TEST_F(JobReportTest, ALongJobBreaksIntoFullSheets) {
    using vantrel::forms::jobs::JobDraft;
    using vantrel::forms::jobs::SubtaskDraft;
    using vantrel::forms::jobs::TaskDraft;
    // 20 tasks of 20 sub-tasks make 400 table rows, far more than one sheet holds. The draft goes
    // straight to printJobReport(), with no window or database involved.
    JobDraft job;
    for (int t = 0; t < 20; ++t) {
        TaskDraft task{0, QString("Task %1").arg(t), "1", {}};
        for (int s = 0; s < 20; ++s)
            task.subtasks.push_back({0, QString("Sub %1").arg(s), "0.1",
                                     vantrel::data::jobs::IntensityScale::Fraction, "1", "1",
                                     "extension", "0"});
        job.tasks.push_back(task);
    }
    // The second sheet is less than half as high as the first, so the breaks fall in other places
    // and cannot be right for one height by luck.
    for (const QSizeF printable : {QSizeF(8.0, 10.5), QSizeF(7.5, 5.0)}) {
        auto log = std::make_shared<RecordingPrinter::Log>();
        log->printable = printable;
        {
            // The log is shared, so it outlives the printer. The inner block ends the printer
            // first, and the entries are read when nothing can be added any more.
            RecordingPrinter printer(log);
            vantrel::forms::jobs::printJobReport(printer, job, std::nullopt, 10.0);
        }
        // Replays the log: used is the height taken on the current sheet, filled that of the
        // sheets before it. The count starts at 1 because NewPage is recorded between sheets, not
        // before the first.
        double used = 0;
        int sheets = 1;
        double filled = 0;
        for (const RecordingPrinter::Entry& entry : log->entries) {
            if (entry.call == RecordingPrinter::Call::NewPage) {
                filled += used;
                used = 0;
                ++sheets;
            } else if (entry.call == RecordingPrinter::Call::Drawing) {
                EXPECT_LE(entry.size.width(), printable.width());
                used += entry.size.height();
                // Block heights are added up as doubles, so a sheet filled exactly may come out a
                // hair too high; 1e-9 allows for that.
                EXPECT_LE(used, printable.height() + 1e-9) << "sheet " << sheets;
            }
        }
        // No NewPage follows the last sheet, so its height is added here. The limit below is in
        // whole numbers: 52.5 of content on sheets 10.5 high needs 5, and 5 * 5 / 4 + 1 allows 7.
        // A sheet for each of the 20 tasks would go well beyond such a limit.
        filled += used;
        EXPECT_EQ(log->documentsEnded(), 1);
        // No more sheets than the content needs, give or take a part-filled one per break.
        EXPECT_LE(sheets, int(std::ceil(filled / printable.height())) * 5 / 4 + 1)
            << "printable " << printable.height() << ": " << sheets << " sheets for " << filled;
    }
}

} // namespace

namespace {

// The list of jobs never widens over the tables: each column is at least
// as wide as its heading and keeps its width whatever is stored (a longer
// text is cut, whole in its tool tip), and the sub-tasks' inputs and RSI
// stay in view beside it (QT_FONT_DPI=144 or 192 runs the same at those DPI).
TEST_F(JobReportTest, TheListKeepsItsColumnsAndLeavesTheTablesInView) {
    FrmJobs& w = open();
    // What the window has on a 1366 by 768 screen.
    w.resize(1297, 720);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    QTableView* list = parts(w).lstJobs;
    QList<int> before;
    for (int column = 0; column < 4; ++column) {
        before << list->columnWidth(column);
        EXPECT_GE(list->columnWidth(column), list->horizontalHeader()->sectionSizeHint(column))
            << "heading of column " << column;
    }
    {
        auto store = SqliteJobStore::open(file());
        Job job = twoTaskJob();
        job.department = "Assembly and Final Inspection of the Northern Plant";
        job.analyst = "Dr. Kapellusch-Moore";
        store->addJob(job);
    }
    // A save reloads the list with the long names in it.
    ASSERT_TRUE(w.openJob(1));
    parts(w).txtJob->setText(QString());
    QTest::keyClicks(parts(w).txtJob, "Packer 2");
    ASSERT_TRUE(w.save()) << platform.transcript().join("|").toStdString();
    QCoreApplication::processEvents();
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(list->columnWidth(column), before[column]) << "column " << column;
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
              "Assembly and Final Inspection of the Northern Plant");

    QTableView* subtasks = parts(w).grdSubtasks;
    const int rsiRight =
        subtasks->columnViewportPosition(FrmJobs::SubRSI) + subtasks->columnWidth(FrmJobs::SubRSI);
    EXPECT_GE(subtasks->columnViewportPosition(FrmJobs::SubName), 0);
    EXPECT_LE(rsiRight, subtasks->viewport()->width()) << "RSI behind the scroll bar";
}

} // namespace
