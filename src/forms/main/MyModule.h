#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vantrel::platform {
class Platform;
}

// The application's shared procedures: the exit question and the help call.
namespace vantrel::forms::MyModule {

inline const QString kExitQuestion =
    QStringLiteral(QT_TRANSLATE_NOOP("vantrel::forms::MyModule", "Do you want to exit?"));

// A job of the Revised Strain Index window with changes that are not saved.
struct UnsavedJob {
    QString name; // as a message names it
    // Saves it; false (told why, the job on the screen): stay.
    std::function<bool()> save;
};

inline const QString kExitWithUnsavedJob = QStringLiteral(
    QT_TRANSLATE_NOOP("vantrel::forms::MyModule",
                      "The job %1 in the Revised Strain Index window has changes that are not "
                      "saved.\n\nSave them before exiting? Yes saves the job and exits; No exits "
                      "without them; Cancel stays here."));

// Asks whether to exit. Yes ends the application at once, once whatever the
// analyst typed is stored (saveWork returns false to stay), and returns true;
// No, or work that could not be stored, returns false: the window stays.
// With an unsaved job the question names it and asks whether to save it
// first: Yes saves it, No leaves it unsaved, and either then exits as Yes
// does; Cancel stays.
[[nodiscard]] bool ConfirmExit(platform::Platform& platform, QWidget* owner,
                               const std::function<bool()>& saveWork = {},
                               const std::optional<UnsavedJob>& job = std::nullopt);

// Opens the help file at its contents; the outcome is not looked at.
void ShowHelpContents(platform::Platform& platform, QWidget* owner, const QString& helpFile);

} // namespace vantrel::forms::MyModule
