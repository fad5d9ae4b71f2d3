// The recovery folder: the user's alone, read only where reading is safe,
// and a kept job that comes back to the last byte and bit.

#include "forms/main/RecoveryFile.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#ifndef _WIN32
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using vantrel::forms::RecordCommands;
using vantrel::forms::RecoveryFile;
using vantrel::forms::jobs::KeptJob;
using Why = RecoveryFile::Unreadable::Why;

#ifndef _WIN32
// Asks lstat rather than stat, so a symbolic link answers for itself and not for its target. The
// mask 07777 drops the file type and keeps the permission bits with setuid, setgid and sticky.
// When lstat fails the test is marked failed and the zeroed status gives 0.
mode_t modeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

#endif

class RecoveryFileTest : public ::testing::Test {
protected:
    QString folder() const { return QDir(dir.folder()).filePath(QStringLiteral("recovery")); }
    QString database() const { return QDir(dir.folder()).filePath(QStringLiteral("Strain.mdb")); }
    QString inFolder(const QString& name) const { return QDir(folder()).filePath(name); }

    // Index 1 is the text the tests look at again; it is the second entry of the "fields" array
    // that writtenEarlier writes by hand.
    static RecordCommands::KeptForm form(const QString& employer) {
        RecordCommands::KeptForm kept;
        kept.analysis = QStringLiteral("A new analysis");
        kept.reason = QStringLiteral("It was not part of any stored analysis.");
        kept.texts[1] = employer;
        return kept;
    }

    // A kept file as an earlier Vantrel wrote it: the folder 0755, the file 0644.
    QString writtenEarlier(const QString& name, const QString& employer) {
        EXPECT_TRUE(QDir().mkpath(folder()));
#ifndef _WIN32
        ::chmod(QFile::encodeName(folder()).constData(), 0755);
#endif
        const QString file = inFolder(name);
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before its mode is set. Path and employer go into the JSON unescaped, so
        // neither may hold a quote or a backslash.
        std::ofstream(QFile::encodeName(file).toStdString())
            << R"({"database": ")" << QFileInfo(database()).absoluteFilePath().toStdString()
            << R"(", "analysis": "A new analysis", "reason": "r", "fields": ["", ")"
            << employer.toStdString() << R"("]})";
#ifndef _WIN32
        ::chmod(QFile::encodeName(file).constData(), 0644);
#endif
        return file;
    }

    vantrel::testing::TempDir dir;
};

TEST_F(RecoveryFileTest, NewFilesAreTheUsersAloneWhateverTheUmask) {
#ifdef _WIN32
    GTEST_SKIP() << "a file's mode, owner and symbolic links are POSIX's; on Windows the recovery "
                    "folder in the user's own local data is guarded by its ACL";
#else
    // Mask 0 takes nothing away, so a file created with the usual 0666 would show as 0666, and
    // with 022 as 0644; only an explicit mode gives 0600 under all three. With 077 even the usual
    // creation would end at 0600.
    for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mask);
        QDir(folder()).removeRecursively();
        // The umask belongs to the whole process. It is put back before the ASSERT below, which
        // returns from the test on failure and would leave the mask set for the tests after it.
        const mode_t previous = ::umask(mask);
        const bool saved = RecoveryFile::save(folder(), database(), form(QStringLiteral("Acme")));
        ::umask(previous);
        ASSERT_TRUE(saved);
        EXPECT_EQ(modeOf(folder()), 0700u);
        // Hidden entries are listed too, or a temporary file with a leading dot would escape the
        // count.
        const QStringList files = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        ASSERT_EQ(files.size(), 1) << "nothing of the writing is left beside it";
        EXPECT_TRUE(files[0].endsWith(QStringLiteral(".json")));
        EXPECT_EQ(modeOf(inFolder(files[0])), 0600u);
    }
#endif
}

TEST_F(RecoveryFileTest, AFormAndAJobKeptAtOnceGetAFileEach) {
    ASSERT_TRUE(RecoveryFile::save(folder(), database(), form(QStringLiteral("Acme"))));
    KeptJob job;
    job.draft.header.title = "Pack";
    // The same folder and database as the form, so a file name taken from the database alone would
    // let the job overwrite the form.
    ASSERT_TRUE(RecoveryFile::save(folder(), database(), job));
    const RecoveryFile::Reading reading = RecoveryFile::forDatabase(folder(), database());
    EXPECT_TRUE(reading.unreadable.empty());
    ASSERT_EQ(reading.kept.size(), 2u);
    EXPECT_EQ(reading.kept[0].kind, RecoveryFile::Kept::Kind::Form);
    EXPECT_EQ(reading.kept[0].form.texts[1], QStringLiteral("Acme"));
    EXPECT_EQ(reading.kept[1].kind, RecoveryFile::Kept::Kind::Job);
    EXPECT_EQ(reading.kept[1].job.draft.header.title, "Pack");
    EXPECT_TRUE(
        RecoveryFile::forDatabase(folder(), database() + QStringLiteral(".other")).kept.empty())
        << "another database's files are not offered";
}

TEST_F(RecoveryFileTest, FilesLeftOpenToOthersAreClosedToThemAtTheNextReading) {
#ifdef _WIN32
    GTEST_SKIP() << "a file's mode, owner and symbolic links are POSIX's; on Windows the recovery "
                    "folder in the user's own local data is guarded by its ACL";
#else
    const QString mine = writtenEarlier(QStringLiteral("1-1.json"), QStringLiteral("Acme"));
    const QString other = writtenEarlier(QStringLiteral("2-1.json"), QStringLiteral("Other"));
    // Opening an existing file for writing empties it but keeps its mode, so this one is still
    // 0644 when the folder is read.
    std::ofstream(QFile::encodeName(other).toStdString())
        << R"({"database": "/elsewhere/Strain.mdb", "fields": []})";
    const RecoveryFile::Reading reading = RecoveryFile::forDatabase(folder(), database());
    // Just one file is handed over, yet both are closed to others below: the tightening does not
    // depend on which database a file names.
    ASSERT_EQ(reading.kept.size(), 1u);
    EXPECT_EQ(reading.kept[0].form.texts[1], QStringLiteral("Acme"));
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(mine), 0600u);
    EXPECT_EQ(modeOf(other), 0600u) << "another database's file too";
#endif
}

// Each of these is named and left as it is; the file of the user's beside them is read.
TEST_F(RecoveryFileTest, AFileThatIsNotSafeToReadIsNamedAndLeftAlone) {
#ifdef _WIN32
    GTEST_SKIP() << "a file's mode, owner and symbolic links are POSIX's; on Windows the recovery "
                    "folder in the user's own local data is guarded by its ACL";
#else
    // The digit in front of each name sets the order: the results are compared with the cases by
    // index, and the good file sorts last.
    const QString good = writtenEarlier(QStringLiteral("9-good.json"), QStringLiteral("Acme"));
    struct Case {
        QString name;
        Why why;
        // The encoded path goes to the POSIX calls as it is. The lambdas return void because an
        // ASSERT needs that; a failed one leaves the lambda only, not the test.
        std::function<void(const QByteArray&)> make;
    };
    std::vector<Case> cases{
        {"1-zero.json", Why::SymbolicLink,
         [](const QByteArray& path) { ASSERT_EQ(::symlink("/dev/zero", path.constData()), 0); }},
        {"2-link.json", Why::SymbolicLink,
         [&](const QByteArray& path) {
             ASSERT_EQ(::symlink(QFile::encodeName(good).constData(), path.constData()), 0);
         }},
        {"3-fifo.json", Why::NotRegular,
         [](const QByteArray& path) { ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); }},
        {"4-folder.json", Why::NotRegular,
         [](const QByteArray& path) { ASSERT_EQ(::mkdir(path.constData(), 0700), 0); }},
        {"5-large.json", Why::TooLarge,
         [](const QByteArray& path) {
             std::ofstream{path.toStdString()};
             // Stretches the empty file to one byte over the limit without writing its contents.
             ASSERT_EQ(::truncate(path.constData(), RecoveryFile::kLargest + 1), 0);
             ::chmod(path.constData(), 0644);
         }},
        {"6-garbage.json", Why::NotKept,
         [](const QByteArray& path) {
             std::ofstream{path.toStdString()} << "{\"database\": 12";
             ::chmod(path.constData(), 0644);
         }},
    };
    // Giving a file to another user takes root, so this case joins the list only then; the counts
    // below use cases.size() and fit both ways.
    if (::geteuid() == 0) {
        cases.push_back({"7-nobody.json", Why::OtherOwner, [&](const QByteArray& path) {
                             ASSERT_TRUE(QFile::copy(good, QFile::decodeName(path)));
                             const passwd* nobody = ::getpwnam("nobody");
                             ASSERT_NE(nobody, nullptr);
                             ASSERT_EQ(::chown(path.constData(), nobody->pw_uid, nobody->pw_gid),
                                       0);
                             ::chmod(path.constData(), 0644);
                         }});
    } else {
        std::cout << "[ SKIPPED ] a file of another user: only root can make one\n";
    }
    std::map<QString, mode_t> modes;
    for (const Case& c : cases) {
        c.make(QFile::encodeName(inFolder(c.name)));
        modes[c.name] = modeOf(inFolder(c.name));
    }

    const RecoveryFile::Reading reading = RecoveryFile::forDatabase(folder(), database());

    ASSERT_EQ(reading.kept.size(), 1u);
    EXPECT_EQ(reading.kept[0].file, good);
    ASSERT_EQ(reading.unreadable.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name.toStdString());
        EXPECT_EQ(reading.unreadable[i].file, inFolder(cases[i].name));
        EXPECT_EQ(reading.unreadable[i].why, cases[i].why);
        // QFileInfo::exists follows a link and answers for the target, so isSymLink is asked first
        // to count the link itself.
        EXPECT_TRUE(QFileInfo(inFolder(cases[i].name)).isSymLink() ||
                    QFileInfo::exists(inFolder(cases[i].name)))
            << "left where it is";
        // The garbage file's mode is left out: it is the user's own regular file of allowed size,
        // and such files are closed to others when the folder is read, from 0644 to 0600 in the
        // test before this one.
        if (cases[i].why != Why::NotKept)
            EXPECT_EQ(modeOf(inFolder(cases[i].name)), modes[cases[i].name]) << "and as it is";
    }
    EXPECT_EQ(modeOf(QStringLiteral("/dev/zero")), 0666u) << "what a link points to is untouched";
#endif
}

TEST_F(RecoveryFileTest, AFolderThatIsNoFolderIsNamed) {
#ifdef _WIN32
    GTEST_SKIP()
        << "the Windows reader of the recovery folder does not tell a file in its place from an "
           "empty folder";
#else
    std::ofstream{QFile::encodeName(folder()).toStdString()} << "x";
    const RecoveryFile::Reading reading = RecoveryFile::forDatabase(folder(), database());
    ASSERT_EQ(reading.unreadable.size(), 1u);
    EXPECT_EQ(reading.unreadable[0].why, Why::NotAFolder);
    // Saving has to fail as well, since no folder can be made where a plain file stands.
    EXPECT_FALSE(RecoveryFile::save(folder(), database(), form(QStringLiteral("Acme"))));
#endif
}

TEST_F(RecoveryFileTest, AKeptJobComesBackToTheLastByteAndBit) {
    KeptJob job;
    // The byte strings carry explicit lengths and bytes that are not UTF-8: "Pack " is 5, the two
    // odd bytes make 7 and " line" makes 12. A detour through QString would replace such bytes.
    job.draft.header = {12,
                        "Assembly",
                        std::string("Pack \xff\xfe line", 12),
                        "2024-03-01",
                        "R. Moore",
                        std::string("Lift \xff less", 11),
                        7,
                        std::nullopt,
                        {}};
    // The draft holds text as typed, finished or not, so "2.", "half-typed 1e" and a line break
    // must return unchanged. A null QString equals an empty one, so the comparison does not tell
    // those two apart.
    job.draft.tasks = {
        {31,
         QStringLiteral("Fold %1 boxes"),
         QStringLiteral("6.5"),
         {{41, QStringLiteral("lift"), QStringLiteral("3.33333333333333"),
           vantrel::data::jobs::IntensityScale::BorgCR10, QStringLiteral("10"),
           QStringLiteral("2."), QStringLiteral("flexion"), QStringLiteral("")},
          {0, QStringLiteral("new\nline"), QStringLiteral("0.3"),
           vantrel::data::jobs::IntensityScale::Fraction, QString(),
           QStringLiteral("half-typed 1e"), QStringLiteral("extension"), QStringLiteral("20")}}}};
    vantrel::data::jobs::Job shown = job.draft.header;
    // This is 2 to the power 53 plus 1, the first whole number a double cannot hold; kept as a
    // plain JSON double it would return as 9007199254740992.
    shown.proposalOf = 9007199254740993LL;
    // Values that show up a shortened number: 0.1 + 0.2 is 0.30000000000000004, which 15 digits
    // turn into 0.3, and 1e-300 vanishes in fixed notation.
    vantrel::data::jobs::Subtask subtask{
        41, "lift", {1.0 / 3 * 0.999999999999, 0.1 + 0.2, 1e-300, {}, 89.99999999999999}, {}};
    subtask.inputs.posture = vantrel::model::rsi::Posture::Flexion;
    subtask.scale = vantrel::data::jobs::IntensityScale::BorgCR10;
    shown.tasks = {{31, std::string("\x80 task", 6), 6.5, {subtask}}};
    job.shown = shown;
    job.hint = QStringLiteral("The 1995 analysis rated intensity \"Hard\".");

    ASSERT_TRUE(RecoveryFile::save(folder(), database(), job));
    const RecoveryFile::Reading reading = RecoveryFile::forDatabase(folder(), database());
    ASSERT_EQ(reading.kept.size(), 1u);
    const KeptJob& back = reading.kept[0].job;
    EXPECT_EQ(back.draft.header, job.draft.header);
    EXPECT_EQ(back.draft.tasks, job.draft.tasks);
    ASSERT_TRUE(back.shown);
    EXPECT_EQ(*back.shown, *job.shown);
    EXPECT_EQ(back.hint, job.hint);

    KeptJob blank;
    ASSERT_TRUE(RecoveryFile::save(folder(), database() + "2", blank));
    const auto again = RecoveryFile::forDatabase(folder(), database() + "2");
    ASSERT_EQ(again.kept.size(), 1u);
    EXPECT_FALSE(again.kept[0].job.shown) << "a new job stays new";
}

TEST(KeptJobJson, WhatIsNoKeptJobIsRefused) {
    for (const char* text :
         {R"({})", R"({"draft": {"header": {"id": "x"}, "tasks": []}})",
          R"({"draft": {"header": {"id": 1, "department": "", "title": "", "date": "",
             "analyst": ""}, "tasks": [{"name": "t", "hours": 1, "subtasks": []}]}})",
          R"({"draft": {"header": {"id": 1, "department": "", "title": "", "date": "",
             "analyst": ""}, "tasks": []}, "shown": 5})",
          R"({"draft": {"header": {"id": 1, "department": {"base64": "*"}, "title": "",
             "date": "", "analyst": ""}, "tasks": []}})"}) {
        // Each text has to stay well-formed JSON: one that does not parse gives an empty object
        // and would merely repeat the first case.
        SCOPED_TRACE(text);
        EXPECT_FALSE(vantrel::forms::jobs::keptJobFromJson(
            QJsonDocument::fromJson(QByteArray(text)).object()));
    }
}

} // namespace
