#pragma once

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

class DataControl;
class FrmStrain;

// File > Export Analyses...: stores the pending edits first, as a move
// would, asks for the CSV file (proposed in the documents folder), then
// writes every analysis through a cursor of its own, so that the main
// window stays on its row. A large table shows its progress in a dialog that
// can cancel; the file appears only complete.
void exportAnalyses(FrmStrain& window, DataControl& data1, platform::Platform& platform);

} // namespace vantrel::forms
