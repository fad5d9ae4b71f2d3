/*
 * Stands in for the real platform in tests, turning requests for dialogs, keys, programs and
 * registry reads into entries in one ordered list. Requests that need a user's decision take it
 * from the front of a queue for that kind of dialog, so a test must fill the queues before the
 * code under test asks. The entry is appended before the queue is looked at, so a question that
 * throws for want of an answer still shows up in the record. Registry reads and file checks are
 * answered from lists the test sets, and these outlast clear().
 */
#include "RecordingPlatform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vantrel::testing {

using platform::Answer;
using platform::Buttons;

namespace {

// Fields not passed here keep the defaults of Entry; callers add the owner, buttons or keys before
// appending.
RecordingPlatform::Entry entryOf(RecordingPlatform::Kind kind, const QString& text = {},
                                 const QString& caption = {}) {
    RecordingPlatform::Entry entry;
    entry.kind = kind;
    entry.text = text;
    entry.caption = caption;
    return entry;
}

} // namespace

// Key and value sit at the same index of two parallel lists, so both must be appended together.
// Names are lowered here and again on reading, which makes lookups ignore case. Lookups take the
// first match, so a pair set twice keeps answering with its first value.
void RecordingPlatform::setRegistryValue(const QString& keyPath, const QString& valueName,
                                         const QString& value) {
    m_registryKeys.append({keyPath.toLower(), valueName.toLower()});
    m_registryValues.append(value);
}

// Kept in lists of its own, which readRegistryString does not search.
void RecordingPlatform::setRegistryValue(const QString& keyPath, const QString& valueName,
                                         platform::RegistryValue value) {
    m_rawRegistryKeys.append({keyPath.toLower(), valueName.toLower()});
    m_rawRegistryValues.append(std::move(value));
}

QList<RecordingPlatform::Entry> RecordingPlatform::entriesOf(Kind kind) const {
    QList<Entry> result;
    for (const Entry& entry : m_entries)
        if (entry.kind == kind)
            result.append(entry);
    return result;
}

QList<RecordingPlatform::Kind> RecordingPlatform::kinds() const {
    QList<Kind> result;
    for (const Entry& entry : m_entries)
        result.append(entry.kind);
    return result;
}

// Kinds other than these three are left out, as are captions and details.
QStringList RecordingPlatform::transcript() const {
    QStringList result;
    for (const Entry& entry : m_entries) {
        if (entry.kind == Kind::Message)
            result.append(entry.text);
        else if (entry.kind == Kind::Beep)
            result.append(QStringLiteral("<beep>"));
        else if (entry.kind == Kind::Quit)
            result.append(QStringLiteral("<quit>"));
    }
    return result;
}

// Empties the record and the scripted answers, but leaves the registry values, file lists, printer
// factory, mouse pointer and proposed print file as they were. The printer log is emptied in
// place, not replaced, because printers already handed out were given the same shared log.
void RecordingPlatform::clear() {
    m_entries.clear();
    m_answers.clear();
    m_copies.clear();
    m_saveFiles.clear();
    m_openFiles.clear();
    m_passwords.clear();
    m_cancelWaitingAfter = -1;
    *m_printerLog = {};
    m_quitCalled = false;
}

Answer RecordingPlatform::messageBox(QWidget* owner, const QString& text, const QString& caption,
                                     Buttons buttons, platform::Icon icon, Answer defaultAnswer,
                                     const QString& details) {
    Entry entry = entryOf(Kind::Message, text, caption);
    entry.details = details;
    entry.buttons = buttons;
    entry.icon = icon;
    entry.defaultAnswer = defaultAnswer;
    entry.owner = owner;
    m_entries.append(entry);
    // A box with only an Ok button takes nothing from the queue. With Cancel queued, an Ok box
    // returns Ok and a YesNoCancel box after it gets the Cancel.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    if (m_answers.empty())
        throw UnscriptedQuestion("no answer scripted for the question \"" + text.toStdString() +
                                 "\"");
    // The answer is removed before it is checked, so a Cancel that does not fit the buttons is
    // used up even though the call throws.
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    if (answer == Answer::Cancel && buttons != Buttons::YesNoCancel)
        throw UnscriptedQuestion("Cancel scripted for a question without Cancel: \"" +
                                 text.toStdString() + "\"");
    return answer;
}

void RecordingPlatform::beep() {
    m_entries.append(entryOf(Kind::Beep));
}

void RecordingPlatform::setMousePointer(platform::MousePointer pointer) {
    Entry entry = entryOf(Kind::Pointer);
    entry.pointer = pointer;
    m_entries.append(entry);
    m_pointer = pointer;
}

void RecordingPlatform::showHelpContents(QWidget* owner, const QString& helpFilePath) {
    Entry entry = entryOf(Kind::Help, helpFilePath);
    entry.owner = owner;
    m_entries.append(entry);
}

void RecordingPlatform::sendKeys(const platform::KeyStroke& keys) {
    Entry entry = entryOf(Kind::Keys, keys.toString());
    entry.keys = keys;
    // Recorded even when no widget has the focus, in which case no events are posted.
    m_entries.append(entry);
    // Delivered like the real keys, posted, so tests see the focused control act on them.
    if (QWidget* target = QApplication::focusWidget()) {
        // The event queue takes ownership of posted events, so they must be created with new. They
        // arrive only once events are processed, after this call has returned.
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyPress, keys.key, keys.modifiers));
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyRelease, keys.key, keys.modifiers));
    }
}

// Only notes the request; the application keeps running, so the test can go on to check
// quitCalled().
void RecordingPlatform::quit() {
    m_entries.append(entryOf(Kind::Quit));
    m_quitCalled = true;
}

std::optional<int> RecordingPlatform::choosePrintCopies(QWidget* owner) {
    Entry entry = entryOf(Kind::PrintDialog, m_proposedPrintFile);
    entry.owner = owner;
    m_entries.append(entry);
    // An empty queue is a mistake in the test and throws, while a queued nullopt is a cancelled
    // dialog and is returned.
    if (m_copies.empty())
        throw UnscriptedQuestion("no copies scripted for the printer dialog");
    const std::optional<int> copies = m_copies.front();
    m_copies.pop_front();
    return copies;
}

// Adds no entry of its own; the path appears as the text of later printer dialog entries until
// another replaces it.
void RecordingPlatform::proposePrintFile(const QString& path) {
    m_proposedPrintFile = path;
}

std::unique_ptr<platform::Printer> RecordingPlatform::openPrinter() {
    if (m_printerFactory)
        return m_printerFactory();
    // Each call makes a new printer, but all of them get the one log that printerLog() returns.
    return std::make_unique<RecordingPrinter>(m_printerLog);
}

// The entry's text is the proposed file, its caption the dialog's.
std::optional<QString> RecordingPlatform::chooseSaveFile(QWidget* owner, const QString& caption,
                                                         const QString& proposed, const QString&) {
    Entry entry = entryOf(Kind::SaveDialog, proposed, caption);
    entry.owner = owner;
    m_entries.append(entry);
    if (m_saveFiles.empty())
        throw UnscriptedQuestion("no file scripted for the save-file dialog");
    std::optional<QString> file = m_saveFiles.front();
    m_saveFiles.pop_front();
    return file;
}

std::optional<QString> RecordingPlatform::chooseNewFile(QWidget* owner, const QString& caption,
                                                        const QString& proposed,
                                                        const QString& filter) {
    std::optional<QString> file = chooseSaveFile(owner, caption, proposed, filter);
    // chooseSaveFile has just appended its entry, so the last one is this dialog's; the mark tells
    // it from a plain save dialog.
    m_entries.back().details = QStringLiteral("new");
    return file;
}

std::optional<QString> RecordingPlatform::chooseOpenFile(QWidget* owner, const QString& caption,
                                                         const QString& folder, const QString&) {
    Entry entry = entryOf(Kind::OpenDialog, folder, caption);
    entry.owner = owner;
    m_entries.append(entry);
    if (m_openFiles.empty())
        throw UnscriptedQuestion("no file scripted for the open-file dialog");
    std::optional<QString> file = m_openFiles.front();
    m_openFiles.pop_front();
    return file;
}

std::optional<QString> RecordingPlatform::askPassword(QWidget* owner, const QString& server,
                                                      const QString& user, bool) {
    Entry entry = entryOf(Kind::Password, server, user);
    entry.owner = owner;
    m_entries.append(entry);
    if (m_passwords.empty())
        throw UnscriptedQuestion("no password scripted for the password dialog");
    std::optional<QString> password = m_passwords.front();
    m_passwords.pop_front();
    return password;
}

namespace {

class RecordedWaiting : public platform::Waiting {
public:
    explicit RecordedWaiting(int cancelAfter) : m_cancelAfter(cancelAfter) {}
    // Counts looks and cancels once the count passes the limit: with 2, the first two looks return
    // false, the third and later ones true. With 0 the first look already cancels, and a negative
    // limit never does.
    bool cancelled() override { return m_cancelAfter >= 0 && ++m_looks > m_cancelAfter; }

private:
    int m_cancelAfter;
    int m_looks = 0;
};

} // namespace

std::unique_ptr<platform::Waiting> RecordingPlatform::startWaiting(QWidget* owner,
                                                                   const QString& text) {
    Entry entry = entryOf(Kind::Waiting, text);
    entry.owner = owner;
    m_entries.append(entry);
    // The limit is copied into the note, so changing it later affects only waits started
    // afterwards, and each note counts its looks from zero.
    return std::make_unique<RecordedWaiting>(m_cancelWaitingAfter);
}

// The root is ignored, so a value answers under any root. The entry keeps the caller's spelling
// and is recorded even when nothing is found.
std::optional<QString> RecordingPlatform::readRegistryString(platform::RegistryRoot,
                                                             const QString& keyPath,
                                                             const QString& valueName) {
    Entry entry = entryOf(Kind::Registry, valueName, keyPath);
    m_entries.append(entry);
    const qsizetype at = m_registryKeys.indexOf({keyPath.toLower(), valueName.toLower()});
    if (at < 0)
        return std::nullopt;
    return m_registryValues.at(at);
}

// A value set with its type wins over a text value of the same name. The entry is added only on a
// match, since otherwise the string read records it and the read would be listed twice.
std::optional<platform::RegistryValue>
RecordingPlatform::readRegistryValue(platform::RegistryRoot root, const QString& keyPath,
                                     const QString& valueName) {
    const qsizetype at = m_rawRegistryKeys.indexOf({keyPath.toLower(), valueName.toLower()});
    if (at < 0) // a text value set as text, recorded by the string read
        return Platform::readRegistryValue(root, keyPath, valueName);
    m_entries.append(entryOf(Kind::Registry, valueName, keyPath));
    return m_rawRegistryValues.at(at);
}

// The attempt is recorded whether or not it succeeds; paths are compared exactly, including case.
bool RecordingPlatform::startProgram(const QString& path) {
    m_entries.append(entryOf(Kind::Start, path));
    return m_startableFiles.contains(path);
}

// Leaves no entry, so file checks do not show up in entries() or kinds().
bool RecordingPlatform::fileExists(const QString& path) {
    return m_existingFiles.contains(path);
}

} // namespace vantrel::testing
