#pragma once

#include <QString>

namespace vantrel::forms {

// The application title, also the caption of every message box that names none.
inline const QString kApplicationTitle = QStringLiteral("Vantrel");

inline const QString kApplicationVersion = QStringLiteral("1.0.1");

} // namespace vantrel::forms
