#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vantrel::platform {
class Platform;
}

// The application's shared procedures: the exit question and the help call.
namespace vantrel::forms::MyModule {

inline const QString kExitQuestion =
    QStringLiteral(QT_TRANSLATE_NOOP("MyModule", "Do you want to exit?"));

// Asks whether to exit. Yes ends the application at once, once whatever the
// analyst typed is stored (saveWork returns false to stay), and returns true;
// No, or work that could not be stored, returns false: the window stays.
[[nodiscard]] bool ConfirmExit(platform::Platform& platform, QWidget* owner,
                               const std::function<bool()>& saveWork = {});

// Opens the help file at its contents; the outcome is not looked at.
void ShowHelpContents(platform::Platform& platform, QWidget* owner, const QString& helpFile);

} // namespace vantrel::forms::MyModule
