/*
 * Builds a file name in two stages: each text is cleaned and empty ones are dropped, then the
 * joined result is shortened, stripped at both ends and checked against the reserved names. The
 * later steps work on the joined base because the cut can leave a new blank or dot at its end. The
 * extension comes last and does not count towards the length limit.
 */
#include "AnalysisFileName.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

namespace vantrel::forms {

namespace {

constexpr qsizetype kMaxBaseLength = 120;

// Unusable characters become blanks rather than vanish, so that words stay apart, and runs of
// blanks then shrink to one: "A/B:  C" gives "A B C". A text of slashes alone gives an empty part.
QString safePart(const QString& text) {
    QString safe;
    for (const QChar c : text) {
        // Separators, the characters Windows reserves, and control characters.
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            safe += QLatin1Char(' ');
        else
            safe += c;
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    safe.replace(blanks, QStringLiteral(" "));
    return safe.trimmed();
}

bool isReservedOnWindows(const QString& base) {
    static const QRegularExpression reserved(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored at both ends: "con" matches, "CON - Lifting" and "COM10" do not.
    return reserved.match(base).hasMatch();
}

} // namespace

QString analysisFileName(const QString& employer, const QString& job, const QString& task,
                         const QString& extension) {
    QStringList parts;
    for (const QString& text : {employer, job, task}) {
        const QString part = safePart(text);
        if (!part.isEmpty())
            parts << part;
    }
    QString base = parts.join(QStringLiteral(" - "));
    if (base.size() > kMaxBaseLength) {
        base.truncate(kMaxBaseLength);
        // Never half of a surrogate pair.
        if (base.back().isHighSurrogate())
            base.chop(1);
    }
    // A name of dots alone, or ending in dots or blanks, is not kept as typed everywhere.
    while (!base.isEmpty() && (base.back() == QLatin1Char('.') || base.back().isSpace()))
        base.chop(1);
    while (!base.isEmpty() && (base.front() == QLatin1Char('.') || base.front().isSpace()))
        base.remove(0, 1);
    // A reserved name has at most four characters, so the added word cannot pass the length limit:
    // "aux" becomes "aux analysis".
    if (base.isEmpty() || isReservedOnWindows(base))
        base = base.isEmpty() ? QStringLiteral("Analysis") : base + QStringLiteral(" analysis");
    return base + QLatin1Char('.') + extension;
}

QString inDocumentsFolder(const QString& fileName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(fileName);
}

} // namespace vantrel::forms
