#pragma once

#include "access/StrainImport.h"

#include <filesystem>
#include <functional>

class QWidget;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

// When the database file to open is an old Access database, asks whether to
// convert it, saying what will happen. Yes converts it in place (the Access
// file kept unchanged beside it) and says how many analyses came over, or
// why none did; No writes nothing. Does nothing for any other file.
// convert(file) does the conversion in place and throws access::AccessError.
using AccessConverter = std::function<access::ImportResult(const std::filesystem::path& file)>;
void offerAccessConversion(const std::filesystem::path& file, platform::Platform& platform,
                           QWidget* owner, const AccessConverter& convert = {});

} // namespace vantrel::forms
