/*
 * Opens a local database early and hands it, with its cursor, to the main window when that is
 * first shown. The constructor fills m_opened and starts a KeyReader on the cursor;
 * showStrainWindow ends the reader, moves m_opened into the new window and keeps a plain pointer
 * to it for the termination handler. A server address or a failed open leaves m_opened empty, and
 * the window is made from that.
 */
#include "StartUp.h"

#include "RecentDatabases.h"
#include "RecoveryFile.h"
#include "TerminationSignals.h"
#include "data/DatabaseError.h"
#include "forms/shared/KeyReader.h"
#include "platform/AppFiles.h"
#include "platform/QtPlatform.h"

#include <QCoreApplication>
#include <QTimer>

namespace vantrel::forms {

namespace {

void showLoaded(FrmStrain& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

FrmStrain* showStrainWindow(std::unique_ptr<FrmStrain>& window, platform::Platform& platform,
                            const platform::AppFiles& files) {
    if (!window)
        window = std::make_unique<FrmStrain>(platform, files);
    showLoaded(*window);
    return window.get();
}

StartUp::StartUp(platform::AppFiles files)
    : m_files(std::move(files)), m_termination(std::make_unique<TerminationSignals>()) {
    QObject::connect(m_termination.get(), &TerminationSignals::requested, [this] {
        if (m_window)
            m_window->endWithoutQuestions();
        else
            platform::endRun();
    });
    // A server may keep a connection waiting: the window opens it, painted,
    // where the analyst sees what it waits for and can cancel.
    if (platform::isServerAddress(m_files.database))
        return;
    try {
        auto database =
            data::Database::open(platform::nativePath(m_files.database), data::kDefaultBusyTimeout,
                                 data::Database::Access::ReadIfNotWritable);
        m_opened.cursor = std::make_unique<data::Cursor>(*database);
        m_opened.database = std::move(database);
        m_reader = std::make_unique<KeyReader>(*m_opened.cursor);
    } catch (const data::DatabaseError&) {
        // Drops a half-made pair too: a cursor opened before KeyReader failed is not handed on.
        m_opened = {};
    }
}

// Defined here because the header only declares KeyReader and TerminationSignals, and unique_ptr
// needs the whole types to delete them.
StartUp::~StartUp() = default;

FrmStrain* StartUp::showStrainWindow(std::unique_ptr<FrmStrain>& window,
                                     platform::Platform& platform) {
    if (!window) {
        // The reader goes first: the cursor it reads moves into the window.
        m_reader.reset();
        window = std::make_unique<FrmStrain>(platform, m_files, std::move(m_opened));
        window->setRecoveryFolder(RecoveryFile::defaultFolder());
        window->setRecentDatabasesFile(RecentDatabases::defaultFile());
        m_window = window.get();
        // Waits for the event loop, so the window is shown first; with m_window as context the
        // call is dropped if the window is destroyed before.
        QTimer::singleShot(0, m_window, [this] { m_window->offerRecoveredForms(); });
    }
    showLoaded(*window);
    return window.get();
}

} // namespace vantrel::forms
