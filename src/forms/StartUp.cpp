#include "StartUp.h"

#include "KeyReader.h"
#include "data/DatabaseError.h"

namespace vantrel::forms {

namespace {

void showLoaded(FrmStrain& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

void showStrainWindow(std::unique_ptr<FrmStrain>& window, platform::Platform& platform,
                      const QString& applicationDir) {
    if (!window)
        window = std::make_unique<FrmStrain>(platform, applicationDir);
    showLoaded(*window);
}

StartUp::StartUp(QString applicationDir) : m_applicationDir(std::move(applicationDir)) {
    try {
        auto database = data::Database::open(data::databasePath(m_applicationDir.toStdString()));
        m_opened.cursor = std::make_unique<data::Cursor>(*database);
        m_opened.database = std::move(database);
        m_reader = std::make_unique<KeyReader>(*m_opened.cursor);
    } catch (const data::DatabaseError&) {
        m_opened = {};
    }
}

StartUp::~StartUp() = default;

void StartUp::showStrainWindow(std::unique_ptr<FrmStrain>& window, platform::Platform& platform) {
    if (!window) {
        // The reader goes first: the cursor it reads moves into the window.
        m_reader.reset();
        window = std::make_unique<FrmStrain>(platform, m_applicationDir, std::move(m_opened));
    }
    showLoaded(*window);
}

} // namespace vantrel::forms
