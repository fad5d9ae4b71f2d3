#pragma once

#include <QString>

#include <filesystem>
#include <string>

namespace vantrel::platform {

inline const QString kDatabaseFileName = QStringLiteral("Strain.mdb");
inline const QString kHelpFileName = QStringLiteral("StrainHelp.hlp");
// The analyst's own data and settings folders are named so.
inline const QString kApplicationFolder = QStringLiteral("Vantrel");

// Where this run keeps its analyses and finds its help. Decided once, at
// start, by locateAppFiles(); the windows take the paths as they are given.
struct AppFiles {
    QString database;
    QString helpFile;
    // The database a run opens when none is named: the window names any
    // other in its caption. Empty when it is not known.
    QString usualDatabase;

    // Both in one folder, as a portable copy and the build folder keep them.
    static AppFiles inFolder(const QString& folder);
};

// The folders the decision looks at.
struct Installation {
    QString programDir;  // the folder of the executable
    QString sharedDir;   // where an installed program finds the empty database and the help
    QString userDataDir; // the analyst's own data folder
    // The analyst's settings file: its line database=postgresql://... names
    // the team database to open when the command line names none.
    QString settingsFile;

    // The running program's: its folder, the shared folder the install rules
    // place beside it (../share/vantrel), Vantrel in the user's data folder
    // (~/.local/share/Vantrel) and in the user's settings folder, whatever
    // the application's name is at the time. Needs a QCoreApplication.
    static Installation ofThisProgram();
};

struct LocatedFiles {
    AppFiles files;
    QString error; // empty when the files can be used
};

// True for a connection URI of a team database on a PostgreSQL server
// (postgresql:// or postgres://) rather than a file.
bool isServerAddress(const QString& database);

// A file's name as the system gives it (a command-line argument), as a
// QString that keeps it whole: each byte that is no UTF-8 becomes one of
// U+DC80 to U+DCFF, which no text holds, so that nativePath gives the same
// bytes back and the file opens.
QString fromNativeName(const std::string& bytes);
QString fromNativePath(const std::filesystem::path& file);
// The name's bytes again: UTF-8, but U+DC80 to U+DCFF back as the byte each stands for.
std::filesystem::path nativePath(const QString& file);
// The name for a message: each byte that is no UTF-8 as \xE9.
QString shownName(const QString& file);

// Empty when `database`, a file the analyst named, can be opened as the
// database; otherwise why not. Nothing is created for a name here (the
// window may offer it); a team database's URI is taken as it is (the server
// checks it when it is opened).
QString checkChosenDatabase(const QString& database);

// The database, in this order: the one the analyst named; the team database
// the settings file names; Strain.mdb in the
// program's folder (portable use); for an installed program (the shared
// empty database is there, or the program's folder cannot be written) the
// analyst's data folder, whose Strain.mdb is made once from the shared empty
// one and never overwritten; otherwise the program's folder, where the
// window then says the file is missing. Nothing is created anywhere else.
// The help file is the program's own, else the shared one.
LocatedFiles locateAppFiles(const Installation& where, const QString& chosenDatabase = {});

// The files of this run: locateAppFiles for this program's installation. The
// window and every command that uses the usual database ask here, so that
// they all use the same one.
LocatedFiles locateThisRunsFiles(const QString& chosenDatabase = {});

} // namespace vantrel::platform
