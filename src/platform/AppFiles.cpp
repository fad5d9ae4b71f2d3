#include "AppFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include "data/WindowsFiles.h"

#include <windows.h>

#include <shlobj.h>
#endif

#ifndef VANTREL_SHARED_FROM_PROGRAM
#define VANTREL_SHARED_FROM_PROGRAM "../share/vantrel"
#endif

namespace vantrel::platform {

namespace {

QString inDir(const QString& dir, const QString& name) {
    // Not "//" after a root: on Windows that starts a network name.
    return QDir::cleanPath(dir.endsWith(QLatin1Char('/')) ? dir + name
                                                          : dir + QLatin1Char('/') + name);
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

// The folders of the analyst's own data and settings: on Windows the
// roaming application data (%APPDATA%), which follows the analyst from
// computer to computer; elsewhere the XDG data and config folders.
QString userDataFolder() {
#ifdef Q_OS_WIN
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    if (!folder.isEmpty())
        return inDir(folder, kApplicationFolder);
#endif
    return inDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                 kApplicationFolder);
}

QString settingsFolder() {
#ifdef Q_OS_WIN
    return userDataFolder();
#else
    return inDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                 kApplicationFolder);
#endif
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
            userDataFolder(), inDir(settingsFolder(), QStringLiteral("vantrel.ini"))};
}

LocatedFiles locateThisRunsFiles(const QString& chosenDatabase) {
    return locateAppFiles(Installation::ofThisProgram(), chosenDatabase);
}

bool isServerAddress(const QString& database) {
    // As libpq reads them: the scheme in lower case only.
    return database.startsWith(QLatin1String("postgresql://")) ||
           database.startsWith(QLatin1String("postgres://"));
}

namespace {

// The length of the valid UTF-8 character at bytes[at], 0 when there is none.
std::size_t utf8Length(const std::string& bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0u;
    };
    const unsigned first = byte(0);
    const auto follows = [&](std::size_t i) { return (byte(i) & 0xC0u) == 0x80u; };
    if (first < 0x80)
        return 1;
    if (first >= 0xC2 && first <= 0xDF)
        return follows(1) ? 2 : 0;
    if (first >= 0xE0 && first <= 0xEF) {
        const unsigned second = byte(1);
        const bool valid = (first == 0xE0   ? second >= 0xA0
                            : first == 0xED ? second < 0xA0 // no surrogates
                                            : true);
        return valid && follows(1) && follows(2) ? 3 : 0;
    }
    if (first >= 0xF0 && first <= 0xF4) {
        const unsigned second = byte(1);
        const bool valid = first == 0xF0 ? second >= 0x90 : first == 0xF4 ? second < 0x90 : true;
        return valid && follows(1) && follows(2) && follows(3) ? 4 : 0;
    }
    return 0;
}

bool standsForAByte(char16_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

} // namespace

namespace {

// QFileInfo would lose the bytes of a name that is no UTF-8.
QString absoluteName(const QString& file) {
    if (shownName(file) == file)
        return QFileInfo(file).absoluteFilePath();
    std::error_code unknown;
    const std::filesystem::path absolute = std::filesystem::absolute(nativePath(file), unknown);
    return unknown ? file : fromNativePath(absolute.lexically_normal());
}

} // namespace

QString fromNativeName(const std::string& bytes) {
    QString name;
    name.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8Length(bytes, i);
        if (length == 0) {
            name += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[i])));
            ++i;
        } else {
            name += QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(length));
            i += length;
        }
    }
    return name;
}

#ifdef Q_OS_WIN

// Windows names are UTF-16 on both sides: nothing to keep apart.
QString fromNativePath(const std::filesystem::path& file) {
    return QString::fromStdWString(file.native());
}

std::filesystem::path nativePath(const QString& file) {
    return std::filesystem::path(file.toStdWString());
}

#else

QString fromNativePath(const std::filesystem::path& file) {
    return fromNativeName(file.native());
}

std::filesystem::path nativePath(const QString& file) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(file.size()));
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) { bytes += file.mid(start, end - start).toStdString(); };
    for (qsizetype i = 0; i < file.size(); ++i) {
        const char16_t unit = file.at(i).unicode();
        const bool pairedLow = i > 0 && QChar::isHighSurrogate(file.at(i - 1).unicode());
        if (standsForAByte(unit) && !pairedLow) {
            flush(i);
            bytes += static_cast<char>(unit - 0xDC00);
            start = i + 1;
        }
    }
    flush(file.size());
    return std::filesystem::path(bytes);
}

#endif

QString shownName(const QString& file) {
    QString shown;
    for (qsizetype i = 0; i < file.size(); ++i) {
        const char16_t unit = file.at(i).unicode();
        const bool pairedLow = i > 0 && QChar::isHighSurrogate(file.at(i - 1).unicode());
        if (standsForAByte(unit) && !pairedLow)
            shown +=
                QStringLiteral("\\x") +
                QString::number(unit - 0xDC00, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            shown += file.at(i);
    }
    return shown;
}

QString checkChosenDatabase(const QString& database) {
    // A team database is checked when it is opened, on the server.
    if (isServerAddress(database))
        return {};
    // Only looked at, never opened: a named pipe would wait for a writer.
    const QString shown = shownName(database);
#ifdef Q_OS_WIN
    // Devices and pipes have names of their own there (NUL, \\.\pipe\...).
    const data::windows::NameLook look = data::windows::lookAtName(nativePath(database), true);
    switch (look.node) {
    case data::NodeKind::File:
        return {};
    case data::NodeKind::Folder:
        return QStringLiteral("%1: is a folder, not a database file.").arg(shown);
    case data::NodeKind::Pipe:
        return QStringLiteral("%1: is a named pipe (FIFO), not a database file.").arg(shown);
    case data::NodeKind::Device:
        return QStringLiteral("%1: is a device, not a database file.").arg(shown);
    case data::NodeKind::Missing:
        return QStringLiteral("%1: no such file.").arg(shown);
    default:
        return look.failed ? QStringLiteral("%1: cannot be looked at.").arg(shown)
                           : QStringLiteral("%1: is not a database file.").arg(shown);
    }
#endif
    std::error_code error;
    const auto status = std::filesystem::status(nativePath(database), error);
    switch (status.type()) {
    case std::filesystem::file_type::regular:
        return {};
    case std::filesystem::file_type::directory:
        return QStringLiteral("%1: is a folder, not a database file.").arg(shown);
    case std::filesystem::file_type::fifo:
        return QStringLiteral("%1: is a named pipe (FIFO), not a database file.").arg(shown);
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return QStringLiteral("%1: is a device, not a database file.").arg(shown);
    case std::filesystem::file_type::socket:
        return QStringLiteral("%1: is a socket, not a database file.").arg(shown);
    case std::filesystem::file_type::not_found:
        return QStringLiteral("%1: no such file.").arg(shown);
    default:
        return error ? QStringLiteral("%1: cannot be looked at: %2.")
                           .arg(shown, QString::fromStdString(error.message()))
                     : QStringLiteral("%1: is not a database file.").arg(shown);
    }
}

namespace {

// The database of a run that names none, decided without touching a file.
struct UsualDatabase {
    QString database;
    QString emptyTemplate; // what it is made from when it is missing, or empty
};

UsualDatabase usualDatabaseOf(const Installation& where) {
#ifdef Q_OS_WIN
    // Where Windows keeps settings: the analyst's own key, then the one an
    // administrator set for every user of the computer.
    for (const char* key :
         {"HKEY_CURRENT_USER\\Software\\Vantrel", "HKEY_LOCAL_MACHINE\\Software\\Vantrel"}) {
        const QString team = QSettings(QString::fromLatin1(key), QSettings::NativeFormat)
                                 .value(QStringLiteral("database"))
                                 .toString();
        if (isServerAddress(team))
            return {team, {}};
    }
#endif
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
        located.files.database =
            isServerAddress(chosenDatabase) ? chosenDatabase : absoluteName(chosenDatabase);
        return located;
    }
    located.files.database = usual.database;
    if (!usual.emptyTemplate.isEmpty())
        located.error = copyTemplate(usual.emptyTemplate, where.userDataDir, usual.database);
    return located;
}

} // namespace vantrel::platform
