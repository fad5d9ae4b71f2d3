#include "QtPlatform.h"

#include "HelpWindow.h"
#include "LocalePaper.h"
#include "QtPrinter.h"
#include "RegistryFile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <algorithm>
#include <optional>

namespace vantrel::platform {

namespace {

QMessageBox::Icon toQtIcon(Icon icon) {
    switch (icon) {
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void endRun() {
    // Also ends every nested event loop, and a dialog opened afterwards
    // returns at once, so that a modal dialog cannot keep the run alive.
    QCoreApplication::exit(0);
    // Asked for outside any loop (while events are processed before the
    // application's loop starts), exit() alone would be forgotten.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

QtPlatform::QtPlatform() = default;

QtPlatform::~QtPlatform() {
    if (m_hourglass)
        QApplication::restoreOverrideCursor();
    delete m_helpWindow;
}

Answer QtPlatform::messageBox(QWidget* owner, const QString& text, const QString& caption,
                              Buttons buttons, Icon icon, Answer defaultAnswer,
                              const QString& details) {
    QMessageBox box(toQtIcon(icon), caption, text, QMessageBox::NoButton, owner);
    // Stored texts and file names are quoted in messages: markup in them is shown, not obeyed.
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty())
        box.setDetailedText(details);
    if (buttons == Buttons::Ok) {
        box.setDefaultButton(box.addButton(QMessageBox::Ok));
        box.exec();
        return Answer::Ok;
    }
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    QPushButton* no = box.addButton(QMessageBox::No);
    QPushButton* cancel =
        buttons == Buttons::YesNoCancel ? box.addButton(QMessageBox::Cancel) : nullptr;
    box.setDefaultButton(defaultAnswer == Answer::No                 ? no
                         : defaultAnswer == Answer::Cancel && cancel ? cancel
                                                                     : yes);
    // Escape and the close box give the safe answer: Cancel where there is
    // one, else No, so that a question must still be answered.
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (cancel && box.clickedButton() != no)
        return Answer::Cancel;
    return Answer::No;
}

void QtPlatform::beep() {
#ifdef Q_OS_WIN
    // The sound the analyst chose for the default beep, as other programs make it.
    MessageBeep(MB_OK);
#else
    QApplication::beep();
#endif
}

void QtPlatform::setMousePointer(MousePointer pointer) {
    const bool hourglass = pointer == MousePointer::Hourglass;
    if (hourglass == m_hourglass)
        return;
    if (hourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    m_hourglass = hourglass;
}

void QtPlatform::showHelpContents(QWidget* owner, const QString& helpFilePath) {
    if (!m_helpWindow || m_helpWindow->parentWidget() != owner)
        m_helpWindow = new HelpWindow(owner);
    m_helpWindow->showContents(helpFilePath);
}

void QtPlatform::sendKeys(const KeyStroke& keys) {
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, keys.key, keys.modifiers));
    QCoreApplication::postEvent(target,
                                new QKeyEvent(QEvent::KeyRelease, keys.key, keys.modifiers));
}

void QtPlatform::quit() {
    endRun();
}

namespace {

// A printer prints on its own paper; without any on the system, printing
// goes to a file, on the paper of the analyst's locale.
std::unique_ptr<QPrinter> newPrinter() {
    auto printer = std::make_unique<QPrinter>();
    if (printer->outputFormat() == QPrinter::PdfFormat)
        printer->setPageSize(localePaper());
    return printer;
}

} // namespace

std::optional<int> QtPlatform::choosePrintCopies(QWidget* owner) {
    if (!m_printer)
        m_printer = newPrinter();
    if (!m_proposedPrintFile.isEmpty())
        m_printer->setDocName(QFileInfo(m_proposedPrintFile).completeBaseName());
    QPrintDialog dialog(m_printer.get(), owner);
    // Left to itself the dialog offers print.pdf in the working folder, which
    // is the root of the file system when the program is started from a menu.
    if (auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        fileName && !m_proposedPrintFile.isEmpty())
        fileName->setText(QDir::toNativeSeparators(m_proposedPrintFile));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const int copies = m_printer->copyCount();
    // The copies are printed as documents of their own, each once.
    m_printer->setCopyCount(1);
    return copies;
}

void QtPlatform::proposePrintFile(const QString& path) {
    m_proposedPrintFile = path;
}

std::unique_ptr<Printer> QtPlatform::openPrinter() {
    if (!m_printer)
        m_printer = newPrinter();
    return std::make_unique<QtPrinter>(*m_printer);
}

namespace {

// The folder a save dialog of each kind of file (the filter's first suffix)
// chose last, kept across runs in a file of its own beside the settings, so
// that the analyst's hand-written settings file is never rewritten; on
// Windows in the analyst's key of the registry, where programs keep such things.
std::unique_ptr<QSettings> lastFolders() {
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\Vantrel"),
                                       QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
            QStringLiteral("/folders.ini"),
        QSettings::IniFormat);
#endif
}

QString folderKey(const QString& filter) {
    static const QRegularExpression suffix(QStringLiteral("\\*\\.(\\w+)"));
    return QStringLiteral("lastFolder/") + suffix.match(filter).captured(1).toLower();
}

} // namespace

namespace {

std::optional<QString> chooseFileToWrite(QWidget* owner, const QString& caption,
                                         const QString& proposed, const QString& filter,
                                         QFileDialog::Options options) {
    QString start = proposed;
    const std::unique_ptr<QSettings> folders = lastFolders();
    const QString last = folders->value(folderKey(filter)).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        start = QDir(last).filePath(QFileInfo(proposed).fileName());
    const QString chosen =
        QFileDialog::getSaveFileName(owner, caption, start, filter, nullptr, options);
    if (chosen.isEmpty())
        return std::nullopt;
    folders->setValue(folderKey(filter), QFileInfo(chosen).absolutePath());
    return chosen;
}

} // namespace

std::optional<QString> QtPlatform::chooseSaveFile(QWidget* owner, const QString& caption,
                                                  const QString& proposed, const QString& filter) {
    return chooseFileToWrite(owner, caption, proposed, filter, {});
}

std::optional<QString> QtPlatform::chooseNewFile(QWidget* owner, const QString& caption,
                                                 const QString& proposed, const QString& filter) {
    // Asking "replace it?" would promise what the caller never does.
    return chooseFileToWrite(owner, caption, proposed, filter, QFileDialog::DontConfirmOverwrite);
}

std::optional<QString> QtPlatform::chooseOpenFile(QWidget* owner, const QString& caption,
                                                  const QString& folder, const QString& filter) {
    const QString chosen = QFileDialog::getOpenFileName(owner, caption, folder, filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<QString> QtPlatform::askPassword(QWidget* owner, const QString& server,
                                               const QString& user, bool again) {
    QString text = again ? QCoreApplication::translate("vantrel::platform::QtPlatform",
                                                       "The password was not accepted.\n\n")
                         : QString();
    text += QCoreApplication::translate("vantrel::platform::QtPlatform",
                                        "Password of %1 for the team database \"%2\":")
                .arg(user, server);
    QInputDialog dialog(owner);
    dialog.setWindowTitle(
        QCoreApplication::translate("vantrel::platform::QtPlatform", "Team database"));
    dialog.setLabelText(text);
    dialog.setTextEchoMode(QLineEdit::Password);
    // The server's name is the team's to choose: shown as it is, never as markup.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

namespace {

// A small modal window: the text, and Cancel (Esc and the close button too).
class WaitingDialog : public Waiting {
public:
    WaitingDialog(QWidget* owner, const QString& text) : m_dialog(owner) {
        m_dialog.setWindowTitle(kApplicationTitle);
        m_dialog.setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(&m_dialog);
        auto* label = new QLabel(text);
        label->setObjectName(QStringLiteral("waitingText"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 48);
        layout->addWidget(label);
        m_bar = new QProgressBar;
        m_bar->setObjectName(QStringLiteral("waitingProgress"));
        m_bar->setRange(0, 1000);
        m_bar->setVisible(false);
        layout->addWidget(m_bar);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
        layout->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &m_dialog, &QDialog::reject);
        QObject::connect(&m_dialog, &QDialog::rejected, &m_dialog, [this] { m_cancelled = true; });
        m_dialog.show();
        m_pointer.emplace(Qt::BusyCursor);
    }
    ~WaitingDialog() override {
        m_pointer.reset();
        m_dialog.hide();
    }
    bool cancelled() override {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
        return m_cancelled;
    }
    void setProgress(double fraction) override {
        m_bar->setVisible(true);
        m_bar->setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000));
    }

private:
    // The busy pointer over the other windows while the note is up.
    struct Pointer {
        explicit Pointer(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
        ~Pointer() { QApplication::restoreOverrideCursor(); }
    };
    QDialog m_dialog;
    QProgressBar* m_bar;
    std::optional<Pointer> m_pointer;
    bool m_cancelled = false;
};

} // namespace

std::unique_ptr<Waiting> QtPlatform::startWaiting(QWidget* owner, const QString& text) {
    return std::make_unique<WaitingDialog>(owner, text);
}

std::optional<QString> QtPlatform::readRegistryString(RegistryRoot root, const QString& keyPath,
                                                      const QString& valueName) {
#ifdef Q_OS_WIN
    const QString hive = root == RegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                            : QStringLiteral("HKEY_CURRENT_USER");
    QSettings key(hive + QLatin1Char('\\') + keyPath, QSettings::NativeFormat);
    const QVariant value = key.value(valueName);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
#else
    const std::optional<RegistryValue> value = readRegistryValue(root, keyPath, valueName);
    if (!value || value->type != 1)
        return std::nullopt;
    const qsizetype end = value->bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? value->bytes : value->bytes.left(end));
#endif
}

std::optional<RegistryValue>
QtPlatform::readRegistryValue(RegistryRoot root, const QString& keyPath, const QString& valueName) {
#ifdef Q_OS_WIN
    // The value as the registry stores it: a text (also one with variables,
    // expanded) as UTF-8 with its NUL, a number as its four bytes, least
    // significant first, anything else as its bytes.
    HKEY key = nullptr;
    if (RegOpenKeyExW(root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                      reinterpret_cast<const wchar_t*>(keyPath.utf16()), 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
        return std::nullopt;
    const auto name = reinterpret_cast<const wchar_t*>(valueName.utf16());
    DWORD type = 0;
    DWORD size = 0;
    std::optional<RegistryValue> value;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        QByteArray bytes(qsizetype(size), '\0');
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()),
                             &size) == ERROR_SUCCESS) {
            bytes.truncate(qsizetype(size));
            if (type == REG_SZ || type == REG_EXPAND_SZ) {
                QString text =
                    QString::fromWCharArray(reinterpret_cast<const wchar_t*>(bytes.data()),
                                            bytes.size() / qsizetype(sizeof(wchar_t)));
                if (const qsizetype end = text.indexOf(QChar(u'\0')); end >= 0)
                    text.truncate(end);
                if (type == REG_EXPAND_SZ) {
                    std::wstring expanded(32768, L'\0');
                    const DWORD length = ExpandEnvironmentStringsW(
                        reinterpret_cast<const wchar_t*>(text.utf16()), expanded.data(),
                        static_cast<DWORD>(expanded.size()));
                    if (length > 0 && length <= expanded.size())
                        text = QString::fromWCharArray(expanded.data(), qsizetype(length) - 1);
                }
                value = RegistryValue{REG_SZ, text.toUtf8().append('\0')};
            } else {
                value = RegistryValue{type, bytes};
            }
        }
    }
    RegCloseKey(key);
    return value;
#else
    // Without a registry, the values live in registry files of the config
    // folders; the user's file comes before the system's.
    for (const QString& path : RegistryFile::standardLocations()) {
        if (auto value = RegistryFile(path).value(root, keyPath, valueName))
            return value;
    }
    return std::nullopt;
#endif
}

bool QtPlatform::startProgram(const QString& path) {
    // A path that is not absolute would be looked up along PATH.
    const QFileInfo program(path);
    if (!program.isAbsolute() || !program.isFile() || !program.isExecutable())
        return false;
    return QProcess::startDetached(program.absoluteFilePath(), {});
}

bool QtPlatform::fileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

} // namespace vantrel::platform
