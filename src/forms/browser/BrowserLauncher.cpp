#include "BrowserLauncher.h"

#include "FrmStrainData.h"
#include "forms/shared/MainDatabase.h"

namespace vantrel::forms {

BrowserLauncher::BrowserLauncher(platform::Platform& platform, MainDatabase& session,
                                 QObject* parent)
    : QObject(parent), m_platform(platform), m_session(session) {
}

BrowserLauncher::~BrowserLauncher() {
    delete m_window;
}

FrmStrainData* BrowserLauncher::window() const {
    return m_window;
}

void BrowserLauncher::show() {
    // A window closed a moment ago is still waiting for its deletion.
    if (m_window && !m_window->isVisible())
        m_window = nullptr;
    if (!m_window) {
        // The browser starts from the main cursor's keys rather than reading them again.
        m_window =
            new FrmStrainData(m_platform, m_session.location(), nullptr, m_session.recordset());
        connect(m_window, &FrmStrainData::analysisChosen, this, &BrowserLauncher::showAnalysis);
    }
    m_window->bringToFront();
}

void BrowserLauncher::showChosenIn(QWidget& mainWindow) {
    m_mainWindow = &mainWindow;
}

void BrowserLauncher::showAnalysis(qint64 key) {
    // A failure (the row deleted meanwhile, edits that cannot be stored) has been told.
    if (!m_session.showAnalysis(key))
        return;
    if (m_mainWindow) {
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    }
}

void BrowserLauncher::databaseSwitched() {
    if (!m_window || !m_window->isVisible())
        return;
    // Its cursor reads the old file: a new window takes its place.
    m_window->close();
    m_window = nullptr;
    show();
}

void BrowserLauncher::unload() {
    if (m_window)
        m_window->close();
}

} // namespace vantrel::forms
