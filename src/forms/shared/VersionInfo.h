#pragma once

#include "version/Version.h"

#include <QCoreApplication>
#include <QString>

namespace vantrel::forms {

// The program's version information, shown by the splash window and the About box.
inline constexpr int kVersionMajor = version::kMajor;
inline constexpr int kVersionMinor = version::kMinor;
inline constexpr int kVersionRevision = version::kRevision;
using version::kApplicationVersion;
using version::kCompanyName;
using version::kLegalCopyright;

// "Version " (in the analyst's language) and the three numbers in decimal, joined by ".".
inline QString versionText(int major = kVersionMajor, int minor = kVersionMinor,
                           int revision = kVersionRevision) {
    return QCoreApplication::translate("vantrel::forms::VersionInfo", "Version %1.%2.%3")
        .arg(major)
        .arg(minor)
        .arg(revision);
}

} // namespace vantrel::forms
