#include "AppFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#ifndef VANTREL_SHARED_FROM_PROGRAM
#define VANTREL_SHARED_FROM_PROGRAM "../share/vantrel"
#endif

namespace vantrel::platform {

namespace {

QString inDir(const QString& dir, const QString& name) {
    return QDir::cleanPath(dir + QLatin1Char('/') + name);
}

// The shared empty database is installed read-only; the analyst's copy must
// take writes. A file that is already there is never replaced.
QString copyTemplate(const QString& emptyDatabase, const QString& userDataDir,
                     const QString& target) {
    if (!QDir().mkpath(userDataDir))
        return QStringLiteral("The folder %1 for your analyses could not be created.")
            .arg(QDir::toNativeSeparators(userDataDir));
    QFile source(emptyDatabase);
    if (!source.copy(target)) {
        if (QFileInfo::exists(target))
            return {};
        return QStringLiteral("Your database %1 could not be made from %2: %3")
            .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(emptyDatabase),
                 source.errorString());
    }
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ReadUser | QFileDevice::WriteUser);
    return {};
}

} // namespace

AppFiles AppFiles::inFolder(const QString& folder) {
    const QString database = inDir(folder, kDatabaseFileName);
    return {database, inDir(folder, kHelpFileName), database};
}

Installation Installation::ofThisProgram() {
    const QString programDir = QCoreApplication::applicationDirPath();
    // Named here, not after the running application's name, which a command
    // run before the window sets it would otherwise take from the executable.
    return {programDir,
            QDir::cleanPath(inDir(programDir, QStringLiteral(VANTREL_SHARED_FROM_PROGRAM))),
            inDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                  kApplicationFolder),
            inDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                  kApplicationFolder + QStringLiteral("/vantrel.ini"))};
}

LocatedFiles locateThisRunsFiles(const QString& chosenDatabase) {
    return locateAppFiles(Installation::ofThisProgram(), chosenDatabase);
}

bool isServerAddress(const QString& database) {
    // As libpq reads them: the scheme in lower case only.
    return database.startsWith(QLatin1String("postgresql://")) ||
           database.startsWith(QLatin1String("postgres://"));
}

QString checkChosenDatabase(const QString& database) {
    // A team database is checked when it is opened, on the server.
    if (isServerAddress(database))
        return {};
    const QFileInfo file(database);
    if (!file.exists())
        return QStringLiteral("%1: no such file.").arg(database);
    if (file.isDir())
        return QStringLiteral("%1: is a folder, not a database file.").arg(database);
    return {};
}

namespace {

// The database of a run that names none, decided without touching a file.
struct UsualDatabase {
    QString database;
    QString emptyTemplate; // what it is made from when it is missing, or empty
};

UsualDatabase usualDatabaseOf(const Installation& where) {
    if (!where.settingsFile.isEmpty() && QFileInfo::exists(where.settingsFile)) {
        // Only a team database: the settings file never stores a password of
        // its own (libpq's password file does), and a file is named on the
        // command line.
        const QString team = QSettings(where.settingsFile, QSettings::IniFormat)
                                 .value(QStringLiteral("database"))
                                 .toString();
        if (isServerAddress(team))
            return {team, {}};
    }
    const AppFiles portable = AppFiles::inFolder(where.programDir);
    if (QFileInfo::exists(portable.database))
        return {portable.database, {}};
    const AppFiles shared = AppFiles::inFolder(where.sharedDir);
    const bool installed = QFileInfo::exists(shared.database);
    if (!installed && QFileInfo(where.programDir).isWritable())
        return {portable.database, {}};
    const QString own = inDir(where.userDataDir, kDatabaseFileName);
    return {own, installed && !QFileInfo::exists(own) ? shared.database : QString()};
}

} // namespace

LocatedFiles locateAppFiles(const Installation& where, const QString& chosenDatabase) {
    const AppFiles portable = AppFiles::inFolder(where.programDir);
    const AppFiles shared = AppFiles::inFolder(where.sharedDir);
    LocatedFiles located;
    located.files.helpFile =
        QFileInfo::exists(portable.helpFile) || !QFileInfo::exists(shared.helpFile)
            ? portable.helpFile
            : shared.helpFile;
    const UsualDatabase usual = usualDatabaseOf(where);
    located.files.usualDatabase = usual.database;

    if (!chosenDatabase.isEmpty()) {
        located.error = checkChosenDatabase(chosenDatabase);
        located.files.database = isServerAddress(chosenDatabase)
                                     ? chosenDatabase
                                     : QFileInfo(chosenDatabase).absoluteFilePath();
        return located;
    }
    located.files.database = usual.database;
    if (!usual.emptyTemplate.isEmpty())
        located.error = copyTemplate(usual.emptyTemplate, where.userDataDir, usual.database);
    return located;
}

} // namespace vantrel::platform
