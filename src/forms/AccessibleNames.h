#pragma once

namespace vantrel::forms {

class StrainControls;

// Gives every field, list and button of the main window the name a screen
// reader speaks, taken from the caption that shows beside it ("Department"
// for txtEmployer), since a text box has no caption of its own. Buttons whose
// captions repeat ("Info") are told apart by the list they serve.
void nameForAssistiveTechnology(const StrainControls& controls);

} // namespace vantrel::forms
