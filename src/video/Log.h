#pragma once

#include "data/Log.h"

namespace vantrel::video {

// What decoding a video tells support (data/Log.h says how it is written).
inline constexpr data::LogCategory kLog{"vantrel.video"};

} // namespace vantrel::video
