#pragma once

#include <QString>
#include <QStringList>

namespace vantrel::forms {

// The database files the analyst opened last, the latest first, kept across
// runs in a settings file of their own (the analyst's hand-written settings
// file is never rewritten). Team databases are not kept: their addresses may
// hold what belongs to no list.
class RecentDatabases {
public:
    static constexpr int kKept = 5;

    // file: where the list is kept; empty keeps it for this run only.
    explicit RecentDatabases(QString file = {});

    // recent.ini in the analyst's settings folder.
    static QString defaultFile();

    // The list as the file holds it now (another run may have changed it).
    QStringList files() const;
    // A file was opened: it goes first, once, and the list keeps kKept.
    void add(const QString& database);

private:
    QString m_file;
    QStringList m_files;
};

} // namespace vantrel::forms
