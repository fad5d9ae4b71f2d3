#pragma once

#include <QIcon>

namespace vantrel::forms {

// The one icon every window carries, at 32 x 32 and 16 x 16; empty when the
// executable was built without its resources.
QIcon applicationIcon();

} // namespace vantrel::forms
