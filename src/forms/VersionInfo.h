#pragma once

#include <QString>

namespace vantrel::forms {

// The program's version information, shown by the splash window and the About box.
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 1;

inline const QString kCompanyName = QStringLiteral("Vantrel Software");
inline const QString kLegalCopyright = QStringLiteral("\u00A9 2026 Vantrel Software");

// "Version " and the three numbers in decimal, joined by ".".
inline QString versionText(int major = kVersionMajor, int minor = kVersionMinor,
                           int revision = kVersionRevision) {
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

} // namespace vantrel::forms
