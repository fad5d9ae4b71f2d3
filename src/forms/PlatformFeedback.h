#pragma once

#include "model/Calculation.h"

class QWidget;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

// Shows the calculation's failure in a message box owned by a window, then beeps.
class PlatformFeedback : public model::CalculationFeedback {
public:
    PlatformFeedback(platform::Platform& platform, QWidget* owner);

    void showError(std::string_view message) override;
    void beep() override;

private:
    platform::Platform& m_platform;
    QWidget* m_owner;
};

} // namespace vantrel::forms
