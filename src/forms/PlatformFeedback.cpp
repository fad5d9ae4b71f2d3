/*
 * Hands the calculation's error text and beep on to the platform; the text comes as UTF-8 bytes
 * with a length, so it needs no closing zero byte.
 */
#include "PlatformFeedback.h"

#include "AppInfo.h"
#include "platform/Platform.h"

namespace vantrel::forms {

PlatformFeedback::PlatformFeedback(platform::Platform& platform, QWidget* owner)
    : m_platform(platform), m_owner(owner) {
}

void PlatformFeedback::showError(std::string_view message) {
    m_platform.messageBox(m_owner, QString::fromUtf8(message.data(), qsizetype(message.size())),
                          kApplicationTitle, platform::Buttons::Ok, platform::Icon::None,
                          platform::Answer::Ok);
}

void PlatformFeedback::beep() {
    m_platform.beep();
}

} // namespace vantrel::forms
