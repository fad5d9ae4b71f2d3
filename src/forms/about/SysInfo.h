#pragma once

#include "platform/Platform.h"

#include <QString>

#include <stdexcept>

namespace vantrel::forms {

// Raised by GetKeyValue for a stored value whose size leaves nothing to cut.
class RegistryValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::uint32_t kRegistryText = 1;
inline constexpr std::uint32_t kRegistryNumber = 4;
inline constexpr qsizetype kRegistryBufferSize = 1024;

// Reads one registry value into keyVal as text. True when the value was read;
// false, with keyVal empty, when the key or the value is missing or the value
// is larger than the buffer. A value of another type than text or number is
// read, but keyVal keeps the text it had. Throws RegistryValueError for a
// value stored with size 0.
bool GetKeyValue(platform::Platform& platform, platform::RegistryRoot keyRoot,
                 const QString& keyName, const QString& subKeyRef, QString& keyVal);

} // namespace vantrel::forms
