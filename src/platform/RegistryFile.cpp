#include "RegistryFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace vantrel::platform {

namespace {

constexpr std::uint32_t kTextType = 1;
constexpr std::uint32_t kBinaryType = 3;
constexpr std::uint32_t kNumberType = 4;

QString hiveName(RegistryRoot root) {
    return root == RegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                              : QStringLiteral("HKEY_CURRENT_USER");
}

QString normalKey(QString path) {
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path.toLower();
}

// A quoted text with \\ and \" escapes, starting at text[at]; at moves past it.
std::optional<QString> quoted(const QString& text, qsizetype& at) {
    if (at >= text.size() || text[at] != QLatin1Char('"'))
        return std::nullopt;
    QString result;
    for (++at; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == QLatin1Char('"')) {
            ++at;
            return result;
        }
        if (c == QLatin1Char('\\') && at + 1 < text.size())
            ++at;
        result.append(text[at]);
    }
    return std::nullopt;
}

std::optional<QByteArray> hexBytes(const QString& list) {
    QByteArray bytes;
    const QString compact = QString(list).remove(QLatin1Char(' '));
    if (compact.isEmpty())
        return bytes;
    for (const QString& part : compact.split(QLatin1Char(','))) {
        bool ok = false;
        const uint byte = part.toUInt(&ok, 16);
        if (!ok || part.size() > 2)
            return std::nullopt;
        bytes.append(char(byte));
    }
    return bytes;
}

std::optional<RegistryValue> typedValue(const QString& data) {
    qsizetype at = 0;
    if (data.startsWith(QLatin1Char('"'))) {
        const std::optional<QString> text = quoted(data, at);
        if (!text || !data.mid(at).trimmed().isEmpty())
            return std::nullopt;
        return RegistryValue{kTextType, text->toUtf8().append('\0')};
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = data.mid(6).trimmed();
        bool ok = false;
        const quint32 number = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 8)
            return std::nullopt;
        QByteArray bytes;
        for (int i = 0; i < 4; ++i)
            bytes.append(char((number >> (8 * i)) & 0xFF));
        return RegistryValue{kNumberType, bytes};
    }
    if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        std::uint32_t type = kBinaryType;
        qsizetype colon = data.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return std::nullopt;
        const QString head = data.left(colon);
        if (head.size() > 3) {
            if (!head.startsWith(QLatin1String("hex("), Qt::CaseInsensitive) ||
                !head.endsWith(QLatin1Char(')')))
                return std::nullopt;
            bool ok = false;
            type = head.mid(4, head.size() - 5).toUInt(&ok, 16);
            if (!ok)
                return std::nullopt;
        }
        const std::optional<QByteArray> bytes = hexBytes(data.mid(colon + 1));
        if (!bytes)
            return std::nullopt;
        return RegistryValue{type, *bytes};
    }
    return std::nullopt;
}

} // namespace

RegistryFile RegistryFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return parse(QString::fromUtf8(file.readAll()));
}

RegistryFile RegistryFile::parse(const QString& text) {
    RegistryFile result;
    QHash<QString, RegistryValue>* key = nullptr;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            key = &result.m_keys[normalKey(line.mid(1, line.size() - 2).trimmed())];
            continue;
        }
        qsizetype at = 0;
        const std::optional<QString> name = quoted(line, at);
        if (!key || !name)
            continue;
        const QString rest = line.mid(at).trimmed();
        if (!rest.startsWith(QLatin1Char('=')))
            continue;
        if (const std::optional<RegistryValue> value = typedValue(rest.mid(1).trimmed()))
            key->insert(name->toLower(), *value);
    }
    return result;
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
    const auto key = m_keys.constFind(normalKey(hiveName(root) + QLatin1Char('\\') + keyPath));
    if (key == m_keys.constEnd())
        return std::nullopt;
    const auto value = key->constFind(valueName.toLower());
    if (value == key->constEnd())
        return std::nullopt;
    return *value;
}

} // namespace vantrel::platform
