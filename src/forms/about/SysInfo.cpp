/*
 * Turns one registry value into text: it is read through the platform, checked against the buffer
 * size, stripped of one trailing NUL and converted according to its type.
 */
#include "SysInfo.h"

namespace vantrel::forms {

bool GetKeyValue(platform::Platform& platform, platform::RegistryRoot keyRoot,
                 const QString& keyName, const QString& subKeyRef, QString& keyVal) {
    const std::optional<platform::RegistryValue> value =
        platform.readRegistryValue(keyRoot, keyName, subKeyRef);
    if (!value || value->bytes.size() > kRegistryBufferSize) {
        // Cleared so that a caller trying a second location does not carry over older text.
        keyVal.clear();
        return false;
    }
    QByteArray buffer(kRegistryBufferSize, '\0');
    buffer.replace(0, value->bytes.size(), value->bytes);
    const qsizetype size = value->bytes.size();
    if (size == 0)
        throw RegistryValueError("a registry value of size 0 has no last character to cut");
    // A terminating NUL at the stored size is not part of the value.
    const QByteArray kept = buffer.left(buffer.at(size - 1) == '\0' ? size - 1 : size);

    switch (value->type) {
    case kRegistryText:
        keyVal = QString::fromUtf8(kept);
        break;
    case kRegistryNumber: {
        // Least significant byte first; a cut high byte was 0.
        quint32 number = 0;
        // Bytes 2C 01 00 00 lose their last 00 above; the loop runs from the highest byte left and
        // gives 0x12C, 300. FF FF FF FF comes out as -1, being shown signed.
        for (qsizetype i = std::min<qsizetype>(kept.size(), 4); i-- > 0;)
            number = (number << 8) | quint8(kept.at(i));
        keyVal = QString::number(qint32(number));
        break;
    }
    default:
        break;
    }
    return true;
}

} // namespace vantrel::forms
