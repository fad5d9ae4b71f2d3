// The command line: GNU help and version, the database to open, and mistakes
// reported with the exit status 2 before any window opens.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

using vantrel::app::CommandLine;
using vantrel::app::parseCommandLine;

namespace {

// Hands parseCommandLine a list shaped like argv, with the program's name in front, so the tests
// write only what a user types after it. The list is taken by value: the prepend changes this
// copy, and the caller's list can still be printed or parsed again.
CommandLine parse(QStringList arguments) {
    arguments.prepend(QStringLiteral("vantrel"));
    return parseCommandLine(arguments);
}

} // namespace

// One field receives the database however it is written, and the text arrives unchanged, spaces
// and leading dashes included.
TEST(CommandLine, NamesTheDatabaseToOpen) {
    struct Case {
        QStringList arguments;
        QString database;
    };
    // The first row has no arguments and expects an empty database, which stands for the usual
    // one. In the last row "--" ends the options, so "--odd-name.mdb" is taken as a file; without
    // it the leading dashes would make it an unknown option, as "--bogus" is below.
    for (const Case& c : {
             Case{{}, {}},
             Case{{"client.mdb"}, "client.mdb"},
             Case{{"--database", "site a.mdb"}, "site a.mdb"},
             Case{{"--database=/srv/site.mdb"}, "/srv/site.mdb"},
             Case{{"-d", "x.mdb"}, "x.mdb"},
             Case{{"--", "--odd-name.mdb"}, "--odd-name.mdb"},
         }) {
        const CommandLine command = parse(c.arguments);
        // EXPECT rather than ASSERT lets the loop go on after a failing row, so the joined
        // arguments are printed to tell which row it was.
        EXPECT_EQ(command.action, CommandLine::Action::OpenWindow)
            << c.arguments.join(' ').toStdString();
        EXPECT_EQ(command.database, c.database) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(command.output.isEmpty() && command.error.isEmpty());
    }
}

TEST(CommandLine, HelpAndVersionPrintAndExitZero) {
    // The third list puts a file before --help: help wins over opening the window, wherever it
    // stands.
    for (const QStringList& arguments :
         {QStringList{"--help"}, QStringList{"-h"}, QStringList{"client.mdb", "--help"}}) {
        const CommandLine help = parse(arguments);
        EXPECT_EQ(help.action, CommandLine::Action::Exit);
        EXPECT_EQ(help.exitCode, 0);
        // The usage line must come first. The texts checked below are looked for with contains, so
        // their order in the help is left open.
        EXPECT_TRUE(help.output.startsWith("Usage: vantrel [OPTION]... [FILE|URI]\n"))
            << help.output.toStdString();
        // Each entry is a whole help line with its padding and line end, so a changed column width
        // fails here too. Pieces without a comma between them join into one entry: "or " and
        // "URIs) and exit\n" finish the --copy line.
        for (const char* line :
             {"  -d, --database FILE|URI              open FILE, or the team database at URI, "
              "instead of the usual one\n",
              "  -h, --help                           display this help and exit\n",
              "      --version                        output version information and exit\n",
              "      --import-access OLD.mdb NEW.mdb  convert the Access database OLD.mdb into "
              "NEW.mdb and exit\n",
              "      --export-csv FILE.csv            write every analysis to FILE.csv and exit\n",
              "      --create-team-database URI       make table Strain in the team database at "
              "URI, unless it is there, and exit\n",
              "      --copy FROM TO                   copy every analysis of FROM into TO (files "
              "or "
              "URIs) and exit\n"})
            EXPECT_TRUE(help.output.contains(QString::fromLatin1(line))) << line;
        EXPECT_TRUE(help.error.isEmpty());
        // What each way of writing a CSV file does, and what a copy converts.
        for (const char* text :
             {"      --exact                          with --export-csv or --score-jobs: write "
              "every text exactly as stored",
              "with a leading ' so that spreadsheets show it as\ntext; with --exact",
              "\n--score-jobs takes rows as one job when they have the same job_id",
              "From file to file every value keeps how it is stored",
              "To a team\ndatabase every value goes as the text Vantrel shows for it",
              "From a team database every value arrives as text."})
            EXPECT_TRUE(help.output.contains(QString::fromLatin1(text))) << text;
    }
    // VANTREL_TEST_VERSION has to expand to a string literal, because it is joined with its
    // neighbours at compile time. The line end after it keeps a longer version number from
    // matching; more text may follow on later lines.
    const CommandLine version = parse({"--version"});
    EXPECT_EQ(version.action, CommandLine::Action::Exit);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.output.startsWith("vantrel " VANTREL_TEST_VERSION "\n"))
        << version.output.toStdString();
    EXPECT_TRUE(version.error.isEmpty());
}

TEST(CommandLine, MistakesExitTwoWithAHint) {
    struct Case {
        QStringList arguments;
        const char* problem;
    };
    // "--database" lacks its value altogether, while "--database=" gives an empty one, and each
    // has its own message. A file after --database counts as a second database just as two bare
    // files do. --exact is refused with or without a file, because neither row exports anything.
    for (const Case& c : {
             Case{{"--bogus"}, "'bogus'"},
             Case{{"a.mdb", "b.mdb"}, "only one database"},
             Case{{"--database", "a.mdb", "b.mdb"}, "only one database"},
             Case{{"--database"}, "--database"},
             Case{{"--database="}, "needs the name of a file"},
             Case{{"--version", "extra"}, "unexpected argument 'extra' after --version"},
             Case{{"--exact"}, "--exact goes with --export-csv"},
             Case{{"--exact", "a.mdb"}, "--exact goes with --export-csv"},
         }) {
        const CommandLine command = parse(c.arguments);
        EXPECT_EQ(command.action, CommandLine::Action::Exit) << c.problem;
        EXPECT_EQ(command.exitCode, 2) << c.problem;
        EXPECT_TRUE(command.output.isEmpty());
        // The message is checked in three parts: the program's name at the start, a fragment
        // naming the problem, and the hint as the very last line. The wording between them can
        // change without touching this test.
        EXPECT_TRUE(command.error.startsWith("vantrel: ")) << command.error.toStdString();
        EXPECT_TRUE(command.error.contains(QString::fromLatin1(c.problem)))
            << command.error.toStdString();
        EXPECT_TRUE(command.error.endsWith("Try 'vantrel --help' for more information.\n"));
    }
}

// A password on the command line is readable by every local user for the
// whole run: refused at once, wherever a URI goes, and never repeated.
TEST(CommandLine, AUriHoldingAPasswordIsRefused) {
    // A URI can carry a password in two places: after the user name, as here, or as a query
    // parameter, as in the next one. Both use the same word, which the last check in the loop
    // searches for.
    const QString withPassword = QStringLiteral("postgresql://ann:s3cret@db/team");
    const QString asParameter = QStringLiteral("postgresql://ann@db/team?password=s3cret");
    for (const QStringList& arguments :
         {QStringList{withPassword}, QStringList{"--database", asParameter},
          QStringList{"--copy", withPassword, "b.mdb"}, QStringList{"--copy", "a.mdb", asParameter},
          QStringList{"--create-team-database", withPassword},
          QStringList{"--export-csv", "all.csv", "-d", asParameter}}) {
        const CommandLine refused = parse(arguments);
        // This text holds the password, but it appears only in the test's own failure output; the
        // rule that it is not repeated concerns refused.error.
        const std::string shown = arguments.join(' ').toStdString();
        EXPECT_EQ(refused.action, CommandLine::Action::Exit) << shown;
        EXPECT_EQ(refused.exitCode, 2) << shown;
        EXPECT_TRUE(refused.error.contains("~/.pgpass")) << shown;
        EXPECT_TRUE(refused.error.contains("service file")) << shown;
        EXPECT_TRUE(refused.error.contains("password dialog")) << shown;
        // The literal must match the password in the two URIs above. If only those were changed,
        // this check would pass whatever the message said.
        EXPECT_FALSE(refused.error.contains("s3cret")) << shown;
    }
    EXPECT_TRUE(parse({"--help"}).output.contains("A URI that holds a password is refused"));
    // A user name alone is no password.
    EXPECT_EQ(parse({"postgresql://ann@db/team"}).action, CommandLine::Action::OpenWindow);
}

TEST(CommandLine, TheToolkitsOwnOptionsWaitForTheApplication) {
    // -platform offscreen: read again once QApplication has taken it out.
    EXPECT_EQ(parse({"-platform", "offscreen"}).action, CommandLine::Action::ParseAfterToolkit);
    // A file on the same line does not settle the parse early: "fusion" is the value of -style,
    // and only after the toolkit has removed both is a.mdb left as the one bare argument.
    EXPECT_EQ(parse({"-style", "fusion", "a.mdb"}).action, CommandLine::Action::ParseAfterToolkit);
    // A mistake beside a toolkit option is still a mistake.
    EXPECT_EQ(parse({"-style", "fusion", "--bogus"}).exitCode, 2);
}

// The two commands that run without a window: what they take, and what is refused.
TEST(CommandLine, ImportAndExportRunWithoutAWindow) {
    const CommandLine import = parse({"--import-access", "old.mdb", "new.mdb"});
    EXPECT_EQ(import.action, CommandLine::Action::ImportAccess);
    EXPECT_EQ(import.importFrom, "old.mdb");
    EXPECT_EQ(import.importTo, "new.mdb");

    // The default export: no database named and exactCsv off. The next two parses each add one
    // option and check the field it sets.
    const CommandLine usual = parse({"--export-csv", "all.csv"});
    EXPECT_EQ(usual.action, CommandLine::Action::ExportCsv);
    EXPECT_EQ(usual.csvFile, "all.csv");
    EXPECT_TRUE(usual.database.isEmpty()) << "the usual database";
    EXPECT_FALSE(usual.exactCsv) << "formulas written as text unless asked";
    const CommandLine named = parse({"--database", "site.mdb", "--export-csv", "all.csv"});
    EXPECT_EQ(named.action, CommandLine::Action::ExportCsv);
    EXPECT_EQ(named.database, "site.mdb");
    const CommandLine exact = parse({"--export-csv", "all.csv", "--exact"});
    EXPECT_EQ(exact.action, CommandLine::Action::ExportCsv);
    EXPECT_TRUE(exact.exactCsv);

    const CommandLine create = parse({"--create-team-database", "postgresql://db/team"});
    EXPECT_EQ(create.action, CommandLine::Action::CreateTeamDatabase);
    EXPECT_EQ(create.teamDatabase, "postgresql://db/team");
    const CommandLine copy = parse({"--copy", "Strain.mdb", "postgres://db/team"});
    EXPECT_EQ(copy.action, CommandLine::Action::CopyAnalyses);
    EXPECT_EQ(copy.copyFrom, "Strain.mdb");
    EXPECT_EQ(copy.copyTo, "postgres://db/team");
    const CommandLine team = parse({"postgresql://db/team"});
    EXPECT_EQ(team.action, CommandLine::Action::OpenWindow);
    EXPECT_EQ(team.database, "postgresql://db/team");

    // Besides missing and surplus names, some rows turn on a single point. "team.mdb" is a file
    // where a URI is needed. In "--copy a.mdb -d b.mdb c.mdb", -d takes b.mdb and leaves the two
    // names a copy needs, so it is -d itself that is refused. An empty CSV name counts as a
    // mistake, not as a missing option.
    for (const QStringList& wrong :
         {QStringList{"--create-team-database", "team.mdb"},
          QStringList{"--create-team-database", "postgresql://db/t", "x.mdb"},
          QStringList{"--copy", "a.mdb"}, QStringList{"--copy", "a.mdb", "b.mdb", "c.mdb"},
          QStringList{"--copy", "a.mdb", "-d", "b.mdb", "c.mdb"},
          QStringList{"--import-access", "old.mdb"},
          QStringList{"--import-access", "old.mdb", "a.mdb", "b.mdb"},
          QStringList{"--import-access", "old.mdb", "-d", "x.mdb"},
          QStringList{"--export-csv", ""}}) {
        const CommandLine refused = parse(wrong);
        EXPECT_EQ(refused.action, CommandLine::Action::Exit) << wrong.join(' ').toStdString();
        EXPECT_EQ(refused.exitCode, 2) << wrong.join(' ').toStdString();
    }
}

// --verbose goes with the window and with every command, anywhere on the
// line, and changes nothing else of what the command line asks.
TEST(CommandLine, VerboseGoesWithTheWindowAndEveryCommand) {
    struct Case {
        QStringList arguments;
        CommandLine::Action action;
    };
    // Each row must be a complete, valid line for its action, since one with a name missing would
    // give Exit instead. A new command needs its own row here to be covered.
    const std::vector<Case> cases{
        {{}, CommandLine::Action::OpenWindow},
        {{"site.mdb"}, CommandLine::Action::OpenWindow},
        {{"--export-csv", "all.csv"}, CommandLine::Action::ExportCsv},
        {{"--copy", "a.mdb", "b.mdb"}, CommandLine::Action::CopyAnalyses},
        {{"--score-jobs", "in.csv", "out.csv"}, CommandLine::Action::ScoreJobs},
        {{"--import-access", "old.mdb", "new.mdb"}, CommandLine::Action::ImportAccess},
        {{"--create-team-database", "postgresql://db/team"},
         CommandLine::Action::CreateTeamDatabase},
        {{"--suggest-exertions", "v.mp4", "--region", "1,2,3,4", "out.csv"},
         CommandLine::Action::SuggestExertions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Parsed without the option first, as the baseline the two verbose lines are compared
        // with.
        const CommandLine plain = parse(c.arguments);
        EXPECT_EQ(plain.action, c.action);
        EXPECT_FALSE(plain.verbose);
        // Both ends of the line are tried. In "--verbose --copy a.mdb b.mdb" the option must not
        // take "--copy" as its value; in "--copy a.mdb b.mdb --verbose" it must not count as a
        // third name.
        for (const QStringList& arguments :
             {QStringList{"--verbose"} + c.arguments, c.arguments + QStringList{"--verbose"}}) {
            const CommandLine verbose = parse(arguments);
            EXPECT_EQ(verbose.action, c.action);
            EXPECT_TRUE(verbose.verbose);
            // For the site.mdb row this shows that the file is still found with --verbose on
            // either side of it.
            EXPECT_EQ(verbose.database, plain.database);
        }
    }
    // Help and version still answer alone; a value is no part of it.
    EXPECT_EQ(parse({"--verbose", "--help"}).action, CommandLine::Action::Exit);
    EXPECT_TRUE(
        parse({"--help"})
            .output.contains(
                "      --verbose                        also write to standard error what support "
                "needs to follow the run (see below)\n"));
    // --verbose is a plain switch, so giving it a value is a mistake with status 2, even a value
    // that sounds like agreement.
    EXPECT_EQ(parse({"--verbose=yes"}).exitCode, 2);
}
