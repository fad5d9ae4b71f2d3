/*
 * Turns the program's arguments into a CommandLine that says what the run is to do, without doing
 * any of it. The option objects, gathered by options(), feed both the parser and the help text.
 * parseCommandLine() settles the cases in a fixed order: arguments that cannot be read, help and
 * version, checks that concern several options, then a branch for each command, and last the
 * choice of database for the window and the CSV export. A refusal comes back as an Exit result
 * with status 2 and a message, which leaves printing and exiting to the caller.
 */
#include "CommandLine.h"

#include "data/postgres/ServerAddress.h"
#include "version/Version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantrel::app {

namespace {

const QString kProgram = QStringLiteral("vantrel");

const QCommandLineOption kHelp({QStringLiteral("h"), QStringLiteral("help")},
                               QStringLiteral("display this help and exit"));
const QCommandLineOption kVersion(QStringLiteral("version"),
                                  QStringLiteral("output version information and exit"));
const QCommandLineOption
    kVerbose(QStringLiteral("verbose"),
             QStringLiteral("also write to standard error what support needs to follow the run "
                            "(see below)"));
const QCommandLineOption
    kDatabase({QStringLiteral("d"), QStringLiteral("database")},
              QStringLiteral("open FILE, or the team database at URI, instead of the usual one"),
              QStringLiteral("FILE|URI"));

// QCommandLineOption takes one value, so OLD.mdb is the option's value and NEW.mdb arrives as a
// positional argument; the two names in the last string are there for --help. --copy and
// --score-jobs work the same way, and --suggest-exertions takes VIDEO as its value and OUT.csv as
// the argument left over.
const QCommandLineOption
    kImportAccess(QStringLiteral("import-access"),
                  QStringLiteral("convert the Access database OLD.mdb into NEW.mdb and exit"),
                  QStringLiteral("OLD.mdb NEW.mdb"));
const QCommandLineOption kExportCsv(QStringLiteral("export-csv"),
                                    QStringLiteral("write every analysis to FILE.csv and exit"),
                                    QStringLiteral("FILE.csv"));
const QCommandLineOption
    kExact(QStringLiteral("exact"),
           QStringLiteral("with --export-csv or --score-jobs: write every text exactly as stored "
                          "(see below)"));
const QCommandLineOption kCreateTeamDatabase(
    QStringLiteral("create-team-database"),
    QStringLiteral("make table Strain in the team database at URI, unless it is there, and exit"),
    QStringLiteral("URI"));
const QCommandLineOption
    kCopy(QStringLiteral("copy"),
          QStringLiteral("copy every analysis of FROM into TO (files or URIs) and exit"),
          QStringLiteral("FROM TO"));
const QCommandLineOption kScoreJobs(
    QStringLiteral("score-jobs"),
    QStringLiteral("score the sub-tasks of IN.csv with the Revised Strain Index into OUT.csv and "
                   "exit"),
    QStringLiteral("IN.csv OUT.csv"));

const QCommandLineOption kSuggestExertions(
    QStringLiteral("suggest-exertions"),
    QStringLiteral("suggest the exertions the motion in a rectangle of VIDEO shows, write them to "
                   "OUT.csv (the last argument), print their figures and exit (see below)"),
    QStringLiteral("VIDEO"));
// One value for the parser; parseCommandLine() splits it at the commas, so X,Y,W,H must arrive as
// a single argument.
const QCommandLineOption
    kRegion(QStringLiteral("region"),
            QStringLiteral("with --suggest-exertions: the rectangle around the hand, in pixels of "
                           "the upright picture"),
            QStringLiteral("X,Y,W,H"));
const QCommandLineOption kFrom(QStringLiteral("from"),
                               QStringLiteral("with --suggest-exertions: start SECONDS into the "
                                              "video (the start when not given)"),
                               QStringLiteral("SECONDS"));
const QCommandLineOption kTo(QStringLiteral("to"),
                             QStringLiteral("with --suggest-exertions: end SECONDS into the video "
                                            "(the end when not given)"),
                             QStringLiteral("SECONDS"));
const QCommandLineOption
    kProgress(QStringLiteral("progress"),
              QStringLiteral("with --suggest-exertions: also print progress lines for a program "
                             "that runs this one"));

// Every option, in the order --help lists them.
const std::vector<QCommandLineOption>& options() {
    // An option has to stand in this list to take effect: the parser is filled from it and --help
    // prints it. The list is built on the first call and then reused.
    static const std::vector<QCommandLineOption> all{kDatabase,
                                                     kHelp,
                                                     kVersion,
                                                     kVerbose,
                                                     kImportAccess,
                                                     kExportCsv,
                                                     kExact,
                                                     kCreateTeamDatabase,
                                                     kCopy,
                                                     kScoreJobs,
                                                     kSuggestExertions,
                                                     kRegion,
                                                     kFrom,
                                                     kTo,
                                                     kProgress};
    return all;
}

// Options QGuiApplication and QApplication take out of the arguments themselves.
bool isToolkitOption(const QString& name) {
    // Names without dashes, as QCommandLineParser::unknownOptionNames() returns them; the
    // comparison minds upper and lower case.
    static const QStringList names{
        QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"),
        QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("geometry"),      QStringLiteral("qwindowicon"),
        QStringLiteral("icon"),          QStringLiteral("qwindowtitle"),
        QStringLiteral("title"),         QStringLiteral("reverse"),
        QStringLiteral("session"),       QStringLiteral("display"),
        QStringLiteral("name"),          QStringLiteral("style"),
        QStringLiteral("stylesheet"),    QStringLiteral("widgetcount"),
        QStringLiteral("nograb"),        QStringLiteral("dograb"),
        QStringLiteral("sync"),          QStringLiteral("visual"),
    };
    return names.contains(name);
}

// Gives the left column of --help, such as "-d, --database FILE|URI". The four blanks before a
// long-only option take the room of "-d, ".
QString optionColumn(const QCommandLineOption& option) {
    QStringList names;
    for (const QString& name : option.names())
        names += (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString column = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        column += QLatin1Char(' ') + option.valueName();
    // Long-only options line up with the long names of the others.
    return option.names().first().size() == 1 ? column : QStringLiteral("    ") + column;
}

QString helpText() {
    QString text = QStringLiteral("Usage: %1 [OPTION]... [FILE|URI]\n"
                                  "Rate the risk of hand-intensive job tasks with the Strain "
                                  "Index.\nFILE, or --database FILE, names the database to open "
                                  "instead of the usual one;\na URI "
                                  "(postgresql://server/database) a team database on a "
                                  "PostgreSQL server.\n\n")
                       .arg(kProgram);
    // The widest column is measured first so that the descriptions line up: the one of
    // --import-access has 35 characters with its four leading blanks, so "-h, --help" with its 10
    // is filled up with 25.
    qsizetype width = 0;
    for (const QCommandLineOption& option : options())
        width = std::max(width, optionColumn(option).size());
    for (const QCommandLineOption& option : options())
        text += QStringLiteral("  %1  %2\n")
                    .arg(optionColumn(option).leftJustified(width), option.description());
    // These paragraphs describe limits and defaults that other code keeps, so a change there has
    // to be made here as well. The paths are those of Linux; on Windows the replacements below
    // exchange them.
    text += QStringLiteral(
        "\nWithout FILE the database is Strain.mdb in the program's folder when it is there;\n"
        "otherwise, for an installed program, Strain.mdb in your own data folder\n"
        "(~/.local/share/Vantrel), made from an empty one on first start.\n"
        "When FILE does not exist, the window asks whether to create it as a new, empty\n"
        "database; the options that run without a window never create one.\n"
        "A team database's password comes from ~/.pgpass or the service file, or is asked for.\n"
        "A URI that holds a password is refused (every user of the computer could read it):\n"
        "keep the password in ~/.pgpass or the service file (~/.pg_service.conf), or type it\n"
        "in the password dialog when asked.\n"
        "\n"
        "--export-csv and --score-jobs write a text that a spreadsheet would run as a\n"
        "formula (one that begins with =, +, -, @, a tab or a carriage return and is not\n"
        "a plain number such as -5) with a leading ' so that spreadsheets show it as\n"
        "text; with --exact every text is written exactly as stored. --export-csv only\n"
        "reads the database.\n"
        "\n"
        "--score-jobs takes rows as one job when they have the same job_id and as one\n"
        "task when they also have the same task_id, where IN.csv has those columns (as\n"
        "the jobs file of --export-csv does); otherwise rows with the same job name are\n"
        "one job, and those with the same task name in it one task. IN.csv is a file or\n"
        "a named pipe (- reads standard input); no line of it may pass 1 MiB. A header\n"
        "row with more semicolons than commas makes IN.csv one of ; between fields and\n"
        "a decimal comma (a point is read too), and OUT.csv is written the same way.\n"
        "Rows whose sub-task fields are all empty are copied without scores; score\n"
        "columns IN.csv has already (IM to CUSI) are replaced.\n"
        "\n"
        "--copy only reads FROM. From file to file every value keeps how it is stored:\n"
        "a number stays a number with all its digits, bytes stay bytes. To a team\n"
        "database every value goes as the text Vantrel shows for it: a number stored as\n"
        "a number becomes its text (up to 15 significant digits), bytes become text, and\n"
        "bytes that are no UTF-8 text (or hold a zero byte) stop the copy before anything\n"
        "is stored. From a team database every value arrives as text. A new TO file\n"
        "appears only complete.\n"
        "\n"
        "--suggest-exertions follows what is inside the rectangle (the hand, or the tool\n"
        "it holds) from frame to frame and proposes an exertion wherever it moves; an\n"
        "object passing through the rectangle is not taken for the hand. OUT.csv has a\n"
        "header start_s,end_s and one row per exertion, in seconds from the start of\n"
        "the video; it appears only complete. The figures printed are those of the\n"
        "period: exertions, efforts per minute, duty cycle, seconds per exertion and\n"
        "the Hand Activity Level. A file that is not a video, a rectangle outside the\n"
        "picture or a period outside the video ends the run with status 1.\n"
        "\n"
        "--verbose, with the window or a command, also writes to standard error what\n"
        "Vantrel does not show but support needs to follow the run: a file refused and\n"
        "why, a database that could not be opened, a lost connection to a team database\n"
        "and what became of the change, a printer that failed. Never a password nor what\n"
        "an analysis or a job holds. QT_LOGGING_RULES=\"vantrel.*.debug=true\" does the\n"
        "same, and a rule of it such as vantrel.data.debug=false takes precedence.\n");
#ifdef _WIN32
    // Where Windows keeps these: the roaming application data, libpq's files in it.
    text.replace(QStringLiteral("(~/.local/share/Vantrel)"),
                 QStringLiteral("(%APPDATA%\\Vantrel)"));
    // replace() changes each occurrence, and ~/.pgpass stands twice above. It goes by exact match:
    // if the wording above changes, nothing is replaced and the Linux path stays in the text, so
    // change both together.
    text.replace(QStringLiteral("~/.pgpass"), QStringLiteral("%APPDATA%\\postgresql\\pgpass.conf"));
    text.replace(QStringLiteral("~/.pg_service.conf"),
                 QStringLiteral("%APPDATA%\\postgresql\\.pg_service.conf"));
#endif
    return text;
}

QString versionText() {
    return QStringLiteral("%1 %2\n%3\n")
        .arg(kProgram, version::kApplicationVersion, version::kLegalCopyright);
}

// Starts from a fresh CommandLine, so nothing parsed so far, --verbose included, goes along with
// an Exit result. Help and version use status 0 and output, refusals status 2 and error.
CommandLine exitWith(int code, QString output, QString error = {}) {
    CommandLine result;
    result.action = CommandLine::Action::Exit;
    result.exitCode = code;
    result.output = std::move(output);
    result.error = std::move(error);
    return result;
}

// A team database's URI that holds a password: every local user can read
// the command line for as long as the program runs.
bool holdsPassword(const QString& location) {
    const std::string text = location.toStdString();
    // isServerUri() is asked first, so a plain file name is not searched for a password.
    return data::postgres::isServerUri(text) && data::postgres::passwordInUri(text).has_value();
}

// The message leaves out the location itself, since repeating it would show the password once
// more.
CommandLine passwordRefused() {
    return exitWith(2, {},
                    QStringLiteral("%1: %2\n")
                        .arg(kProgram, QString::fromUtf8(data::postgres::kPasswordInUri.english)));
}

// Both texts go in with a single arg() call, so a %1 or %2 that the user typed and problem repeats
// is not taken for a place to fill.
CommandLine usageError(const QString& problem) {
    return exitWith(
        2, {},
        QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(kProgram, problem));
}

} // namespace

// arguments must begin with the program's name, as QCoreApplication::arguments() gives it, because
// the parser skips the first entry. Fields of the result that the chosen action does not need keep
// their defaults.
CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Lets a long name come with one dash, as Qt's own options do: -platform is then one unknown
    // name, "platform". In the parser's default mode it would be read as the letters p, l, a and
    // so on, which isToolkitOption() would not recognise.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption& option : options())
        parser.addOption(option);
    // This gives Qt a name for its own help text; parse() accepts any number of positional
    // arguments, so the branches below count them.
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("the database to open"));

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // The list is empty when something else went wrong, such as a value left out, and all_of()
        // is true for an empty list, hence the first test. With -platform as the one unknown name,
        // the caller is told to parse again after the toolkit has taken its options; a further
        // unknown name such as --bogus makes it a usage error.
        if (!unknown.isEmpty() && std::ranges::all_of(unknown, isToolkitOption)) {
            CommandLine again;
            again.action = CommandLine::Action::ParseAfterToolkit;
            return again;
        }
        return usageError(parser.errorText());
    }
    // Comes before the other checks, so --help works beside arguments that would otherwise be
    // refused.
    if (parser.isSet(kHelp))
        return exitWith(0, helpText());
    if (parser.isSet(kVersion)) {
        if (!parser.positionalArguments().isEmpty())
            return usageError(QStringLiteral("unexpected argument '%1' after --version")
                                  .arg(parser.positionalArguments().first()));
        return exitWith(0, versionText());
    }
    // Checked ahead of the commands, as the branches for --import-access, --create-team-database
    // and --copy do not look at --exact.
    if (parser.isSet(kExact) && !parser.isSet(kExportCsv) && !parser.isSet(kScoreJobs))
        return usageError(QStringLiteral("--exact goes with --export-csv or --score-jobs"));

    CommandLine result;
    result.verbose = parser.isSet(kVerbose);
    const QStringList files = parser.positionalArguments();
    // Collects the places where a database may be named. TO of --copy is positional and so is in
    // files already; values() gives repeated options too, so a password in the second of two
    // --database options is found.
    QStringList locations = files + parser.values(kDatabase);
    for (const QCommandLineOption& named : {kCreateTeamDatabase, kCopy})
        locations += parser.values(named);
    // Stands before the branches, so a password is refused as such even when the command has other
    // mistakes.
    if (std::ranges::any_of(locations, holdsPassword))
        return passwordRefused();
    const bool suggestOptions = parser.isSet(kRegion) || parser.isSet(kFrom) || parser.isSet(kTo) ||
                                parser.isSet(kProgress);
    // Without this check the four options would be passed over in silence, as the branch below is
    // the one place that reads them.
    if (suggestOptions && !parser.isSet(kSuggestExertions))
        return usageError(
            QStringLiteral("--region, --from, --to and --progress go with --suggest-exertions"));
    if (parser.isSet(kSuggestExertions)) {
        // files.size() is tested first so that files.first() is not reached with an empty list.
        // --verbose is not in the condition because it may go with any command.
        if (files.size() != 1 || parser.isSet(kDatabase) || parser.isSet(kExportCsv) ||
            parser.isSet(kCopy) || parser.isSet(kImportAccess) ||
            parser.isSet(kCreateTeamDatabase) || parser.isSet(kScoreJobs) || parser.isSet(kExact) ||
            parser.value(kSuggestExertions).isEmpty() || files.first().isEmpty() ||
            !parser.isSet(kRegion))
            return usageError(QStringLiteral("--suggest-exertions needs VIDEO, --region X,Y,W,H "
                                             "and OUT.csv, and takes only --from, --to and "
                                             "--progress beside them"));
        const QStringList parts = parser.value(kRegion).split(QLatin1Char(','));
        std::vector<int> numbers;
        for (const QString& part : parts) {
            bool ok = false;
            const int number = part.trimmed().toInt(&ok);
            // Stops at the first part that is no whole number, which leaves numbers shorter than
            // parts for the check below to find.
            if (!ok)
                break;
            numbers.push_back(number);
        }
        // The counts are tested before numbers[2] and numbers[3] are read. "10,20,300,200" gives a
        // width of 300 and a height of 200; "10,20,300" has three parts, "10,x,300,200" yields one
        // number, and "10,20,0,200" has no width, so these three are refused.
        if (parts.size() != 4 || numbers.size() != 4 || numbers[2] <= 0 || numbers[3] <= 0)
            return usageError(QStringLiteral("--region needs X,Y,W,H: four whole numbers of "
                                             "pixels, the width and height above 0"));
        // Pairs each option with the field it fills, so both go through the same checks; an option
        // not given leaves its field at the default.
        for (const auto& [option, target] :
             {std::pair{&kFrom, &result.suggestFrom}, std::pair{&kTo, &result.suggestTo}}) {
            if (!parser.isSet(*option))
                continue;
            bool ok = false;
            const double seconds = parser.value(*option).toDouble(&ok);
            if (!ok || !std::isfinite(seconds) || seconds < 0)
                return usageError(QStringLiteral("--%1 needs a number of seconds, 0 or more")
                                      .arg(option->names().first()));
            *target = seconds;
        }
        result.action = CommandLine::Action::SuggestExertions;
        result.suggestVideo = parser.value(kSuggestExertions);
        result.suggestOut = files.first();
        result.regionX = numbers[0];
        result.regionY = numbers[1];
        result.regionWidth = numbers[2];
        result.regionHeight = numbers[3];
        result.suggestProgress = parser.isSet(kProgress);
        return result;
    }
    // Each command branch refuses the commands tested further down; those tested further up have
    // returned already. A new command therefore has to be added to the conditions of the branches
    // before its own.
    if (parser.isSet(kScoreJobs)) {
        if (files.size() != 1 || parser.isSet(kDatabase) || parser.isSet(kExportCsv) ||
            parser.isSet(kCopy) || parser.isSet(kImportAccess) ||
            parser.isSet(kCreateTeamDatabase) || parser.value(kScoreJobs).isEmpty() ||
            files.first().isEmpty())
            return usageError(QStringLiteral("--score-jobs needs IN.csv OUT.csv and nothing else"));
        result.action = CommandLine::Action::ScoreJobs;
        result.scoreJobsIn = parser.value(kScoreJobs);
        result.scoreJobsOut = files.first();
        result.exactCsv = parser.isSet(kExact);
        return result;
    }
    if (parser.isSet(kImportAccess)) {
        if (files.size() != 1 || parser.isSet(kDatabase) || parser.isSet(kExportCsv) ||
            parser.isSet(kCreateTeamDatabase) || parser.isSet(kCopy))
            return usageError(
                QStringLiteral("--import-access needs OLD.mdb NEW.mdb and nothing else"));
        // The two names may mean the same file: importAccessDatabase() finds that out and then
        // converts in place.
        result.action = CommandLine::Action::ImportAccess;
        result.importFrom = parser.value(kImportAccess);
        result.importTo = files.first();
        return result;
    }
    if (parser.isSet(kCreateTeamDatabase)) {
        result.teamDatabase = parser.value(kCreateTeamDatabase);
        // The URI is the option's own value, so here no positional argument may be left over,
        // unlike in the commands with two names. A file name is refused because isServerUri() must
        // accept the value.
        if (!files.isEmpty() || parser.isSet(kDatabase) || parser.isSet(kExportCsv) ||
            parser.isSet(kCopy) || !data::postgres::isServerUri(result.teamDatabase.toStdString()))
            return usageError(QStringLiteral("--create-team-database needs the URI of a "
                                             "team database (postgresql://server/database) "
                                             "and nothing else"));
        result.action = CommandLine::Action::CreateTeamDatabase;
        return result;
    }
    if (parser.isSet(kCopy)) {
        if (files.size() != 1 || parser.isSet(kDatabase) || parser.isSet(kExportCsv) ||
            parser.value(kCopy).isEmpty() || files.first().isEmpty())
            return usageError(QStringLiteral("--copy needs FROM TO and nothing else"));
        result.action = CommandLine::Action::CopyAnalyses;
        result.copyFrom = parser.value(kCopy);
        result.copyTo = files.first();
        return result;
    }
    // Does not return like the branches above: the export still needs a database, which the rest
    // of the function picks for it and for the window alike.
    if (parser.isSet(kExportCsv)) {
        result.csvFile = parser.value(kExportCsv);
        if (result.csvFile.isEmpty())
            return usageError(QStringLiteral("--export-csv needs the name of a file"));
        result.action = CommandLine::Action::ExportCsv;
        result.exactCsv = parser.isSet(kExact);
    }
    const QStringList named = parser.values(kDatabase);
    // A file a.mdb together with --database b.mdb counts 1 + 1 = 2 and is refused, as is
    // --database given twice, which value() alone would hide. None at all is allowed.
    if (files.size() + named.size() > 1)
        return usageError(QStringLiteral("only one database can be opened at a time"));
    if (!named.isEmpty() && named.first().isEmpty())
        return usageError(QStringLiteral("--database needs the name of a file or a URI"));
    // value(0) gives an empty string when there is no argument, where first() would need one. An
    // empty database thus stands for the usual one.
    result.database = named.isEmpty() ? files.value(0) : named.first();
    return result;
}

} // namespace vantrel::app
