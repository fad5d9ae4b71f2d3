#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vantrel::app {

// What the command line asks of this run. An option of the program is a row
// of the option list in CommandLine.cpp and, where it carries a value, a
// member here that parseCommandLine() fills.
struct CommandLine {
    enum class Action {
        OpenWindow, // start the program
        Exit,       // print output and error, exit with exitCode, no window
        // Only options the toolkit takes for itself (-platform, -style, ...)
        // were not understood: parse again once the application has taken them.
        ParseAfterToolkit,
        ImportAccess,       // convert importFrom into the new database importTo, no window
        ExportCsv,          // write every analysis of the database to csvFile, no window
        CreateTeamDatabase, // make table Strain in the team database teamDatabase, no window
        CopyAnalyses,       // copy every analysis of copyFrom into copyTo, no window
        ScoreJobs,          // score the sub-tasks of scoreJobsIn into scoreJobsOut, no window
        SuggestExertions,   // the exertions the motion in a video suggests, into suggestOut
    };
    Action action = Action::OpenWindow;
    int exitCode = 0;
    QString output;       // for standard output: help, version
    QString error;        // for standard error: "vantrel: ..." and a hint
    bool verbose = false; // --verbose: every logging category of the program writes all

    // FILE, URI, --database FILE or --database URI (a team database on a
    // PostgreSQL server); empty for the usual database.
    QString database;

    QString importFrom, importTo;      // --import-access OLD.mdb NEW.mdb
    QString csvFile;                   // --export-csv FILE.csv
    bool exactCsv = false;             // --exact: texts as stored, no formula guard
    QString teamDatabase;              // --create-team-database URI
    QString copyFrom, copyTo;          // --copy FROM TO
    QString scoreJobsIn, scoreJobsOut; // --score-jobs IN.csv OUT.csv
    // --suggest-exertions VIDEO --region X,Y,W,H [--from S] [--to S] [--progress] OUT.csv
    QString suggestVideo, suggestOut;
    int regionX = 0, regionY = 0, regionWidth = 0, regionHeight = 0;
    std::optional<double> suggestFrom, suggestTo;
    bool suggestProgress = false;
};

// arguments as QCoreApplication::arguments() gives them, the program first.
CommandLine parseCommandLine(const QStringList& arguments);

} // namespace vantrel::app
