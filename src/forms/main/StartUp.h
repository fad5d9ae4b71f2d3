#pragma once

#include "FrmStrain.h"
#include "OpenedTable.h"
#include "platform/AppFiles.h"

#include <QString>

#include <memory>

namespace vantrel::forms {

class KeyReader;
class TerminationSignals;

// Shows the main window as the splash hands over to it: loaded on the first
// call, then made visible and active. Returns it.
FrmStrain* showStrainWindow(std::unique_ptr<FrmStrain>& window, platform::Platform& platform,
                            const platform::AppFiles& files);

// The start of a run. While the splash shows, the main window's cursor opens
// on Strain.mdb and reads its keys in the idle time, so that the window's
// first activation (to the last row and back) finds them read whatever the
// table's size. When the file cannot be opened yet, the main window opens
// it itself and reports the failure as always. A stop or a closed terminal
// (SIGTERM, SIGHUP) lets the window store or keep what it holds first, and
// the window offers what the last run kept so.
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
    std::unique_ptr<TerminationSignals> m_termination;
    FrmStrain* m_window = nullptr;
};

} // namespace vantrel::forms
