/*
 * Keeps at most one jobs window open over the main window's database and stands between that
 * window and its callers. show makes the window or brings it forward; rate and restore go through
 * show and then let the window settle its own unsaved job before they put another in. The window
 * is held by a QPointer, so once it is deleted the methods find null and treat it as no window
 * open.
 */
#include "JobsLauncher.h"

#include "FrmJobs.h"
#include "data/DatabaseError.h"
#include "data/jobs/PostgresJobStore.h"
#include "data/jobs/SqliteJobStore.h"
#include "forms/shared/ErrorText.h"
#include "forms/shared/Log.h"
#include "forms/shared/MainDatabase.h"
#include "forms/shared/TeamPassword.h"
#include "model/Calculation.h"
#include "model/Columns.h"
#include "model/rsi/ActionLevel.h"
#include "platform/AppFiles.h"
#include "platform/Platform.h"

#include <QFileInfo>
#include <QSettings>

namespace vantrel::forms::jobs {

double actionLevelSetting(const QString& settingsFile) {
    if (settingsFile.isEmpty() || !QFileInfo::exists(settingsFile))
        return model::rsi::kDefaultActionLevel;
    // Read as text, so that actionLevelFrom alone judges the value; a missing line reaches it as
    // an empty string. QSettings splits an unquoted "12,5" at the comma into a list, which also
    // turns into an empty string here.
    const QString text = QSettings(settingsFile, QSettings::IniFormat)
                             .value(QStringLiteral("action_level"))
                             .toString();
    return model::rsi::actionLevelFrom(text.toStdString());
}

JobsLauncher::JobsLauncher(platform::Platform& platform, MainDatabase& session,
                           QString settingsFile, QWidget* owner)
    : QObject(owner), m_platform(platform), m_session(session),
      m_settingsFile(std::move(settingsFile)), m_owner(owner) {
}

FrmJobs* JobsLauncher::window() const {
    return m_window;
}

bool JobsLauncher::release() {
    if (!m_window)
        return true;
    // close() returns false when the window refuses to close; the pointer is then kept, and the
    // caller must not go on to another database.
    if (!m_window->close())
        return false;
    // Closed, it waits for its deletion: it must not be shown again.
    m_window = nullptr;
    return true;
}

std::optional<QString> JobsLauncher::unsavedJob() const {
    if (!m_window || !m_window->hasChanges())
        return std::nullopt;
    return m_window->jobName();
}

bool JobsLauncher::saveUnsaved() {
    if (!m_window)
        return true;
    if (m_window->save())
        return true;
    // What keeps the application running is where the analyst can mend it.
    m_window->raise();
    m_window->activateWindow();
    return false;
}

std::optional<KeptJob> JobsLauncher::keptJob() const {
    if (!m_window || !m_window->hasChanges())
        return std::nullopt;
    return m_window->kept();
}

bool JobsLauncher::restore(const KeptJob& kept, bool readOnly) {
    FrmJobs* window = show(readOnly);
    // The order matters: settle comes first because restore replaces what the window holds. When
    // it returns false the kept job has not been put in, and the caller still has the only copy
    // passed here.
    if (!window || !window->settle())
        return false;
    window->restore(kept);
    return true;
}

FrmJobs* JobsLauncher::show(bool readOnly) {
    // The location and readOnly count only when a window is made; one already open is brought
    // forward with the store it has.
    if (!m_window) {
        const QString location = m_session.location();
        std::unique_ptr<data::jobs::JobStore> store;
        try {
            // A team database keeps its jobs on its server; the password the
            // main window was given is kept for the run, so none is asked again.
            if (platform::isServerAddress(location))
                store = data::jobs::PostgresJobStore::open(location.toStdString(), readOnly,
                                                           teamPasswordPrompt(&m_platform, m_owner),
                                                           teamWaitHook(m_platform, m_owner));
            else
                store = data::jobs::SqliteJobStore::open(platform::nativePath(location), readOnly);
        } catch (const data::DatabaseError& e) {
            qCDebug(lcForms).noquote() << "the jobs could not be opened:" << failureForLog(e);
            m_platform.inform(m_owner, errorText(e), platform::Icon::Exclamation);
            return nullptr;
        }
        m_window =
            new FrmJobs(m_platform, std::move(store), actionLevelSetting(m_settingsFile), m_owner);
        // Set before windowMade is emitted, so that whoever receives the signal gets a window that
        // already knows its database.
        m_window->setDatabaseFile(std::filesystem::path(location.toStdU16String()));
        emit windowMade(m_window);
    }
    m_window->QWidget::show();
    m_window->raise();
    m_window->activateWindow();
    return m_window;
}

FrmJobs* JobsLauncher::rate(const model::AnalysisFields& analysis, bool readOnly) {
    bool stored = false;
    // The id is the link the job keeps. " 42 " gives 42; an empty or non-numeric text leaves
    // stored false, and no window is opened.
    const qlonglong id = QString::fromStdString(analysis.text(model::Column::UniqueId))
                             .trimmed()
                             .toLongLong(&stored);
    if (!stored) {
        m_platform.inform(m_owner,
                          tr("Save the analysis first: the job keeps a link to the analysis "
                             "it was rated from."),
                          platform::Icon::Information);
        return nullptr;
    }
    FrmJobs* window = show(readOnly);
    // When the window does not settle, it is still returned, but with its own job in it: a
    // non-null result does not mean that the rating was started.
    if (!window || !window->settle())
        return window;
    QString hint;
    const JobDraft draft = draftFromAnalysis(analysis, id, &hint);
    window->startFrom(draft, hint);
    return window;
}

} // namespace vantrel::forms::jobs
