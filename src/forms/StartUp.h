#pragma once

#include "FrmStrain.h"
#include "OpenedTable.h"
#include "platform/AppFiles.h"

#include <QString>

#include <memory>

namespace vantrel::forms {

class KeyReader;

// Shows the main window as the splash hands over to it: loaded on the first
// call, then made visible and active. Returns it.
FrmStrain* showStrainWindow(std::unique_ptr<FrmStrain>& window, platform::Platform& platform,
                            const platform::AppFiles& files);

// The start of a run. While the splash shows, the main window's cursor opens
// on Strain.mdb and reads its keys in the idle time, so that the window's
// first activation (to the last row and back) finds them read whatever the
// table's size. When the file cannot be opened yet, the main window opens
// it itself and reports the failure as always.
class StartUp {
public:
    explicit StartUp(platform::AppFiles files);
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // As showStrainWindow, loading the window on the table opened ahead.
    FrmStrain* showStrainWindow(std::unique_ptr<FrmStrain>& window, platform::Platform& platform);

private:
    platform::AppFiles m_files;
    OpenedTable m_opened;
    std::unique_ptr<KeyReader> m_reader;
};

} // namespace vantrel::forms
