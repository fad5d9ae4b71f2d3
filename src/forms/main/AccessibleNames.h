#pragma once

#include <QKeySequence>

namespace vantrel::forms {

class StrainControls;

// Gives every field, list and button of the main window the name a screen
// reader speaks, taken from the caption that shows beside it ("Department"
// for txtEmployer), since a text box has no caption of its own. Buttons whose
// captions repeat ("Info") are told apart by the list they serve.
//
// What only the mouse or the eye reached gets a route of its own: a rating
// box opens its Info picker with kInfoKey, and Calculate's description tells
// the results and the score's band, which the grey fields show.
void nameForAssistiveTechnology(const StrainControls& controls);

// The key a rating box opens its selection criteria with, as F1 opens the help.
inline const QKeySequence kInfoKey{Qt::SHIFT | Qt::Key_F1};

} // namespace vantrel::forms
