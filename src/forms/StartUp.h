#pragma once

#include "FrmStrain.h"
#include "platform/AppFiles.h"

#include <QString>

#include <memory>

namespace vantrel::forms {

// Shows the main window as the splash hands over to it: loaded on the first
// call, then made visible and active. Returns it.
FrmStrain* showStrainWindow(std::unique_ptr<FrmStrain>& window, platform::Platform& platform,
                            const platform::AppFiles& files);

} // namespace vantrel::forms
