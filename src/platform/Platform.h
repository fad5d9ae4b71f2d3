#pragma once

#include "KeyStroke.h"
#include "Printer.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace vantrel::platform {

// The application title: the caption of every message box that names none.
inline const QString kApplicationTitle = QStringLiteral("Vantrel");

enum class Buttons { Ok, YesNo, YesNoCancel };

enum class Icon { None, Question, Exclamation, Information, Critical };

enum class Answer { Ok, Yes, No, Cancel };

enum class MousePointer { Default, Hourglass };

// The registry hives that are ever read; nothing is written.
enum class RegistryRoot { LocalMachine, CurrentUser };

// A registry value as stored: its type (1 text, 4 32-bit number, others raw)
// and its bytes, a text's terminating NUL included.
struct RegistryValue {
    std::uint32_t type = 0;
    QByteArray bytes;
};

// A note with a Cancel button, shown while the program waits for something
// that may take a while (a team database's server); it closes when destroyed.
class Waiting {
public:
    virtual ~Waiting() = default;
    // Lets the windows paint and the note take its clicks; true once the
    // analyst chose Cancel.
    virtual bool cancelled() = 0;
    // How far the work is, from 0 to 1, where the note can show it.
    virtual void setProgress(double fraction) { (void)fraction; }
};

// Everything the windows ask of the operating system. Windows receive one by
// reference so that tests can hand them a recording fake instead.
class Platform {
public:
    virtual ~Platform() = default;

    // Shows a modal message box and returns the button the user chose. Text,
    // caption and details are plain text, never markup: they quote stored
    // analyses and file names. Details, when given, are a click away (long
    // texts in full); Escape answers No to a Yes/No question, Cancel to a
    // Yes/No/Cancel one.
    virtual Answer messageBox(QWidget* owner, const QString& text, const QString& caption,
                              Buttons buttons, Icon icon, Answer defaultAnswer,
                              const QString& details = QString()) = 0;

    // A message the analyst dismisses with OK: the one way to tell them something.
    void inform(QWidget* owner, const QString& text, Icon icon = Icon::None,
                const QString& caption = kApplicationTitle) {
        messageBox(owner, text, caption, Buttons::Ok, icon, Answer::Ok);
    }

    // A question answered Yes or No; true for Yes.
    bool askYesNo(QWidget* owner, const QString& question, Icon icon, Answer defaultAnswer,
                  const QString& caption = kApplicationTitle) {
        return messageBox(owner, question, caption, Buttons::YesNo, icon, defaultAnswer) ==
               Answer::Yes;
    }

    // A question answered Yes, No or Cancel (also Escape and the close box).
    Answer askYesNoCancel(QWidget* owner, const QString& question, Icon icon, Answer defaultAnswer,
                          const QString& details = QString(),
                          const QString& caption = kApplicationTitle) {
        return messageBox(owner, question, caption, Buttons::YesNoCancel, icon, defaultAnswer,
                          details);
    }

    virtual void beep() = 0;

    // One application-wide pointer state: setting it twice needs one reset, not two.
    virtual void setMousePointer(MousePointer pointer) = 0;

    // Opens the help file at its contents page in a help window owned by owner.
    virtual void showHelpContents(QWidget* owner, const QString& helpFilePath) = 0;

    // Posts the keystroke to the focused control and returns before it is handled.
    virtual void sendKeys(const KeyStroke& keys) = 0;

    // Ends the application at once; no window's close handler runs.
    virtual void quit() = 0;

    // The printer dialog: the number of copies chosen, or nothing when cancelled.
    virtual std::optional<int> choosePrintCopies(QWidget* owner) = 0;
    // The file the next printer dialog offers for printing to a file.
    virtual void proposePrintFile(const QString& path) { (void)path; }
    // The printer chosen in the last printer dialog (the default one before
    // any), its own copy count 1. Released, it drops a document not ended.
    virtual std::unique_ptr<Printer> openPrinter() = 0;

    // The save-file dialog, opened on the proposed folder and name and showing
    // files of filter ("PDF files (*.pdf)"); it asks before replacing a file.
    // The file chosen, or nothing when cancelled.
    virtual std::optional<QString> chooseSaveFile(QWidget* owner, const QString& caption,
                                                  const QString& proposed, const QString& filter) {
        (void)owner, (void)caption, (void)proposed, (void)filter;
        return std::nullopt;
    }

    // The save-file dialog for a file that must not exist yet: it never
    // offers to replace one (the caller refuses an existing file itself).
    virtual std::optional<QString> chooseNewFile(QWidget* owner, const QString& caption,
                                                 const QString& proposed, const QString& filter) {
        (void)owner, (void)caption, (void)proposed, (void)filter;
        return std::nullopt;
    }

    // The open-file dialog, opened on folder and showing files of filter.
    // The existing file chosen, or nothing when cancelled.
    virtual std::optional<QString> chooseOpenFile(QWidget* owner, const QString& caption,
                                                  const QString& folder, const QString& filter) {
        (void)owner, (void)caption, (void)folder, (void)filter;
        return std::nullopt;
    }

    // Asks for the password of user for the team database `server` (named as
    // the caption names it); `again` when the last one was refused. What was
    // typed, or nothing when cancelled. Nothing of it is stored or shown.
    virtual std::optional<QString> askPassword(QWidget* owner, const QString& server,
                                               const QString& user, bool again) {
        (void)owner, (void)server, (void)user, (void)again;
        return std::nullopt;
    }

    // Shows text, modal, with Cancel, until the object returned is destroyed;
    // nothing where no note can be shown.
    virtual std::unique_ptr<Waiting> startWaiting(QWidget* owner, const QString& text) {
        (void)owner, (void)text;
        return nullptr;
    }

    // A string value of the registry, or nothing where the key or value is missing.
    virtual std::optional<QString> readRegistryString(RegistryRoot root, const QString& keyPath,
                                                      const QString& valueName) = 0;

    // The stored value with its type, or nothing where the key or value is
    // missing. By default a string value, stored as UTF-8 text with its NUL.
    virtual std::optional<RegistryValue>
    readRegistryValue(RegistryRoot root, const QString& keyPath, const QString& valueName) {
        const std::optional<QString> text = readRegistryString(root, keyPath, valueName);
        if (!text)
            return std::nullopt;
        return RegistryValue{1, text->toUtf8().append('\0')};
    }

    // Starts the program at path without waiting; false when it could not be started.
    virtual bool startProgram(const QString& path) = 0;

    virtual bool fileExists(const QString& path) = 0;
};

} // namespace vantrel::platform
