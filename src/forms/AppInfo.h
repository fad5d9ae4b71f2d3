#pragma once

#include <QString>

namespace vantrel::forms {

// The application title, also the caption of every message box that names none.
inline const QString kApplicationTitle = QStringLiteral("Vantrel");

} // namespace vantrel::forms
