// The runner the timing window uses: the program in a process of its own,
// its progress and suggestions read as they come, a failure in a sentence,
// and a run cancelled leaving no signal behind.

#include "Clips.h"
#include "forms/timing/ProcessSuggestionRunner.h"

#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using vantrel::forms::ProcessSuggestionRunner;
using vantrel::model::timing::Exertion;
using vantrel::testing::clip;

QRect regionOf(const vantrel::tools::ClipTruth& t) {
    return {t.x, t.y, t.width, t.height};
}

TEST(ProcessSuggestionRunner, ReportsProgressAndTheSuggestionsInFrames) {
    const auto& made = clip("task", vantrel::testing::taskRecipe());
    ProcessSuggestionRunner runner(nullptr, QStringLiteral(VANTREL_PROGRAM));
    // The spies are connected before start(), so no signal of the run can be missed.
    QSignalSpy progress(&runner, &ProcessSuggestionRunner::progress);
    QSignalSpy finished(&runner, &ProcessSuggestionRunner::finished);
    QSignalSpy failed(&runner, &ProcessSuggestionRunner::failed);
    // The two empty values are the ends of the period: without them the whole clip is read.
    runner.start(QString::fromStdString(made.file.string()), regionOf(made.truth), std::nullopt,
                 std::nullopt);
    // True as soon as start() returns, before the event loop has run.
    EXPECT_TRUE(runner.running());
    // qWaitFor runs the event loop, without which no output of the child process would arrive.
    // Waiting for either signal lets a failed run end the wait at once instead of after the full
    // minute.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }, 60000));
    // The text after << is worked out only when the assertion fails, so first() is not called on
    // an empty list.
    ASSERT_TRUE(failed.isEmpty()) << failed.first().first().toString().toStdString();
    EXPECT_FALSE(runner.running());
    EXPECT_GE(progress.size(), 10);
    // Equality with 1.0 requires a final report at the very end; a last step just short of it,
    // such as 0.998, would fail.
    EXPECT_EQ(progress.last().first().toDouble(), 1.0);
    // The signal carries the suggestions as a typed list, which the spy keeps in a QVariant; if
    // the type did not match, value() would give an empty list and the size check below would
    // fail.
    const auto suggestions = finished.first().first().value<std::vector<Exertion>>();
    EXPECT_FALSE(finished.first().at(1).toString().isEmpty()); // the method
    ASSERT_EQ(suggestions.size(), made.truth.exertions.size());
    for (std::size_t i = 0; i < suggestions.size(); ++i) {
        EXPECT_LE(std::llabs(suggestions[i].start.frame - made.truth.exertions[i].first), 2);
        EXPECT_LE(std::llabs(suggestions[i].end.frame - made.truth.exertions[i].second), 2);
        EXPECT_NEAR(suggestions[i].start.ms, suggestions[i].start.frame * 1000.0 / made.truth.fps,
                    0.5);
    }
}

TEST(ProcessSuggestionRunner, AFileThatIsNoVideoFailsWithTheSentence) {
    const auto file = vantrel::testing::clipFolder().path() / "letter.mov";
    vantrel::testing::writeBytes(file, "Dear analyst,\n");
    ProcessSuggestionRunner runner(nullptr, QStringLiteral(VANTREL_PROGRAM));
    QSignalSpy finished(&runner, &ProcessSuggestionRunner::finished);
    QSignalSpy failed(&runner, &ProcessSuggestionRunner::failed);
    runner.start(QString::fromStdString(file.string()), QRect(0, 0, 10, 10), std::nullopt,
                 std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 30000));
    EXPECT_TRUE(finished.isEmpty());
    // The sentence begins with the file's name alone, without its folder.
    EXPECT_TRUE(failed.first().first().toString().startsWith(
        QStringLiteral("letter.mov is not a video that Vantrel can read")))
        << failed.first().first().toString().toStdString();
    EXPECT_FALSE(runner.running());

    // In the analyst's language, the file's name as it is.
    QTranslator spanish;
    ASSERT_TRUE(spanish.load(QStringLiteral(":/i18n/vantrel_es.qm")));
    // Installed in the test's process only; the program that reads the file runs in another.
    QCoreApplication::installTranslator(&spanish);
    runner.start(QString::fromStdString(file.string()), QRect(0, 0, 10, 10), std::nullopt,
                 std::nullopt);
    // The spy still holds the first run's failure, so the second makes two. The result is kept and
    // asserted only after the translator is removed, so a timeout does not skip the removal.
    const bool ended = QTest::qWaitFor([&] { return failed.size() == 2; }, 30000);
    QCoreApplication::removeTranslator(&spanish);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(failed.last().first().toString().startsWith(
        QStringLiteral("letter.mov no es un vídeo que Vantrel pueda leer")))
        << failed.last().first().toString().toStdString();
}

TEST(ProcessSuggestionRunner, AMissingCodecIsNamedWithThePackagesToInstall) {
    const auto& made = clip("task", vantrel::testing::taskRecipe());
    // A GStreamer with its demuxers and converters but none of the decoders of gstreamer1.0-libav.
    const auto plugins = vantrel::testing::clipFolder().path() / "plugins";
    std::filesystem::create_directories(plugins);
    for (const char* name : {"coreelements", "typefindfunctions", "playback", "isomp4",
                             "videofilter", "videoconvertscale", "app"}) {
        // Builds names such as libgstplayback.so in the folder the build gives.
        const std::filesystem::path library =
            std::filesystem::path(VANTREL_GST_PLUGINS) / (std::string("libgst") + name + ".so");
        // Which plugins exist under which name differs between installations, so a library that is
        // not there is passed over rather than linked to nothing.
        if (std::filesystem::exists(library))
            std::filesystem::create_symlink(library, plugins / library.filename());
    }
    // GStreamer caches the plugins it finds in a registry file. One of the test's own keeps the
    // cut-down list out of the user's cache, and keeps that cache from offering the decoders left
    // out here.
    const QByteArray registry = QByteArray::fromStdString((plugins / "registry.bin").string());
    // Set in the test's own environment before start(), because the child process inherits it.
    qputenv("GST_REGISTRY_1_0", registry);
    qputenv("GST_PLUGIN_SYSTEM_PATH_1_0", QByteArray::fromStdString(plugins.string()));
    ProcessSuggestionRunner runner(nullptr, QStringLiteral(VANTREL_PROGRAM));
    QSignalSpy failed(&runner, &ProcessSuggestionRunner::failed);
    runner.start(QString::fromStdString(made.file.string()), regionOf(made.truth), std::nullopt,
                 std::nullopt);
    // The variables must be unset before any assertion can leave the test; otherwise later tests
    // in this process would start a program that finds no decoders.
    const bool ended = QTest::qWaitFor([&] { return !failed.isEmpty(); }, 30000);
    qunsetenv("GST_REGISTRY_1_0");
    qunsetenv("GST_PLUGIN_SYSTEM_PATH_1_0");
    ASSERT_TRUE(ended);
    const QString said = failed.first().first().toString();
    // Both parts are needed: the codec that is missing and the package that brings it.
    EXPECT_TRUE(said.contains(QStringLiteral("H.264"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("gstreamer1.0-libav"))) << said.toStdString();
}

TEST(ProcessSuggestionRunner, AProgramThatCrashesFailsWithoutTakingTheCallerDown) {
    // A stand-in that dies of a signal halfway, as a decoder crashing on a hostile file would.
    const auto script = vantrel::testing::clipFolder().path() / "crashing.sh";
    // Prints one progress line and then sends itself a segmentation fault; $$ is the shell's own
    // process number.
    vantrel::testing::writeBytes(script, "#!/bin/sh\necho 'progress 0.400'\nkill -SEGV $$\n");
    // A file written through a stream has no execute permission, and without it the script could
    // not be started.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ProcessSuggestionRunner runner(nullptr, QString::fromStdString(script.string()));
    QSignalSpy progress(&runner, &ProcessSuggestionRunner::progress);
    QSignalSpy failed(&runner, &ProcessSuggestionRunner::failed);
    // The script ignores its arguments, so clip.mp4 need not exist; its name matters only for the
    // sentence.
    runner.start(QStringLiteral("clip.mp4"), QRect(0, 0, 10, 10), std::nullopt, std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 30000));
    EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("clip.mp4")));
    // The progress printed before the crash is still delivered, and the crash adds none.
    EXPECT_EQ(progress.size(), 1);
}

TEST(ProcessSuggestionRunner, TheRunsLogIsNoPartOfItsSentence) {
    // A stand-in that fails as the command line does when its log is on
    // (QT_LOGGING_RULES reaches it from the window's environment).
    const auto script = vantrel::testing::clipFolder().path() / "logging.sh";
    // Only the middle line begins with "vantrel: "; the log lines around it begin with "vantrel."
    // and a category. Having one before and one after rules out simply taking the first or the
    // last line.
    vantrel::testing::writeBytes(script, "#!/bin/sh\n"
                                         "echo 'vantrel.app: Vantrel 1.0.1 on Qt 6' >&2\n"
                                         "echo 'vantrel: clip.mp4 cannot be read.' >&2\n"
                                         "echo 'vantrel.data: output file refused' >&2\n"
                                         "exit 1\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ProcessSuggestionRunner runner(nullptr, QString::fromStdString(script.string()));
    QSignalSpy failed(&runner, &ProcessSuggestionRunner::failed);
    runner.start(QStringLiteral("clip.mp4"), QRect(0, 0, 10, 10), std::nullopt, std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 30000));
    // Compared whole, so the "vantrel: " in front must be gone as well as the log lines.
    EXPECT_EQ(failed.first().first().toString(), QStringLiteral("clip.mp4 cannot be read."));
}

TEST(ProcessSuggestionRunner, CancelStopsTheRunAndNoSignalFollows) {
    vantrel::tools::ClipRecipe recipe = vantrel::testing::taskRecipe();
    // Forty seconds of video give the run enough work to be still under way when its first
    // progress arrives and it is cancelled.
    recipe.seconds = 40;
    recipe.exertions = vantrel::tools::taskExertions(40, 0.6, 2, 0.8, 2, 3);
    const auto& made = clip("long", recipe);
    ProcessSuggestionRunner runner(nullptr, QStringLiteral(VANTREL_PROGRAM));
    QSignalSpy progress(&runner, &ProcessSuggestionRunner::progress);
    QSignalSpy finished(&runner, &ProcessSuggestionRunner::finished);
    QSignalSpy failed(&runner, &ProcessSuggestionRunner::failed);
    runner.start(QString::fromStdString(made.file.string()), regionOf(made.truth), std::nullopt,
                 std::nullopt);
    // Waits for a sign of life, so that cancel() meets a program already reading frames and not
    // one just starting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !progress.isEmpty(); }, 30000));
    runner.cancel();
    // Checked without running the event loop in between: the runner is free for another start() as
    // soon as cancel() returns.
    EXPECT_FALSE(runner.running());
    // A second run after the cancelled one goes as the first would have.
    runner.start(QString::fromStdString(made.file.string()), regionOf(made.truth), 0.0, 5.0);
    // The spies are not cleared between the runs, so a late signal of the cancelled run would be
    // counted here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }, 60000));
    EXPECT_TRUE(failed.isEmpty());
    // Exactly one: the second run's.
    ASSERT_EQ(finished.size(), 1);
    const auto suggestions = finished.first().first().value<std::vector<Exertion>>();
    for (const Exertion& e : suggestions)
        EXPECT_LE(e.start.ms, 5000.0);
}

} // namespace
