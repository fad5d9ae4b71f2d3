#pragma once

#include "Platform.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vantrel::platform {

// The registry where the system has none: registry.ini, a plain INI file read
// through QSettings, one section per key, named with its hive:
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]
//   PATH="/usr/bin/hardinfo"
//
// Key paths and value names match without regard to case, as in the registry.
// Of the registry's value types only two are kept: a text (type 1, read with
// the NUL the registry stores after it) and, written as @ByteArray(...), raw
// bytes (type 3). INI has no numbers: a number reads as its text. A text that
// holds a comma is quoted, or QSettings reads a list (joined again with ",").
class RegistryFile {
public:
    // A missing or unreadable file holds no keys.
    explicit RegistryFile(QString path);

    // Where the application's registry files are looked for, the user's first.
    static QStringList standardLocations();

    std::optional<RegistryValue> value(RegistryRoot root, const QString& keyPath,
                                       const QString& valueName) const;

private:
    QString m_path;
};

} // namespace vantrel::platform
