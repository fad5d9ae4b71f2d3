/*
 * Implements the platform services on Qt: message boxes, file dialogs, printing, registry lookups
 * and starting programs. A dialog call blocks until it is answered, and a cancelled file, print or
 * password dialog comes back as an empty optional. Printing runs through one shared QPrinter:
 * proposePrintFile() stores the name that choosePrintCopies() offers, the dialog puts the
 * analyst's choices into the QPrinter, and openPrinter() returns a Printer that draws on it.
 */
#pragma once

#include "Platform.h"

#include <QPointer>

#include <memory>

class QPrinter;

namespace vantrel::platform {

class HelpWindow;

// Ends the run, also when asked before the application's loop has started.
void endRun();

// The platform as Qt provides it on the desktop the application runs on.
class QtPlatform : public Platform {
public:
    QtPlatform();
    // Defined in the .cpp, where QPrinter is a complete type; std::unique_ptr could not delete the
    // type that is only declared here.
    ~QtPlatform() override;

    Answer messageBox(QWidget* owner, const QString& text, const QString& caption, Buttons buttons,
                      Icon icon, Answer defaultAnswer, const QString& details = QString()) override;
    void beep() override;
    void setMousePointer(MousePointer pointer) override;
    void showHelpContents(QWidget* owner, const QString& helpFilePath) override;
    void sendKeys(const KeyStroke& keys) override;
    void quit() override;
    // Choosing 3 copies returns 3 and sets the QPrinter back to 1, so the caller must repeat the
    // document itself.
    std::optional<int> choosePrintCopies(QWidget* owner) override;
    void proposePrintFile(const QString& path) override;
    // The result refers to m_printer, so it must be released before this object is.
    std::unique_ptr<Printer> openPrinter() override;
    std::optional<QString> chooseSaveFile(QWidget* owner, const QString& caption,
                                          const QString& proposed, const QString& filter) override;
    std::optional<QString> chooseNewFile(QWidget* owner, const QString& caption,
                                         const QString& proposed, const QString& filter) override;
    std::optional<QString> chooseOpenFile(QWidget* owner, const QString& caption,
                                          const QString& folder, const QString& filter) override;
    std::optional<QString> readRegistryString(RegistryRoot root, const QString& keyPath,
                                              const QString& valueName) override;
    std::optional<RegistryValue> readRegistryValue(RegistryRoot root, const QString& keyPath,
                                                   const QString& valueName) override;
    std::optional<QString> askPassword(QWidget* owner, const QString& server, const QString& user,
                                       bool again) override;
    std::unique_ptr<Waiting> startWaiting(QWidget* owner, const QString& text) override;
    bool startProgram(const QString& path) override;
    bool fileExists(const QString& path) override;

private:
    // Qt stacks override cursors; this flag keeps repeated requests to a single push and a single
    // pop.
    bool m_hourglass = false;
    // The owner widget may delete its help window first; the pointer then becomes null and the
    // destructor deletes nothing.
    QPointer<HelpWindow> m_helpWindow;
    // Kept from one dialog to the next, so that the analyst's choice of printer stays.
    std::unique_ptr<QPrinter> m_printer;
    QString m_proposedPrintFile;
};

} // namespace vantrel::platform
