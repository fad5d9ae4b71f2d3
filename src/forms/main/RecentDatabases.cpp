/*
 * Keeps a list of database paths, latest first, in an INI file, or in memory when no file name was
 * given. add() builds the new list from what files() reads at that moment, so entries another run
 * has saved by then are carried over.
 */
#include "RecentDatabases.h"

#include "platform/AppFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vantrel::forms {

namespace {

const QString kListKey = QStringLiteral("recent/databases");

// One file under one name, however it was reached.
QString sameFileName(const QString& file) {
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so a missing file is compared
    // by its cleaned absolute path.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

RecentDatabases::RecentDatabases(QString file) : m_file(std::move(file)) {
}

QString RecentDatabases::defaultFile() {
    const QString settings = platform::Installation::ofThisProgram().settingsFile;
    return QFileInfo(settings).dir().filePath(QStringLiteral("recent.ini"));
}

QStringList RecentDatabases::files() const {
    if (m_file.isEmpty())
        return m_files;
    return QSettings(m_file, QSettings::IniFormat).value(kListKey).toStringList();
}

void RecentDatabases::add(const QString& database) {
    if (database.isEmpty() || platform::isServerAddress(database))
        return;
    const QString added = sameFileName(database);
    QStringList list = files();
    // With A, B, C, D, E listed, adding C gives C, A, B, D, E, while adding F gives F, A, B, C, D.
    list.removeIf([&added](const QString& file) { return sameFileName(file) == added; });
    list.prepend(added);
    while (list.size() > kKept)
        list.removeLast();
    m_files = list;
    if (!m_file.isEmpty())
        QSettings(m_file, QSettings::IniFormat).setValue(kListKey, list);
}

} // namespace vantrel::forms
