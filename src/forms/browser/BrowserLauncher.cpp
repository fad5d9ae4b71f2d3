#include "BrowserLauncher.h"

#include "FrmStrainData.h"
#include "data/Cursor.h"
#include "forms/main/DataControl.h"

namespace vantrel::forms {

BrowserLauncher::BrowserLauncher(platform::Platform& platform, QString database, QObject* parent)
    : QObject(parent), m_platform(platform), m_database(std::move(database)) {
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
        m_window =
            new FrmStrainData(m_platform, m_database, nullptr, m_keysFrom ? m_keysFrom() : nullptr);
        connect(m_window, &FrmStrainData::analysisChosen, this, &BrowserLauncher::showAnalysis);
    }
    m_window->bringToFront();
}

void BrowserLauncher::showChosenIn(DataControl& data1, QWidget& mainWindow) {
    m_data1 = &data1;
    m_mainWindow = &mainWindow;
}

void BrowserLauncher::showAnalysis(qint64 key) {
    if (!m_data1 || !m_data1->isOpen())
        return;
    // A failure (the row deleted meanwhile, edits that cannot be stored) has been told.
    if (!m_data1->move([key](data::Cursor& cursor) { cursor.setBookmark({key}); }))
        return;
    if (m_mainWindow) {
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    }
}

void BrowserLauncher::setDatabase(const QString& database) {
    m_database = database;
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
