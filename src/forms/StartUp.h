#pragma once

#include "FrmStrain.h"

#include <QString>

#include <memory>

namespace vantrel::forms {

// Shows the main window as the splash hands over to it: loaded on the first
// call, then made visible and active. Returns it.
FrmStrain* showStrainWindow(std::unique_ptr<FrmStrain>& window, platform::Platform& platform,
                            const QString& applicationDir);

} // namespace vantrel::forms
