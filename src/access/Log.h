#pragma once

#include "data/Log.h"

namespace vantrel::access {

// What reading an old Access file tells support (data/Log.h says how it is written).
inline constexpr data::LogCategory kLog{"vantrel.access"};

} // namespace vantrel::access
