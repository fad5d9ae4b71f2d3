#pragma once

#include "platform/Platform.h"

namespace vantrel::forms {

// The application title, also the caption of every message box that names none.
using platform::kApplicationTitle;

} // namespace vantrel::forms
