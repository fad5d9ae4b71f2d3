#include "forms/shared/ReportFileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

namespace vantrel::forms {

namespace {

// Long enough to tell analyses apart, short enough for any path limit.
constexpr qsizetype kMaxBaseLength = 120;

// Characters that Windows, macOS or Linux refuse in a file name, and
// control characters, become a blank.
QString withoutForbiddenCharacters(const QString& text) {
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar c : text) {
        const bool forbidden = c.category() == QChar::Other_Control ||
                               c.category() == QChar::Other_Format ||
                               QStringLiteral("/\\:*?\"<>|").contains(c);
        cleaned.append(forbidden ? QLatin1Char(' ') : c);
    }
    return cleaned.simplified();
}

// Windows keeps these names for devices, whatever the suffix.
bool isDeviceName(const QString& name) {
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

// A name may not end in a dot or a blank on Windows, nor begin with a dot
// (a hidden file) elsewhere.
QString trimmedOfDotsAndBlanks(QString name) {
    while (!name.isEmpty() && (name.front() == QLatin1Char('.') || name.front().isSpace()))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back().isSpace()))
        name.chop(1);
    return name;
}

} // namespace

QString reportFileBaseName(const QString& department, const QString& job, const QString& task) {
    QStringList parts;
    for (const QString& part : {department, job, task}) {
        const QString cleaned = trimmedOfDotsAndBlanks(withoutForbiddenCharacters(part));
        if (!cleaned.isEmpty())
            parts.append(cleaned);
    }
    QString name = parts.join(QStringLiteral(" - "));
    if (name.size() > kMaxBaseLength) {
        name.truncate(kMaxBaseLength);
        // Never cut a character made of two UTF-16 units in half.
        if (name.back().isHighSurrogate())
            name.chop(1);
        name = trimmedOfDotsAndBlanks(name);
    }
    if (isDeviceName(name))
        name.append(QCoreApplication::translate("vantrel::forms::ReportFileName", " analysis"));
    return name.isEmpty() ? QCoreApplication::translate("vantrel::forms::ReportFileName",
                                                        "Strain Index analysis")
                          : name;
}

QString documentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A documents folder that was never made would fail the write.
    if (folder.isEmpty() || !QDir(folder).exists())
        return QDir::homePath();
    return folder;
}

QString proposedReportPath(const QString& department, const QString& job, const QString& task,
                           const QString& suffix) {
    return QDir(documentsFolder())
        .filePath(reportFileBaseName(department, job, task) + QLatin1Char('.') + suffix);
}

} // namespace vantrel::forms
