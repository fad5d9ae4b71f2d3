// Where the database and the help file are: the program's folder, the
// analyst's data folder made from the shared empty database, or a named file.

#include "platform/AppFiles.h"
#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <fstream>

using vantrel::platform::AppFiles;
using vantrel::platform::checkChosenDatabase;
using vantrel::platform::Installation;
using vantrel::platform::locateAppFiles;

namespace {

// A program folder, a shared folder and a data folder of the test's own.
class Folders {
public:
    // Only home itself is made, not the data folder below it. A database that turns up at
    // home/.local/share/Vantrel therefore shows that locateAppFiles created the missing folders
    // too.
    Folders() {
        for (const char* name : {"program", "share", "home"})
            QDir(m_root.folder()).mkdir(QString::fromLatin1(name));
    }
    // The order is program folder, shared folder, data folder. No settings file is named here; the
    // team database test adds one to its own copy.
    Installation installation() const {
        return {path("program"), path("share"), path("home/.local/share/Vantrel")};
    }
    // Purely a join: the path need not exist, and an empty name gives the root itself, which the
    // relative-name and byte-name tests use.
    QString path(const QString& relative) const { return QDir(m_root.folder()).filePath(relative); }
    // The parent folder must exist, since QFile makes none. Opening with WriteOnly empties an
    // existing file first, so a second write replaces the contents. A failed ASSERT leaves this
    // method only: the test is marked as failed but runs on.
    void write(const QString& relative, const QByteArray& contents) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // A missing file reads the same as an empty one. Where it matters whether a file exists, the
    // tests compare files() instead.
    QByteArray read(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Every file below the root, for "nothing else was created".
    QStringList files() const {
        // Lists files alone, so an empty folder that was created does not show up here.
        QStringList found;
        // Hidden is needed to go down into .local, where the analyst's database lies. Without it a
        // database created there would go unnoticed.
        QDirIterator it(m_root.folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found += QDir(m_root.folder()).relativeFilePath(it.next());
        // The file system returns entries in no fixed order, and the tests compare whole lists, so
        // they are sorted first.
        found.sort();
        return found;
    }

private:
    vantrel::testing::TempDir m_root;
};

// Relative to the root, and inside the data folder that installation() returns; the two have to
// change together.
const QString kUserDatabase = QStringLiteral("home/.local/share/Vantrel/Strain.mdb");

} // namespace

// Works on the text of the paths alone: none of these folders has to exist.
TEST(AppFiles, InFolderJoinsTheFolderAndTheFileNamesWithoutDoubledSeparators) {
    struct Case {
        const char* folder;
        const char* database;
    };
    // Any number of trailing separators ends up as one. The root is the edge case, where the only
    // slash is also the whole folder: "/" must give "/Strain.mdb", neither "//Strain.mdb" nor a
    // relative name.
    for (const Case& c :
         {Case{"/opt/vantrel", "/opt/vantrel/Strain.mdb"},
          Case{"/opt/vantrel/", "/opt/vantrel/Strain.mdb"},
          Case{"/opt/vantrel//", "/opt/vantrel/Strain.mdb"}, Case{"/", "/Strain.mdb"},
          Case{"relative/dir/", "relative/dir/Strain.mdb"}}) {
        const AppFiles files = AppFiles::inFolder(QString::fromLatin1(c.folder));
        EXPECT_EQ(files.database, QString::fromLatin1(c.database)) << c.folder;
        EXPECT_EQ(QFileInfo(files.helpFile).fileName(), QStringLiteral("StrainHelp.hlp"));
        // The help file must lie in the same folder as the database, whichever spelling of the
        // folder was passed in.
        EXPECT_EQ(QFileInfo(files.helpFile).path(), QFileInfo(files.database).path());
    }
}

// Both databases exist here, so the test shows that the one beside the program goes before the
// shared one.
TEST(LocateAppFiles, APortableCopyKeepsTheDatabaseBesideTheProgram) {
    Folders folders;
    folders.write("program/Strain.mdb", "portable");
    folders.write("share/Strain.mdb", "empty");
    // Taken after the setup and before the call, so any difference later comes from
    // locateAppFiles.
    const QStringList before = folders.files();
    const auto located = locateAppFiles(folders.installation());
    EXPECT_TRUE(located.error.isEmpty()) << located.error.toStdString();
    EXPECT_EQ(located.files.database, folders.path("program/Strain.mdb"));
    EXPECT_EQ(folders.files(), before) << "nothing is created";
}

TEST(LocateAppFiles, AnInstalledProgramMakesTheAnalystsDatabaseOnceFromTheSharedEmptyOne) {
    Folders folders;
    folders.write("share/Strain.mdb", "empty");
    // Installed files are read-only; the analyst's copy must still take writes.
    QFile(folders.path("share/Strain.mdb")).setPermissions(QFileDevice::ReadOwner);

    // The program folder can be written but holds no database. The shared empty one being there is
    // what makes this an installed program, and its contents are copied to the data folder.
    const auto first = locateAppFiles(folders.installation());
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.files.database, folders.path(kUserDatabase));
    EXPECT_EQ(folders.read(kUserDatabase), "empty");
    // A plain file copy carries the source's permissions along, which here are read-only, so write
    // permission has to be added to the copy.
    EXPECT_TRUE(QFile(folders.path(kUserDatabase)).permissions() & QFileDevice::WriteOwner);
    // The expected names stand in sorted order, as files() returns them: "home" comes before
    // "share".
    EXPECT_EQ(folders.files(), (QStringList{kUserDatabase, "share/Strain.mdb"}))
        << "only the analyst's database is new";

    // Second start: the analyst's work is there and is never replaced.
    folders.write(kUserDatabase, "the analyst's work");
    // The shared file still says "empty", so a second copy would show at once in the contents read
    // below.
    const auto second = locateAppFiles(folders.installation());
    EXPECT_TRUE(second.error.isEmpty());
    EXPECT_EQ(second.files.database, folders.path(kUserDatabase));
    EXPECT_EQ(folders.read(kUserDatabase), "the analyst's work");
}

// With no database anywhere and a writable program folder, the answer stays the path beside the
// program. It is returned without an error although no file is there, so a caller cannot take an
// empty error to mean that the database exists.
TEST(LocateAppFiles, ABuildFolderWithoutItsDatabaseCreatesNothing) {
    Folders folders;
    const auto located = locateAppFiles(folders.installation());
    EXPECT_TRUE(located.error.isEmpty());
    EXPECT_EQ(located.files.database, folders.path("program/Strain.mdb"))
        << "the window then says which file is missing";
    EXPECT_TRUE(folders.files().isEmpty()) << folders.files().join(", ").toStdString();
}

// Differs from the build folder case only in the program folder's permissions: once it cannot be
// written, the answer moves from program/Strain.mdb to the analyst's path.
TEST(LocateAppFiles, AReadOnlyProgramFolderWithoutTheSharedDatabaseIsNeverWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder's permissions are ACLs on Windows, which Qt's permission bits do "
                    "not set";
#else
    // Permission bits do not stop root, so the folder would still count as writable and the test
    // would check the wrong case.
    if (geteuid() == 0)
        GTEST_SKIP() << "every folder can be written by root";
#endif
    Folders folders;
    QFile(folders.path("program")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const auto located = locateAppFiles(folders.installation());
    // The folder is read-only for the one call and gets its write permission back before anything
    // is checked.
    QFile(folders.path("program"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(located.files.database, folders.path(kUserDatabase));
    EXPECT_TRUE(folders.files().isEmpty()) << "no database without the empty one to copy";
}

TEST(LocateAppFiles, ANamedFileIsUsedAsItIsAndAMissingOneIsAnErrorNeverAFile) {
    Folders folders;
    folders.write("program/Strain.mdb", "portable");
    folders.write("client.mdb", "client");
    folders.write("share/Strain.mdb", "empty");
    const QStringList before = folders.files();

    // The portable database is there as well, so this also shows that a named file goes before it.
    const auto named = locateAppFiles(folders.installation(), folders.path("client.mdb"));
    EXPECT_TRUE(named.error.isEmpty());
    EXPECT_EQ(named.files.database, folders.path("client.mdb"));

    struct Case {
        QString name;
        const char* problem;
    };
    // One name leads to nothing, the other to something that exists but cannot be a database; each
    // has its own wording.
    for (const Case& c : {Case{folders.path("missing.mdb"), "no such file"},
                          Case{folders.path("home"), "is a folder"}}) {
        const auto refused = locateAppFiles(folders.installation(), c.name);
        EXPECT_TRUE(refused.error.contains(c.name)) << refused.error.toStdString();
        EXPECT_TRUE(refused.error.contains(QString::fromLatin1(c.problem)))
            << refused.error.toStdString();
        // The refusal is passed on word for word, so both functions must keep giving the same text
        // for the same name.
        EXPECT_EQ(refused.error, checkChosenDatabase(c.name));
    }
    EXPECT_EQ(folders.files(), before) << "neither the named file nor the analyst's is created";
}

#ifdef _WIN32
// Windows names its devices and pipes; each is refused for what it is.
TEST(LocateAppFiles, WhatIsNoRegularFileIsRefusedForWhatItIs) {
    Folders folders;
    struct Case {
        QString name;
        const char* problem;
    };
    for (const Case& c :
         {Case{QStringLiteral("NUL"), ": is a device, not a database file."},
          Case{QStringLiteral("\\\\.\\COM1"), ": is a device, not a database file."},
          Case{QStringLiteral("\\\\.\\pipe\\vantrel"),
               ": is a named pipe (FIFO), not a database file."},
          Case{folders.path("home"), ": is a folder, not a database file."}}) {
        SCOPED_TRACE(c.name.toStdString());
        // The whole message is compared, and it starts with the name exactly as given: NUL must
        // not be turned into a path in some folder first.
        EXPECT_EQ(checkChosenDatabase(c.name), c.name + QString::fromLatin1(c.problem));
        EXPECT_EQ(locateAppFiles(folders.installation(), c.name).error,
                  checkChosenDatabase(c.name));
    }
}

// A Windows name is UTF-16 from the command line to the file: one that no
// code page spells is found and kept whole.
TEST(LocateAppFiles, ANameOutsideEveryCodePageIsFoundAndKeptWhole) {
    Folders folders;
    // The last character before .mdb lies beyond the first Unicode plane and takes two UTF-16
    // units, so the name also catches code that handles one unit at a time.
    const QString name = folders.path(QStringLiteral("an\u00e1lisis \u65e5\u672c \U0001F4C1.mdb"));
    { std::ofstream(vantrel::platform::nativePath(name)) << "x"; }
    // The file was created through the standard library with nativePath and is looked up through
    // Qt, so the two must agree on the name.
    EXPECT_TRUE(QFileInfo::exists(name)) << "the name reached the file system whole";
    EXPECT_TRUE(checkChosenDatabase(name).isEmpty()) << checkChosenDatabase(name).toStdString();
    const auto located = locateAppFiles(folders.installation(), name);
    EXPECT_TRUE(located.error.isEmpty());
    EXPECT_EQ(located.files.database, name);
    // The two conversions must undo each other, or a name would change on its way to the file and
    // back.
    EXPECT_EQ(vantrel::platform::fromNativePath(vantrel::platform::nativePath(name)), name);
    EXPECT_EQ(vantrel::platform::shownName(name), name);
}
#else
// Only looked at, never opened: a named pipe would keep the run waiting.
TEST(LocateAppFiles, WhatIsNoRegularFileIsRefusedForWhatItIs) {
    Folders folders;
    const QString fifo = folders.path("pipe.mdb");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = folders.path("link.mdb");
    // The link is judged by what it leads to: the message expected for it below is that of the
    // pipe, under the link's own name.
    ASSERT_TRUE(QFile::link(fifo, link));
    struct Case {
        QString name;
        const char* problem;
    };
    // One case each for a pipe, a link to it, a character device and a folder, all of which exist,
    // so "no such file" would be the wrong answer.
    for (const Case& c : {Case{fifo, ": is a named pipe (FIFO), not a database file."},
                          Case{link, ": is a named pipe (FIFO), not a database file."},
                          Case{QStringLiteral("/dev/zero"), ": is a device, not a database file."},
                          Case{folders.path("home"), ": is a folder, not a database file."}}) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(checkChosenDatabase(c.name), c.name + QString::fromLatin1(c.problem));
        EXPECT_EQ(locateAppFiles(folders.installation(), c.name).error,
                  checkChosenDatabase(c.name));
    }
}

// A name as the command line gives it, with a byte that is no UTF-8: found,
// kept whole on its way to the file, and shown with the byte as \xE9.
TEST(LocateAppFiles, ANameThatIsNoUtf8IsFoundAndShownReadably) {
    Folders folders;
    const std::string folder = vantrel::platform::nativePath(folders.path("")).native();
    // The byte 0xE9 would start a three-byte UTF-8 sequence, which the dot after it cannot
    // continue. The dot also ends the escape in the source: \x takes in every hex digit that
    // follows, so a letter from a to f there would change the byte.
    const std::string bytes = folder + "/caf\xe9.mdb";
    { std::ofstream(bytes) << "x"; }
    // The QString has to carry the odd byte in a form that nativePath can turn back. A conversion
    // that put a replacement character in its place would lose the file.
    const QString name = vantrel::platform::fromNativeName(bytes);
    EXPECT_EQ(vantrel::platform::nativePath(name).native(), bytes);
    EXPECT_TRUE(checkChosenDatabase(name).isEmpty()) << checkChosenDatabase(name).toStdString();
    const auto located = locateAppFiles(folders.installation(), name);
    EXPECT_TRUE(located.error.isEmpty());
    EXPECT_EQ(vantrel::platform::nativePath(located.files.database).native(), bytes);

    // Only the 0xE9 file exists, so the same name with 0xE8 is missing and leads to a message that
    // has to show the byte.
    const QString missing = vantrel::platform::fromNativeName(folder + "/caf\xe8.mdb");
    // The doubled backslash in the literal stands for one, so the message holds the four
    // characters \xE8 in place of the byte, with the hex digits in capitals.
    EXPECT_EQ(checkChosenDatabase(missing), vantrel::platform::fromNativeName(folder) +
                                                QStringLiteral("/caf\\xE8.mdb: no such file."));
    // Valid UTF-8, and characters beyond the first plane, stay as they are.
    const std::string text = "Bj\xc3\xb6rk \xf0\x9f\x93\x81.mdb";
    // The bytes 0xC3 0xB6 are one letter, and the four bytes before .mdb are U+1F4C1, which
    // becomes two UTF-16 units in the QString.
    EXPECT_EQ(vantrel::platform::fromNativeName(text), QString::fromUtf8(text.c_str()));
    EXPECT_EQ(vantrel::platform::nativePath(QString::fromUtf8(text.c_str())).native(), text);
    EXPECT_EQ(vantrel::platform::shownName(QString::fromUtf8(text.c_str())),
              QString::fromUtf8(text.c_str()));
}
#endif

// The window names every database but the usual one in its caption; naming
// a file must not make the usual one, which is only known by its path.
TEST(LocateAppFiles, TheUsualDatabaseIsKnownWhenAnotherIsNamedAndIsNotMadeForIt) {
    Folders portableFolders;
    portableFolders.write("program/Strain.mdb", "portable");
    Folders installedFolders;
    installedFolders.write("share/Strain.mdb", "empty");
    // Covers both ways to have a usual database. For the portable copy it is an existing file; for
    // the installed program it is a path where nothing has been made yet. Pointers are used so
    // that both Folders objects keep their own root.
    for (const auto& [folders, usual] :
         {std::pair<const Folders*, QString>{&portableFolders,
                                             portableFolders.path("program/Strain.mdb")},
          std::pair<const Folders*, QString>{&installedFolders,
                                             installedFolders.path(kUserDatabase)}}) {
        folders->write("client.mdb", "client");
        // Includes client.mdb, so just files made by the call itself can make a difference.
        const QStringList before = folders->files();
        const auto named = locateAppFiles(folders->installation(), folders->path("client.mdb"));
        EXPECT_EQ(named.files.database, folders->path("client.mdb"));
        EXPECT_EQ(named.files.usualDatabase, usual);
        EXPECT_EQ(folders->files(), before);
        // Must come after the file comparison: without a name, this call does create the analyst's
        // database in the installed case.
        EXPECT_EQ(locateAppFiles(folders->installation()).files.usualDatabase, usual);
    }
    EXPECT_EQ(AppFiles::inFolder("/opt/vantrel").usualDatabase, "/opt/vantrel/Strain.mdb");
}

// The name is resolved during the call: by the time the result is compared, the current folder is
// already a different one.
TEST(LocateAppFiles, ARelativeNameIsMadeAbsolute) {
    Folders folders;
    folders.write("client.mdb", "client");
    // The current folder belongs to the whole process, so it is put back right after the call,
    // before any check.
    const QString here = QDir::currentPath();
    QDir::setCurrent(folders.path(""));
    const auto located = locateAppFiles(folders.installation(), QStringLiteral("client.mdb"));
    QDir::setCurrent(here);
    EXPECT_TRUE(located.error.isEmpty());
    EXPECT_EQ(located.files.database, folders.path("client.mdb"));
}

TEST(LocateAppFiles, TheHelpFileIsTheProgramsOwnElseTheSharedOne) {
    struct Case {
        bool inProgram;
        bool inShare;
        const char* expected;
    };
    // The program's help file goes before the shared one. With neither there, the program's path
    // is still returned, so the result may name a file that does not exist.
    for (const Case& c :
         {Case{true, true, "program/StrainHelp.hlp"}, Case{false, true, "share/StrainHelp.hlp"},
          Case{false, false, "program/StrainHelp.hlp"}}) {
        // A new set of folders for each case, so that a help file from the case before cannot
        // decide this one.
        Folders folders;
        if (c.inProgram)
            folders.write("program/StrainHelp.hlp", "help");
        if (c.inShare)
            folders.write("share/StrainHelp.hlp", "help");
        EXPECT_EQ(locateAppFiles(folders.installation()).files.helpFile,
                  folders.path(QString::fromLatin1(c.expected)))
            << c.expected;
    }
}

// A team database comes from the command line or from the analyst's settings
// file, which names nothing else; the URI is taken as it is.
TEST(LocateAppFiles, ATeamDatabaseComesFromTheCommandLineOrTheSettingsFile) {
    const QString team = QStringLiteral("postgresql://db.example.org/team?sslmode=verify-full");
    Folders folders;
    folders.write("program/Strain.mdb", "portable");
    Installation where = folders.installation();
    where.settingsFile = folders.path("home/.config/Vantrel/vantrel.ini");
    EXPECT_EQ(locateAppFiles(where).files.database, folders.path("program/Strain.mdb"))
        << "no settings file: the usual database";

    // The URI comes back unchanged: it is neither made absolute like a relative file name nor
    // refused as a missing file.
    const auto named = locateAppFiles(where, team);
    EXPECT_EQ(named.files.database, team);
    EXPECT_TRUE(named.error.isEmpty()) << named.error.toStdString();

    // write() makes no folders, so the settings folder has to be there first.
    QDir().mkpath(folders.path("home/.config/Vantrel"));
    // [General] is the group in which QSettings keeps keys that have no group of their own in an
    // INI file.
    folders.write("home/.config/Vantrel/vantrel.ini",
                  "[General]\ndatabase=" + team.toUtf8() + "\n");
    const auto fromSettings = locateAppFiles(where);
    EXPECT_EQ(fromSettings.files.database, team);
    EXPECT_TRUE(fromSettings.error.isEmpty());
    // The settings still name the team database here, which gives the order: command line, then
    // settings file, then the usual database.
    EXPECT_EQ(locateAppFiles(where, folders.path("program/Strain.mdb")).files.database,
              folders.path("program/Strain.mdb"))
        << "the command line goes first";

    // Replaces the team entry in the same file, so the settings have to be read again at each
    // call. A path there is passed over without falling back on the earlier URI.
    folders.write("home/.config/Vantrel/vantrel.ini",
                  "[General]\ndatabase=/elsewhere/Strain.mdb\n");
    EXPECT_EQ(locateAppFiles(where).files.database, folders.path("program/Strain.mdb"))
        << "a file in the settings is not taken";
}
