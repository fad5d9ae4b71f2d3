#pragma once

#include "Platform.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantrel::platform {

// The registry where the system has none: a text file of keys and typed
// values in the notation of exported registry files, read only.
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]
//   "PATH"="/usr/bin/hardinfo"        text (stored with its NUL)
//   "Count"=dword:00000105            32-bit number, stored least significant byte first
//   "Raw"=hex:05,01,00,00             bytes of type 3
//   "Other"=hex(7):41,00              bytes of any other type
//
// Key paths and value names match without regard to case, as in the registry.
// Lines that are neither a key nor a value (comments start with ';') are skipped.
class RegistryFile {
public:
    // An unreadable or missing file holds no keys.
    static RegistryFile load(const QString& path);
    static RegistryFile parse(const QString& text);

    // Where the application's registry files are looked for, the user's first.
    static QStringList standardLocations();

    std::optional<RegistryValue> value(RegistryRoot root, const QString& keyPath,
                                       const QString& valueName) const;

private:
    // Lower-cased "HIVE\key\path" → lower-cased value name → value.
    QHash<QString, QHash<QString, RegistryValue>> m_keys;
};

} // namespace vantrel::platform
