// Names as the analyst stored them, quoted by the messages, captions and
// pages that name them: a name holding "%1", "%L1", "%%", "&" or markup is
// shown as it is, in English and in Spanish, never taken for a place to fill,
// an access key, the window's modified marker or rich text.

#include "BoundWindowFixture.h"
#include "JobsWindowParts.h"
#include "RecordingPlatform.h"
#include "TextPrinter.h"
#include "data/jobs/SqliteJobStore.h"
#include "forms/jobs/FrmJobs.h"
#include "forms/jobs/JobDraft.h"
#include "forms/jobs/JobReport.h"
#include "forms/main/DatabaseCommands.h"
#include "platform/Printer.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTranslator>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using vantrel::testing::TextPrinter;

using vantrel::data::jobs::SqliteJobStore;
using vantrel::forms::jobs::FrmJobs;
using vantrel::platform::Answer;
using vantrel::testing::parts;
using Kind = vantrel::testing::RecordingPlatform::Kind;

// Each holds what a template, a caption or a menu would take for its own.
const QStringList kNames{
    QStringLiteral("A%2B"),       QStringLiteral("%1"),           QStringLiteral("%L1 left"),
    QStringLiteral("100%% sure"), QStringLiteral("R&D"),          QStringLiteral("<b>x</b>"),
    QStringLiteral("x&amp;[*]"),  QStringLiteral("[*][*] twice"), QStringLiteral("%1%2%3%L2%%&"),
};

// A name as a file's name can hold it.
QString fileName(const QString& name) {
#ifdef _WIN32
    // Windows names take none of these.
    QString file = name;
    for (const QChar c : QStringLiteral("<>:\"/\\|?*"))
        file.replace(c, QLatin1Char('_'));
    return file;
#else
    return QString(name).replace(QLatin1Char('/'), QLatin1Char('|'));
#endif
}

// A menu item's text as the menu shows it: "&&" is one "&", a lone "&" marks the access key.
QString shownMenuText(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

vantrel::data::jobs::Job jobNamed(const QString& title, const QString& task,
                                  const QString& subtask) {
    vantrel::data::jobs::Job job;
    job.title = title.toStdString();
    job.tasks.push_back(
        {0,
         task.toStdString(),
         8,
         {{0, subtask.toStdString(), {0.3, 10, 2, vantrel::model::rsi::Posture::Extension, 20}}}});
    return job;
}

// The same cases in English and, the translation installed, in Spanish.
class StoredTextMessageTest : public BoundWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (spanish()) {
            ASSERT_TRUE(m_spanish.load(QStringLiteral(":/i18n/vantrel_es.qm")));
            QCoreApplication::installTranslator(&m_spanish);
            ASSERT_NE(
                QCoreApplication::translate("vantrel::forms::jobs::JobDraft", "Task %1 \"%2\""),
                QStringLiteral("Task %1 \"%2\""))
                << "the Spanish texts are in place";
        }
        start(threeRows());
        platform.clear();
    }
    void TearDown() override {
        window.reset();
        QCoreApplication::removeTranslator(&m_spanish);
    }
    static bool spanish() { return GetParam(); }

    QStringList messages() const {
        QStringList texts;
        for (const auto& entry : platform.entriesOf(Kind::Message))
            texts << entry.text;
        return texts;
    }

    std::unique_ptr<FrmJobs> jobsWindow() {
        auto jobs = std::make_unique<FrmJobs>(
            platform, SqliteJobStore::open(appDir->databaseFile().toStdString()), 10.0);
        jobs->setAttribute(Qt::WA_DeleteOnClose, false);
        jobs->show();
        return jobs;
    }

    // A file of the test's own named after `name`, an empty database.
    QString databaseNamed(const QString& name) {
        const QString file = QDir(m_files.filePath(QString())).filePath(fileName(name) + ".mdb");
        vantrel::data::createStrainDatabase(file.toStdString());
        return file;
    }

    vantrel::testing::TempDir m_files;

private:
    QTranslator m_spanish;
};

// Where the task's name or its sub-task's reaches the analyst: the refusal
// of the jobs window, the rows beside a proposal and the printed page.
TEST_P(StoredTextMessageTest, TaskAndSubtaskNamesAreQuotedAsTyped) {
    for (const QString& name : kNames) {
        SCOPED_TRACE(name.toStdString());
        for (const bool inSubtask : {false, true}) {
            // A sub-task with an intensity out of range, saved.
            vantrel::forms::jobs::JobDraft draft;
            draft.tasks.push_back({0, inSubtask ? QStringLiteral("Pack") : name, "8", {}});
            draft.tasks[0].subtasks.push_back({0, inSubtask ? name : QStringLiteral("lift"), "1.5",
                                               vantrel::data::jobs::IntensityScale::Fraction, "10",
                                               "2", "extension", "20"});
            auto jobs = jobsWindow();
            jobs->startFrom(draft, {});
            // Shown under the tables too, as plain text.
            // Listed beside the tables too, each item plain text.
            const QStringList listed = vantrel::testing::problems(*jobs);
            ASSERT_EQ(listed.size(), 1) << listed.join("|").toStdString();
            EXPECT_TRUE(listed[0].contains('"' + name + '"')) << listed[0].toStdString();
            platform.clear();
            EXPECT_FALSE(jobs->save());
            ASSERT_EQ(messages().size(), 1);
            const QString told = messages()[0];
            EXPECT_TRUE(told.contains('"' + name + '"')) << told.toStdString();
            EXPECT_TRUE(told.contains(inSubtask ? "\"Pack\"" : "\"lift\"")) << told.toStdString();
            EXPECT_TRUE(told.contains(spanish() ? ", subtarea 1 \"" : ", sub-task 1 \""))
                << told.toStdString();
            platform.answerNext(Answer::No);
            jobs->close();
        }

        // The comparison beside a proposal names each task and sub-task.
        const auto job =
            vantrel::forms::jobs::draftOf(jobNamed(QStringLiteral("Packer"), name, name));
        const QList<QStringList> rows = vantrel::forms::jobs::comparisonRows(job, job);
        ASSERT_GE(rows.size(), 4);
        for (int row = 1; row < rows.size(); ++row)
            EXPECT_TRUE(rows[row][0].contains('"' + name + '"')) << rows[row][0].toStdString();
    }
}

TEST_P(StoredTextMessageTest, ThePrintedJobQuotesItsNamesAndItsLatestProposalAsStored) {
    for (const QString& name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const auto job = vantrel::forms::jobs::draftOf(jobNamed(name, name, name));
        vantrel::forms::jobs::LatestProposal latest{job, 3};
        TextPrinter printer;
        vantrel::forms::jobs::printJobReport(printer, job, std::nullopt, 10.0, latest);
        const QString pages = printer.texts().join(QLatin1Char('\n'));
        const QString proposed =
            spanish()
                ? QStringLiteral("Cambio propuesto: %1 (la más reciente de 3 propuestas)").arg(name)
                : QStringLiteral("Proposed change: %1 (the latest of 3 proposals)").arg(name);
        EXPECT_TRUE(pages.contains(proposed)) << pages.toStdString();
        EXPECT_TRUE(pages.contains(QStringLiteral("1 \"%1\": 8").arg(name))) << pages.toStdString();
    }
}

TEST_P(StoredTextMessageTest, AJobTitleIsQuotedAsStoredWhenItsDeletionIsAsked) {
    for (const QString& name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const auto stored =
            SqliteJobStore::open(appDir->databaseFile().toStdString())
                ->addJob(jobNamed(name, QStringLiteral("Pack"), QStringLiteral("lift")));
        auto jobs = jobsWindow();
        ASSERT_TRUE(jobs->openJob(stored.id));
        platform.clear();
        platform.answerNext(Answer::No);
        EXPECT_FALSE(jobs->deleteJob());
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].contains('"' + name + '"')) << messages()[0].toStdString();
    }
}

// The main window's caption, and the recent list of the File menu, name the
// open file; a file that cannot be opened, or made, is named in the message.
TEST_P(StoredTextMessageTest, AFileNameIsShownAsItIsInTheCaptionTheMenuAndTheMessages) {
    for (const QString& name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const QString file = databaseNamed(name);
        const QString shown = QDir::toNativeSeparators(file);
        ASSERT_TRUE(window->openDatabase(file));
        // What the window manager is given, the modified marker worked out.
        EXPECT_EQ(window->windowHandle()->title(), "Vantrel - " + shown);

        // Back on the usual file, the named one heads the recent list.
        ASSERT_TRUE(window->openDatabase(appDir->databaseFile()));
        emit m().mnuFile->aboutToShow();
        ASSERT_FALSE(window->databases().recentItems().isEmpty());
        EXPECT_EQ(shownMenuText(window->databases().recentItems()[0]->text()), "1 " + shown);

        // A file that holds no database.
        const QString notes = m_files.filePath(fileName(name) + " notes.mdb");
        {
            QFile text(notes);
            ASSERT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("A shopping list, not a database.");
        }
        platform.clear();
        EXPECT_FALSE(window->openDatabase(notes));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages()[0].count(QDir::toNativeSeparators(notes)), 2)
            << "the window's words and the database's: " << messages()[0].toStdString();

        // New Database never writes over it, and says which file is there.
        platform.clear();
        platform.saveFileNext(notes);
        m().miNewDatabase->trigger();
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].contains('"' + QDir::toNativeSeparators(notes) + '"'))
            << messages()[0].toStdString();
    }
}

// The file the form goes into when its database was moved away, and the
// file the analyses are exported to.
TEST_P(StoredTextMessageTest, TheFileAnAnalysisIsSavedOrExportedInIsNamedAsChosen) {
#ifdef _WIN32
    GTEST_SKIP()
        << "Windows does not rename a file that is open, so the database cannot be moved away "
           "under the window";
#else
    for (const QString& name : kNames) {
        SCOPED_TRACE(name.toStdString());
        start(threeRows());
        ASSERT_TRUE(QFile::rename(appDir->databaseFile(), appDir->databaseFile() + ".moved"));
        type(c().txtEmployer, QStringLiteral(" Hall"));
        const QString kept = m_files.filePath("saved" + fileName(name) + "here.mdb");
        platform.clear();
        platform.answerNext(Answer::Yes);
        platform.saveFileNext(kept);
        clickNextArrow();
        ASSERT_EQ(messages().size(), 2) << messages().join("\n").toStdString();
        EXPECT_TRUE(messages()[1].contains('"' + QDir::toNativeSeparators(kept) + '"'))
            << messages()[1].toStdString();
        EXPECT_TRUE(messages()[1].contains("ID 1")) << messages()[1].toStdString();
        ASSERT_TRUE(QFile::exists(kept));

        // The same file opened, its analysis exported.
        ASSERT_TRUE(window->openDatabase(kept));
        const QString csv = m_files.filePath(fileName(name) + ".csv");
        platform.clear();
        platform.saveFileNext(csv);
        m().miExport->trigger();
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].contains('"' + QDir::toNativeSeparators(csv) + '"'))
            << messages()[0].toStdString();
        window.reset();
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Languages, StoredTextMessageTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Spanish" : "English";
                         });

} // namespace
