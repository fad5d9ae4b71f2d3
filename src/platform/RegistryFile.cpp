/*
 * Looks up a registry value in an INI file. value() joins the hive and key path, walks down the
 * QSettings groups one part at a time, and turns the entry it finds into a type number and bytes.
 * The object holds only the path and opens its own QSettings for each lookup.
 */
#include "RegistryFile.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace vantrel::platform {

namespace {

constexpr std::uint32_t kTextType = 1;
constexpr std::uint32_t kBinaryType = 3;

QString hiveName(RegistryRoot root) {
    return root == RegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                              : QStringLiteral("HKEY_CURRENT_USER");
}

// Returns the name as the file spells it, because that spelling is what QSettings needs
// afterwards. If several names differ only in case, the first one listed wins.
std::optional<QString> matching(const QStringList& names, const QString& wanted) {
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    }
    return std::nullopt;
}

} // namespace

RegistryFile::RegistryFile(QString path) : m_path(std::move(path)) {
}

QStringList RegistryFile::standardLocations() {
    QStringList files;
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files.append(QDir(dir).filePath(QStringLiteral("Vantrel/registry.ini")));
    return files;
}

std::optional<RegistryValue> RegistryFile::value(RegistryRoot root, const QString& keyPath,
                                                 const QString& valueName) const {
    QSettings ini(m_path, QSettings::IniFormat);
    // QSettings reads the backslashes of a section's name as its group separators.
    const QStringList groups =
        (hiveName(root) + QLatin1Char('\\') + keyPath).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // childGroups() lists only the level below the current group, so each part must be entered
    // before the next is matched. A key path of two parts takes three steps, the hive being the
    // first.
    for (const QString& group : groups) {
        const std::optional<QString> stored = matching(ini.childGroups(), group);
        if (!stored)
            return std::nullopt;
        ini.beginGroup(*stored);
    }
    const std::optional<QString> name = matching(ini.childKeys(), valueName);
    if (!name)
        return std::nullopt;
    const QVariant stored = ini.value(*name);
    switch (stored.typeId()) {
    case QMetaType::QByteArray:
        // Raw bytes are passed on unchanged, with no NUL added.
        return RegistryValue{kBinaryType, stored.toByteArray()};
    case QMetaType::QString:
        // The text "ab" becomes three bytes, the last one NUL; QtPlatform::readRegistryString()
        // cuts the text at that NUL.
        return RegistryValue{kTextType, stored.toString().toUtf8().append('\0')};
    case QMetaType::QStringList:
        return RegistryValue{kTextType,
                             stored.toStringList().join(QLatin1Char(',')).toUtf8().append('\0')};
    // An entry of another type counts as absent.
    default:
        return std::nullopt;
    }
}

} // namespace vantrel::platform
