#pragma once

#include "RecentDatabases.h"

#include <QList>
#include <QObject>
#include <QString>

class QAction;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

class FrmStrain;

// The database file named to start with is not there: asks, naming it,
// whether to make it as a new, empty database. True when it was made; false
// when the analyst said No or it could not be made (which is said).
bool offerToCreateDatabase(platform::Platform& platform, const QString& file);

// File > Open Database..., File > New Database... and the databases opened
// last, listed at the end of the File menu (all but the one open now; a
// file that is gone is shown disabled). Each opens its database in the main
// window, which stores the pending edits first.
class DatabaseCommands : public QObject {
    Q_OBJECT
public:
    static inline const QString kDatabaseFilter =
        QStringLiteral("Vantrel databases (*.mdb);;All files (*)");

    DatabaseCommands(FrmStrain& window, platform::Platform& platform);

    // Where the list is kept across runs; empty keeps it for this run only.
    void setRecentFile(const QString& file);
    const RecentDatabases& recent() const { return m_recent; }
    // The list's items in the File menu, in order.
    const QList<QAction*>& recentItems() const { return m_recentItems; }

    void openDatabase();
    void newDatabase();
    void openRecent(const QString& database);

private:
    QString folderOfOpenDatabase() const;
    void rememberOpened();
    void showRecent();

    FrmStrain& m_window;
    platform::Platform& m_platform;
    RecentDatabases m_recent;
    QList<QAction*> m_recentItems;
};

} // namespace vantrel::forms
