/*
 * Keeps hold of one browser window, built when first asked for and brought forward again while it
 * stays visible.
 */
#include "BrowserLauncher.h"

#include "FrmStrainData.h"

namespace vantrel::forms {

BrowserLauncher::BrowserLauncher(platform::Platform& platform, QString database, QObject* parent)
    : QObject(parent), m_platform(platform), m_database(std::move(database)) {
}

BrowserLauncher::~BrowserLauncher() {
    // The window is created without a parent, so it has to be deleted here.
    delete m_window;
}

FrmStrainData* BrowserLauncher::window() const {
    return m_window;
}

void BrowserLauncher::show() {
    // A window closed a moment ago is still waiting for its deletion.
    if (m_window && !m_window->isVisible())
        m_window = nullptr;
    if (!m_window)
        m_window = new FrmStrainData(m_platform, m_database, nullptr,
                                     m_keysFrom ? m_keysFrom() : nullptr);
    m_window->bringToFront();
}

void BrowserLauncher::unload() {
    // Closing also deletes the window, which sets WA_DeleteOnClose, but only later; show() allows
    // for that gap.
    if (m_window)
        m_window->close();
}

} // namespace vantrel::forms
