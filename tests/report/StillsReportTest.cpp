// Stills kept from a task's video on the printed reports: under the line to
// sign on of the analysis' page, its lines where they were, further stills on
// sheets of their own; at the end of the job's report. And the keeping
// itself: the picture scaled, a study reopened with what became of its video.
#include "forms/BoundWindowFixture.h"
#include "support/PdfProbe.h"
#include "support/TempDir.h"

#include "data/jobs/SqliteJobStore.h"
#include "data/timing/TimingBackends.h"
#include "forms/jobs/FrmJobs.h"
#include "forms/timing/StillImage.h"
#include "forms/timing/StudyKeeper.h"
#include "platform/QtPrinter.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>

#include <fstream>

using vantrel::forms::StudyKeeper;
using vantrel::testing::RecordingPrinter;
using Call = RecordingPrinter::Call;
using vantrel::data::timing::Link;

namespace {

// The tests link their stills to analysis 1, the id this row has as the only one the window starts
// with.
const AppDirWithDatabase::Row kAnalysis = {{"employer", "Assembly"},
                                           {"job", "Fitter"},
                                           {"task", "Screw caps"},
                                           {"analyst", "R. Kim"},
                                           {"strainindex", "13.5"}};

QImage solid(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Each call opens a store of its own on the database file, so what a test keeps reaches the window
// only through the file, as it would from another program.
std::unique_ptr<StudyKeeper> keeperOf(const QString& databaseFile) {
    return std::make_unique<StudyKeeper>(
        vantrel::data::timing::openTimingStore(databaseFile.toStdString(), false));
}

class StillsReportTest : public BoundWindowTest {
public:
    // The log is emptied first, so that what is read afterwards belongs to this print and its
    // first copy is document 0. The copies are queued after that and before the trigger, because
    // the platform throws on a question that has no scripted answer.
    void print(int copies) {
        platform.clear();
        platform.printCopiesNext(copies);
        m().miPrint->trigger();
    }
    RecordingPrinter::Log& log() { return platform.printerLog(); }
    // Every call of the first document from the line to sign on on.
    QList<RecordingPrinter::Entry> afterSignature() {
        QList<RecordingPrinter::Entry> after;
        bool seen = false;
        for (const RecordingPrinter::Entry& entry : log().entries) {
            if (entry.document != 0)
                continue;
            // CurrentX and Bold only place or style what follows, so they are left out and the
            // tests can count what is really put on the page.
            if (seen && entry.call != Call::CurrentX && entry.call != Call::Bold)
                after << entry;
            // Set after the check above, so the line to sign on is not itself part of the result.
            seen = seen || entry.text.startsWith(QStringLiteral("_____"));
        }
        return after;
    }
};

TEST_F(StillsReportTest, AStillGoesUnderTheLineToSignOnAndMovesNoLine) {
    start({kAnalysis});
    print(1);
    // The same page without a still is the measure for the second print.
    const QList<RecordingPrinter::Entry> without = log().entries;
    EXPECT_TRUE(afterSignature().size() == 1 && afterSignature()[0].call == Call::EndDocument)
        << "no still, nothing more";

    keeperOf(appDir->databaseFile())
        ->keepStill(solid({1920, 1080}, Qt::red), Link::Analysis, 1, {123, 4104.1},
                    "/videos/grip.mov", "R. Kim");
    // Another analysis' still stays off this one's page.
    keeperOf(appDir->databaseFile())
        ->keepStill(solid({640, 480}, Qt::blue), Link::Analysis, 2, {1, 33.3}, "other.mov", "");
    print(1);
    const QList<RecordingPrinter::Entry> with = log().entries;
    ASSERT_GT(with.size(), without.size());
    // The last call is left out because the first print ends its document there, while the second
    // goes on with the still.
    for (int i = 0; i + 1 < without.size(); ++i) // all but the end of the document
        EXPECT_EQ(with[i].text, without[i].text) << "call " << i;

    const QList<RecordingPrinter::Entry> still = afterSignature();
    ASSERT_EQ(still.size(), 4);
    EXPECT_EQ(still[0].call, Call::EmptyLine);
    EXPECT_EQ(still[1].call, Call::Line);
    // 4104.1 ms is 4 seconds and 104 ms, the fraction of a millisecond dropped. Of the path
    // "/videos/grip.mov" only the file name is printed.
    EXPECT_EQ(still[1].text, "Still at 00:04.104 (frame 123) of grip.mov");
    EXPECT_EQ(still[1].x, 1.5);
    EXPECT_EQ(still[2].call, Call::Drawing);
    EXPECT_EQ(still[2].x, 1.5);
    EXPECT_DOUBLE_EQ(still[2].size.height(), 2.4);
    EXPECT_NEAR(still[2].size.width(), 2.4 * 16 / 9, 0.01) << "its proportions kept";
    EXPECT_EQ(still[3].call, Call::EndDocument);
}

TEST_F(StillsReportTest, FurtherStillsGoTwoToASheetOfTheirOwn) {
    start({kAnalysis});
    auto keeper = keeperOf(appDir->databaseFile());
    // Frame -1 stands for an unknown frame number. The times 0, 1000, 2000 and 3000 ms differ so
    // that the captions show the order of the stills.
    for (int i = 0; i < 4; ++i)
        keeper->keepStill(solid({720, 1280}, Qt::green), Link::Analysis, 1, {-1, 1000.0 * i},
                          "phone.mp4", "");
    print(2);
    EXPECT_EQ(log().documentsEnded(), 2) << "each copy with its stills";
    QList<double> heights;
    QStringList captions;
    int sheets = 1;
    for (const RecordingPrinter::Entry& entry : log().entries) {
        if (entry.document != 0)
            continue;
        // Adds one for each NewPage call. The count starts at 1 because the first sheet is there
        // without such a call.
        sheets += entry.call == Call::NewPage;
        if (entry.call == Call::Drawing)
            heights << entry.size.height();
        if (entry.call == Call::Line && entry.text.startsWith("Still"))
            captions << entry.text;
    }
    // The first still stands 2.4 high under the line to sign on. The other three are 3.6 high, two
    // on the second sheet and one on the third, which makes the 3 sheets checked next.
    EXPECT_EQ(heights, (QList<double>{2.4, 3.6, 3.6, 3.6}));
    EXPECT_EQ(sheets, 3);
    EXPECT_EQ(captions.at(0), "Still at 00:00.000 of phone.mp4") << "no frame number without one";
    EXPECT_EQ(captions.at(3), "Still at 00:03.000 of phone.mp4");
}

// Through the Qt printer onto a PDF on two papers: the still is whole on
// the first page, below the line to sign on.
TEST_F(StillsReportTest, OnPaperTheStillIsWholeOnThePageBelowTheSignature) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty() ||
        !vantrel::testing::pdf::haveTextTool())
        GTEST_SKIP() << "pdftoppm and pdftotext (poppler-utils) are needed to look at the page";
    start({kAnalysis});
    keeperOf(appDir->databaseFile())
        ->keepStill(solid({1280, 720}, Qt::red), Link::Analysis, 1, {123, 4104.1}, "grip.mov", "");
    for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
        SCOPED_TRACE(paper);
        vantrel::testing::TempDir dir;
        const QString file = dir.filePath("report.pdf");
        // The printers handed out by the factory draw on this one device, so it has to live until
        // the print is done.
        QPrinter device(QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(file);
        device.setPageSize(QPageSize(paper));
        // Set before print(), which clears the platform first; the factory has to outlast that
        // clearing for the report to reach the PDF.
        platform.setPrinterFactory(
            [&device] { return std::make_unique<vantrel::platform::QtPrinter>(device); });
        print(1);
        ASSERT_EQ(vantrel::testing::pdf::pageCount(file), 1);

        QProcess render;
        // At 40 dots per inch a Letter page is 340 by 440 pixels, enough to find the still and
        // quick to search. With -singlefile the output is page.png, without a page number in its
        // name.
        render.start("pdftoppm", {"-r", "40", "-png", "-singlefile", file, dir.filePath("page")});
        ASSERT_TRUE(render.waitForFinished(30000));
        const QImage page(dir.filePath("page.png"));
        ASSERT_FALSE(page.isNull());
        // The box starts inside out, so the first red pixel sets all four sides. Without any red
        // pixel bottom stays -1, which is checked after the search.
        int top = page.height(), bottom = -1, left = page.width(), right = -1;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // The bounds leave room for a red changed a little by compression or scaling,
                // while white paper fails on its green and blue.
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        ASSERT_GE(bottom, 0) << "no still on the page";
        EXPECT_LT(bottom, page.height() - 5) << "the still runs off the paper";
        // A still cut off at the foot keeps its width and loses height, so its ratio would rise
        // above 16:9, about 1.78.
        EXPECT_NEAR(double(right - left + 1) / (bottom - top + 1), 16.0 / 9, 0.1)
            << "cut short at the foot of the page";
        double signatureBottom = 0;
        for (const auto& word : vantrel::testing::pdf::words(file))
            if (word.text.startsWith("____"))
                signatureBottom = word.yMax;
        ASSERT_GT(signatureBottom, 0);
        // The picture is measured in pixels and the words in points. For Letter this is 792 points
        // over 440 pixels, or 1.8 points to a pixel.
        const double pointsPerPixel =
            device.pageLayout().fullRect(QPageLayout::Point).height() / page.height();
        EXPECT_GT(top * pointsPerPixel, signatureBottom) << "under the line to sign on";
    }
}

TEST(JobReportStills, TheJobsSubtasksStillsEndItsReport) {
    AppDirWithDatabase appDir;
    const std::string file = appDir.databaseFile().toStdString();
    vantrel::data::jobs::Job job;
    job.title = "Packer";
    vantrel::data::jobs::Task task{0, "Pack", 4, {}};
    for (const char* name : {"Fold box", "Tape"})
        task.subtasks.push_back({0,
                                 name,
                                 {0.3, 10, 2, vantrel::model::rsi::Posture::Extension, 20},
                                 vantrel::data::jobs::IntensityScale::Fraction});
    job.tasks = {task};
    // The job goes in with ids of 0. The copy that comes back carries the stored ids, which the
    // stills need for their links.
    const auto stored = vantrel::data::jobs::SqliteJobStore::open(file)->addJob(job);
    auto keeper = keeperOf(appDir.databaseFile());
    for (const auto& sub : stored.tasks[0].subtasks)
        keeper->keepStill(solid({1280, 720}, Qt::red), Link::Subtask, sub.id, {30, 1001},
                          "line.mp4", "");
    // A second still for the second subtask makes three in all, an odd number, so that the last
    // row is only half filled.
    keeper->keepStill(solid({1280, 720}, Qt::red), Link::Subtask, stored.tasks[0].subtasks[1].id,
                      {60, 2002}, "line.mp4", "");

    vantrel::testing::RecordingPlatform platform;
    vantrel::forms::jobs::FrmJobs window(platform, vantrel::data::jobs::SqliteJobStore::open(file),
                                         10.0);
    // The window lives on the stack, so Qt must not delete it when it closes.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(window.openJob(stored.id));
    platform.printCopiesNext(1);
    window.mnuPrint->trigger();
    const RecordingPrinter::Log& log = platform.printerLog();
    ASSERT_EQ(log.documentsEnded(), 1);
    // After the charts: the heading, then the stills two by two.
    QList<RecordingPrinter::Entry> drawings;
    for (const RecordingPrinter::Entry& entry : log.entries)
        if (entry.call == Call::Drawing)
            drawings << entry;
    // The charts are drawings too and their number is not fixed here, so the checks count back
    // from the end: the last two are the rows of stills, the one before them belongs to the
    // heading.
    ASSERT_GE(drawings.size(), 3);
    const double row = drawings.last().size.height();
    EXPECT_GT(row, 2.6) << "a caption over a still 2.6 inches high";
    EXPECT_EQ(drawings[drawings.size() - 2].size.height(), row) << "three stills: two rows";
    EXPECT_LT(drawings[drawings.size() - 3].size.height(), 0.3) << "the heading's line";
    EXPECT_EQ(log.entries.last().call, Call::EndDocument);
}

TEST(StillImage, AFrameIsScaledDownToItsLongestSideAndEncoded) {
    // The longest side is held to 1280 and the other follows: 3840 x 2160 is divided by 3 to 1280
    // x 720, and 2000 x 1000 times 0.64 gives 1280 x 640. A frame with transparency becomes PNG,
    // as JPEG cannot hold it.
    const struct {
        QSize frame;
        bool alpha;
        QSize kept;
        vantrel::data::timing::ImageFormat format;
    } cases[] = {
        {{3840, 2160}, false, {1280, 720}, vantrel::data::timing::ImageFormat::Jpeg},
        {{1080, 1920}, false, {720, 1280}, vantrel::data::timing::ImageFormat::Jpeg},
        {{640, 480}, false, {640, 480}, vantrel::data::timing::ImageFormat::Jpeg}, // never up
        {{2000, 1000}, true, {1280, 640}, vantrel::data::timing::ImageFormat::Png},
    };
    for (const auto& c : cases) {
        QImage frame(c.frame, c.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        frame.fill(c.alpha ? QColor(0, 128, 255, 100) : QColor(0, 128, 255));
        const vantrel::forms::EncodedStill encoded = vantrel::forms::encodeStill(frame);
        EXPECT_EQ(encoded.size, c.kept);
        EXPECT_EQ(encoded.format, c.format);
        // Put together by hand with the format beside the bytes, so that the decoding is tested
        // without a database.
        vantrel::data::timing::Still still;
        still.info.format = encoded.format;
        still.bytes.assign(encoded.bytes.constData(), std::size_t(encoded.bytes.size()));
        const QImage back = vantrel::forms::decodeStill(still);
        EXPECT_EQ(back.size(), c.kept);
        const QColor middle = back.pixelColor(back.width() / 2, back.height() / 2);
        // JPEG does not give colours back exactly, hence the tolerance of 8.
        EXPECT_NEAR(middle.blue(), 255, 8);
        EXPECT_NEAR(middle.red(), 0, 8);
    }
    // A null image gives empty bytes, which a caller can test for.
    EXPECT_TRUE(vantrel::forms::encodeStill(QImage()).bytes.isEmpty());
}

// Reopening tells what became of the video: found, gone, or another file
// of the same name; a save over a study changed elsewhere says so.
TEST(StudyKeeperReopen, SaysWhetherTheVideoIsThereAndTheSame) {
    AppDirWithDatabase appDir;
    vantrel::testing::TempDir dir;
    const QString video = dir.filePath("t\u00e2che.mp4");
    {
        // The content need not be a playable video, since only its size and hash matter here. The
        // name has a letter outside ASCII to take such a path through description, storing and
        // reopening.
        std::ofstream out(QFile::encodeName(video).toStdString(), std::ios::binary);
        out << std::string(100'000, 'v');
    }
    QString problem;
    const auto info = StudyKeeper::describeVideo(video, 61'000, 29.97, &problem);
    ASSERT_TRUE(info) << problem.toStdString();
    EXPECT_EQ(info->sizeBytes, 100'000);
    // A SHA-256 hash is 32 bytes, written as 64 hexadecimal digits.
    EXPECT_EQ(info->sha256.size(), 64u);
    EXPECT_FALSE(StudyKeeper::describeVideo(dir.filePath("none.mp4"), 1, 1, &problem));
    EXPECT_TRUE(problem.contains("none.mp4"));

    auto keeper = keeperOf(appDir.databaseFile());
    vantrel::model::timing::TimingStudy study;
    study.analysis = 1;
    study.video = *info;
    // Each mark is a frame with its time in milliseconds: at 30000/1001 frames a second, frame 30
    // falls at 1001 ms and frame 45 at 1501.5 ms.
    study.left = {{{30, 1001}, {45, 1501.5}}};
    // A null first argument saves a study that was not stored before. The study that comes back
    // has its id and time filled in, so the steps below use that one and not the local study.
    const StudyKeeper::Saved saved = keeper->save(nullptr, study, "");
    ASSERT_EQ(saved.outcome, vantrel::data::timing::SaveOutcome::Saved);
    EXPECT_FALSE(saved.study.madeAt.empty()) << "when";
    EXPECT_EQ(keeper->studiesOf(1).size(), 1u);
    EXPECT_TRUE(keeper->studiesOfSubtask(1).empty());

    using State = StudyKeeper::VideoState;
    // Reopens at each call, so that the video is looked at again after every change to the file.
    const auto reopened = [&] { return keeper->reopen(saved.study.id)->video; };
    EXPECT_EQ(reopened(), State::Found);
    EXPECT_EQ(keeper->reopen(saved.study.id)->videoPath, video);
    {
        // Same size, other bytes.
        std::ofstream out(QFile::encodeName(video).toStdString(), std::ios::binary);
        // 99,999 bytes and one more make the same 100,000 as before, so the size agrees and only
        // the hash can tell the files apart.
        out << std::string(99'999, 'v') << 'w';
    }
    EXPECT_EQ(reopened(), State::Different);
    QFile::remove(video);
    EXPECT_EQ(reopened(), State::Missing);
    EXPECT_TRUE(keeper->reopen(saved.study.id)->message.contains(video));
    // A missing video does not keep the study from being reopened.
    EXPECT_EQ(keeper->reopen(saved.study.id)->study, saved.study) << "the marks all the same";

    // Another analyst changes it; this save is refused and says who.
    vantrel::model::timing::TimingStudy theirs = saved.study;
    theirs.left.clear();
    // The first argument is the study as this analyst last saw it. It still matches what is
    // stored, so the save goes through.
    keeperOf(appDir.databaseFile())->save(&saved.study, theirs, "M. Ortiz");
    // Starts from the same earlier state, which the save above has just made out of date.
    const StudyKeeper::Saved refused = keeper->save(&saved.study, saved.study, "R. Kim");
    EXPECT_EQ(refused.outcome, vantrel::data::timing::SaveOutcome::ChangedElsewhere);
    EXPECT_TRUE(refused.message.contains("M. Ortiz")) << refused.message.toStdString();
    // The refused save has written nothing over the other analyst's study.
    EXPECT_EQ(keeper->reopen(saved.study.id)->study.analyst, "M. Ortiz");
}

} // namespace
