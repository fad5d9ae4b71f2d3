/*
 * Keeps forms as JSON objects, one file each, and finds again those that belong to a given
 * database. Both directions pass the database path through canonical, so a form saved under one
 * spelling is found under another. File names start with the UTC time, which makes the sort by
 * name in forDatabase a sort by age. Nothing here deletes a file: forDatabase returns the same
 * form on each call until the file named in Kept::file is gone.
 */
#include "RecoveryFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace vantrel::forms {

namespace {

// The same file under any spelling of its path.
QString canonical(const QString& database) {
    // canonicalFilePath is empty for a file that does not exist. The absolute path then stands in,
    // or all missing databases would share one empty key and match each other.
    const QString path = QFileInfo(database).canonicalFilePath();
    return path.isEmpty() ? QFileInfo(database).absoluteFilePath() : path;
}

} // namespace

QString RecoveryFile::defaultFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("recovery"));
}

bool RecoveryFile::save(const QString& folder, const QString& database,
                        const RecordCommands::KeptForm& kept) {
    if (!QDir().mkpath(folder))
        return false;
    QJsonArray texts;
    // The position is the only link between a text and its field: forDatabase puts element i back
    // into texts[i].
    for (const QString& text : kept.texts)
        texts.append(text);
    const QJsonObject object{{QStringLiteral("database"), canonical(database)},
                             {QStringLiteral("analysis"), kept.analysis},
                             {QStringLiteral("reason"), kept.reason},
                             {QStringLiteral("fields"), texts}};
    // One file per form, named so that two runs ending at once never share one.
    const QString name =
        QStringLiteral("%1-%2.json")
            .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz")))
            .arg(QCoreApplication::applicationPid());
    // QSaveFile writes to a temporary file and renames it in commit, so a run killed half way
    // leaves no truncated file under the final name. A failed write makes commit return false,
    // which is why the result of write is not looked at.
    QSaveFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(object).toJson());
    return file.commit();
}

std::vector<RecoveryFile::Kept> RecoveryFile::forDatabase(const QString& folder,
                                                          const QString& database) {
    std::vector<Kept> result;
    const QString wanted = canonical(database);
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Content that is not JSON becomes an empty object. Its database reads as an empty string,
        // which differs from a real path, so the file is passed over like one of another database.
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        if (object.value(QStringLiteral("database")).toString() != wanted)
            continue;
        Kept kept{file.fileName(), {}};
        kept.form.analysis = object.value(QStringLiteral("analysis")).toString();
        kept.form.reason = object.value(QStringLiteral("reason")).toString();
        const QJsonArray texts = object.value(QStringLiteral("fields")).toArray();
        // Bounded by both sizes: a file with fewer texts leaves the remaining fields as
        // constructed, and surplus texts are dropped.
        for (qsizetype i = 0; i < texts.size() && i < qsizetype(kept.form.texts.size()); ++i)
            kept.form.texts[static_cast<std::size_t>(i)] = texts.at(i).toString();
        result.push_back(std::move(kept));
    }
    return result;
}

} // namespace vantrel::forms
