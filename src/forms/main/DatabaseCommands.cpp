/*
 * Runs the File menu's commands that choose a database, and keeps the menu's list of recent ones.
 * The open, new and recent commands end in the window's openDatabase(); the session's opened()
 * signal then leads back to rememberOpened(), so a file enters the list by having been opened, not
 * by having been chosen. showRecent() rebuilds the menu items from m_recent whenever the list, the
 * open database or the files on disk may have changed. offerToCreateDatabase() stands apart and
 * needs no window.
 */
#include "DatabaseCommands.h"

#include "DatabaseSession.h"
#include "FrmStrain.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/StrainDatabaseFile.h"
#include "forms/shared/ErrorText.h"
#include "platform/AppFiles.h"
#include "platform/Platform.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <filesystem>

namespace vantrel::forms {

using platform::Icon;

namespace {

constexpr qsizetype kLongestShownPath = 70;

QString shown(const QString& file) {
    return QDir::toNativeSeparators(platform::shownName(file));
}

// A path as a menu item shows it: the middle of a long one left out, and
// its ampersands not taken for access keys.
QString menuText(int number, const QString& file) {
    // The path is cut before its ampersands are doubled, so the cut cannot split a pair. With a
    // limit of 70, kept is (70 - 3) / 2 = 33, and a path of 71 characters becomes 33 + 3 + 33 =
    // 69. Doubling may make the text longer again.
    QString path = shown(file);
    if (path.size() > kLongestShownPath) {
        const qsizetype kept = (kLongestShownPath - 3) / 2;
        path = path.left(kept) + QStringLiteral("...") + path.right(kept);
    }
    path.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Both values go into one arg() call: with two calls in a row, a "%1" or "%2" in the path
    // itself could be taken for a placeholder.
    return QStringLiteral("&%1 %2").arg(QString::number(number), path);
}

// By the name's own bytes, which QFileInfo loses when they are no UTF-8.
bool isThere(const QString& file) {
    // The overload with an error code does not throw. symlink_status() looks at a link itself, so
    // a link whose target is gone still counts as there.
    std::error_code unknown;
    return std::filesystem::exists(
        std::filesystem::symlink_status(platform::nativePath(file), unknown));
}

bool sameFile(const QString& a, const QString& b) {
    // canonicalFilePath() resolves links and is empty for a missing file. Without the test for
    // empty, two different missing files would compare as the same.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

bool offerToCreateDatabase(platform::Platform& platform, const QString& file) {
    const QString question =
        QCoreApplication::translate("vantrel::forms::DatabaseCommands",
                                    "The database file \"%1\" does not exist.\n\nCreate it now "
                                    "as a new, empty database?")
            .arg(shown(file));
    // The messages have no parent window, so this can run before there is a main window.
    if (!platform.askYesNo(nullptr, question, Icon::Question, platform::Answer::Yes))
        return false;
    try {
        data::createStrainDatabase(platform::nativePath(file));
        return true;
    } catch (const data::DatabaseError& error) {
        platform.inform(nullptr,
                        QCoreApplication::translate("vantrel::forms::DatabaseCommands",
                                                    "The new database \"%1\" could not be "
                                                    "made.\n\n%2")
                            .arg(shown(file), errorText(error)),
                        Icon::Exclamation);
        return false;
    }
}

DatabaseCommands::DatabaseCommands(FrmStrain& window, platform::Platform& platform)
    : QObject(&window), m_window(window), m_platform(platform) {
    // The window's menus and session must exist by now, as they are used at once. The window is
    // this object's parent and so deletes it.
    const StrainMenus& menus = window.menus();
    connect(menus.miOpenDatabase, &QAction::triggered, this, &DatabaseCommands::openDatabase);
    connect(menus.miNewDatabase, &QAction::triggered, this, &DatabaseCommands::newDatabase);
    // A file may have gone, or come back, since the list was made.
    connect(menus.mnuFile, &QMenu::aboutToShow, this, &DatabaseCommands::showRecent);
    connect(&window.session(), &DatabaseSession::opened, this, &DatabaseCommands::rememberOpened);
    showRecent();
}

void DatabaseCommands::setRecentFile(const QString& file) {
    // The old list is taken before m_recent is replaced. With A opened after B, files() gives A,
    // B; adding them from the back, B and then A, leaves A as the latest.
    const QStringList thisRun = m_recent.files();
    m_recent = RecentDatabases(file);
    // What was opened before the list had its file belongs in it, the latest first.
    for (auto it = thisRun.crbegin(); it != thisRun.crend(); ++it)
        m_recent.add(*it);
    showRecent();
}

QString DatabaseCommands::folderOfOpenDatabase() const {
    // A database on a server has no local folder, so the dialogs then start in the home folder, as
    // they do with none open.
    const data::Database* open = m_window.session().database();
    if (open && !open->onServer())
        return QFileInfo(platform::fromNativePath(open->file())).absolutePath();
    return QDir::homePath();
}

void DatabaseCommands::openDatabase() {
    const std::optional<QString> chosen = m_platform.chooseOpenFile(
        &m_window, tr("Open Database"), folderOfOpenDatabase(), kDatabaseFilter);
    if (chosen)
        m_window.openDatabase(*chosen);
}

void DatabaseCommands::newDatabase() {
    std::optional<QString> chosen = m_platform.chooseNewFile(
        &m_window, tr("New Database"),
        QDir(folderOfOpenDatabase()).filePath(tr("New database.mdb")), kDatabaseFilter);
    if (!chosen)
        return;
    QString file = *chosen;
    // Without the suffix the desktop would not know the file for a database.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".mdb");
    // The %1 is left open here because the text is filled in at two places: the check below and
    // the callback.
    const QString exists =
        tr("\"%1\" already exists. New Database makes a new file and never writes over one: "
           "choose another name, or open that file with File > Open Database.");
    if (isThere(file)) {
        m_platform.inform(&m_window, exists.arg(shown(file)), Icon::Exclamation);
        return;
    }
    // The file is made inside the callback, when the window calls for it, not before. The callback
    // copies what it uses, tells the analyst itself what failed, and returns false so that no
    // opening follows.
    m_window.openDatabase(file, [this, file, exists] {
        try {
            data::createStrainDatabase(platform::nativePath(file));
            return true;
        } catch (const data::DatabaseError& error) {
            // Made by someone else a moment ago: still never written over.
            const QString text = error.kind() == data::DatabaseError::Kind::AlreadyExists
                                     ? exists.arg(shown(file))
                                     : tr("The new database \"%1\" could not be made.\n\n%2")
                                           .arg(shown(file), errorText(error));
            m_platform.inform(&m_window, text, Icon::Exclamation);
            return false;
        }
    });
}

void DatabaseCommands::openRecent(const QString& database) {
    // The file can vanish between the menu opening and the click, so the item's enabled state is
    // not relied on. Rebuilding the list then shows the item disabled.
    if (!isThere(database)) {
        m_platform.inform(&m_window,
                          tr("\"%1\" is not there any more: it was moved, renamed or deleted, or "
                             "its drive is not connected.")
                              .arg(shown(database)),
                          Icon::Exclamation);
        showRecent();
        return;
    }
    m_window.openDatabase(database);
}

void DatabaseCommands::rememberOpened() {
    const data::Database* open = m_window.session().database();
    if (open && !open->onServer())
        m_recent.add(platform::fromNativePath(open->file()));
    // Runs for a server database too: it is not added, but the file that was open before must come
    // back into the menu.
    showRecent();
}

void DatabaseCommands::showRecent() {
    const StrainMenus& menus = m_window.menus();
    // removeAction() does not delete the item. Deletion is put off because the item may be the one
    // whose triggered() signal is still running, through openRecent().
    for (QAction* item : std::as_const(m_recentItems)) {
        menus.mnuFile->removeAction(item);
        item->deleteLater();
    }
    m_recentItems.clear();
    const data::Database* open = m_window.session().database();
    // Stays empty when nothing is open or the database is on a server; then no entry is left out
    // below.
    const QString openFile =
        open && !open->onServer() ? platform::fromNativePath(open->file()) : QString();
    int number = 0;
    for (const QString& file : m_recent.files()) {
        if (!openFile.isEmpty() && sameFile(file, openFile))
            continue;
        // The number counts shown items, not list places, so a skipped entry leaves no gap: with A
        // open in the list A, B, C, the menu shows 1 B and 2 C.
        auto* item = new QAction(menuText(++number, file), menus.mnuFile);
        item->setObjectName(QStringLiteral("miRecent%1").arg(number));
        // The item carries the full path, as its text may be shortened.
        item->setData(file);
        item->setToolTip(shown(file));
        item->setEnabled(isThere(file));
        connect(item, &QAction::triggered, this, [this, file] { openRecent(file); });
        menus.mnuFile->addAction(item);
        m_recentItems.append(item);
        // One fewer than the list keeps, which leaves room for the open database that is skipped.
        // The limit is the same when none is skipped.
        if (number == RecentDatabases::kKept - 1)
            break;
    }
    menus.miRecentLine->setVisible(!m_recentItems.isEmpty());
}

} // namespace vantrel::forms
