#pragma once

#include "RecordingPrinter.h"
#include "platform/Platform.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QWidget;

namespace vantrel::testing {

// A platform that records every request in order and answers from queues the
// test fills. A question with no scripted answer throws, so a test never
// passes on an answer it did not choose.
class RecordingPlatform : public platform::Platform {
public:
    enum class Kind {
        Message,
        Beep,
        Pointer,
        Help,
        Keys,
        Quit,
        PrintDialog,
        Registry,
        Start,
        SaveDialog, // text: the proposed file; a new-file dialog too (details "new")
        OpenDialog, // text: the folder it opens on
        Password,   // text: the server, caption: the user
        Waiting,    // text: what the note said
    };

    struct Entry {
        Kind kind = Kind::Message;
        // message text, help file path, key sequence, registry value name, the
        // file a printer dialog offers
        QString text;
        QString caption;
        platform::Buttons buttons = platform::Buttons::Ok;
        platform::Icon icon = platform::Icon::None;
        platform::Answer defaultAnswer = platform::Answer::Ok;
        platform::MousePointer pointer = platform::MousePointer::Default;
        platform::KeyStroke keys;
        QWidget* owner = nullptr;
        QString details; // what a message box shows a click away
    };

    class UnscriptedQuestion : public std::logic_error {
    public:
        using std::logic_error::logic_error;
    };

    void answerNext(platform::Answer answer) { m_answers.push_back(answer); }
    // Copies the printer dialog reports next; nothing means the user cancels it.
    void printCopiesNext(std::optional<int> copies) { m_copies.push_back(copies); }
    // The file the save-file dialog reports next; nothing means the user cancels it.
    void saveFileNext(std::optional<QString> file) { m_saveFiles.push_back(std::move(file)); }
    // The file the open-file dialog reports next; nothing means the user cancels it.
    void openFileNext(std::optional<QString> file) { m_openFiles.push_back(std::move(file)); }
    // What the password dialog reports next; nothing means the user cancels it.
    void passwordNext(std::optional<QString> password) {
        m_passwords.push_back(std::move(password));
    }
    // Notes of a wait answer Cancel once they have been looked at this many
    // times; by default never.
    void cancelWaitingAfter(int looks) { m_cancelWaitingAfter = looks; }
    // What openPrinter() hands out instead of a recording printer, e.g. a real one.
    void setPrinterFactory(std::function<std::unique_ptr<platform::Printer>()> factory) {
        m_printerFactory = std::move(factory);
    }
    // Every call on the recording printers handed out so far.
    RecordingPrinter::Log& printerLog() { return *m_printerLog; }
    void setRegistryValue(const QString& keyPath, const QString& valueName, const QString& value);
    // A value with its stored type and bytes, for the reads of readRegistryValue.
    void setRegistryValue(const QString& keyPath, const QString& valueName,
                          platform::RegistryValue value);
    void setExistingFiles(QStringList paths) { m_existingFiles = std::move(paths); }
    void setStartableFiles(QStringList paths) { m_startableFiles = std::move(paths); }

    const QList<Entry>& entries() const { return m_entries; }
    QList<Entry> entriesOf(Kind kind) const;
    QList<Kind> kinds() const;
    // Message texts, "<beep>" and "<quit>" in the order they happened.
    QStringList transcript() const;
    bool quitCalled() const { return m_quitCalled; }
    int unansweredCount() const { return int(m_answers.size()); }
    platform::MousePointer mousePointer() const { return m_pointer; }
    void clear();

    platform::Answer messageBox(QWidget* owner, const QString& text, const QString& caption,
                                platform::Buttons buttons, platform::Icon icon,
                                platform::Answer defaultAnswer,
                                const QString& details = QString()) override;
    void beep() override;
    void setMousePointer(platform::MousePointer pointer) override;
    void showHelpContents(QWidget* owner, const QString& helpFilePath) override;
    void sendKeys(const platform::KeyStroke& keys) override;
    void quit() override;
    std::optional<int> choosePrintCopies(QWidget* owner) override;
    void proposePrintFile(const QString& path) override;
    std::unique_ptr<platform::Printer> openPrinter() override;
    std::optional<QString> chooseSaveFile(QWidget* owner, const QString& caption,
                                          const QString& proposed, const QString& filter) override;
    std::optional<QString> chooseNewFile(QWidget* owner, const QString& caption,
                                         const QString& proposed, const QString& filter) override;
    std::optional<QString> chooseOpenFile(QWidget* owner, const QString& caption,
                                          const QString& folder, const QString& filter) override;
    std::optional<QString> readRegistryString(platform::RegistryRoot root, const QString& keyPath,
                                              const QString& valueName) override;
    std::optional<platform::RegistryValue> readRegistryValue(platform::RegistryRoot root,
                                                             const QString& keyPath,
                                                             const QString& valueName) override;
    std::optional<QString> askPassword(QWidget* owner, const QString& server, const QString& user,
                                       bool again) override;
    std::unique_ptr<platform::Waiting> startWaiting(QWidget* owner, const QString& text) override;
    bool startProgram(const QString& path) override;
    bool fileExists(const QString& path) override;

private:
    QList<Entry> m_entries;
    std::deque<platform::Answer> m_answers;
    std::deque<std::optional<int>> m_copies;
    std::deque<std::optional<QString>> m_saveFiles;
    std::deque<std::optional<QString>> m_openFiles;
    std::deque<std::optional<QString>> m_passwords;
    int m_cancelWaitingAfter = -1;
    std::shared_ptr<RecordingPrinter::Log> m_printerLog = std::make_shared<RecordingPrinter::Log>();
    std::function<std::unique_ptr<platform::Printer>()> m_printerFactory;
    QList<std::pair<QString, QString>> m_registryKeys;
    QStringList m_registryValues;
    QList<std::pair<QString, QString>> m_rawRegistryKeys;
    QList<platform::RegistryValue> m_rawRegistryValues;
    QStringList m_existingFiles;
    QStringList m_startableFiles;
    platform::MousePointer m_pointer = platform::MousePointer::Default;
    bool m_quitCalled = false;
    QString m_proposedPrintFile;
};

} // namespace vantrel::testing
