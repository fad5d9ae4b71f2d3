/*
 * Creates the window only while the caller's pointer is empty; later calls ignore the other
 * arguments and show that same window.
 */
#include "StartUp.h"

namespace vantrel::forms {

FrmStrain* showStrainWindow(std::unique_ptr<FrmStrain>& window, platform::Platform& platform,
                            const QString& applicationDir) {
    if (!window)
        window = std::make_unique<FrmStrain>(platform, applicationDir);
    window->show();
    window->raise();
    window->activateWindow();
    return window.get();
}

} // namespace vantrel::forms
