#pragma once

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QString>

#include <vector>

// What a test can see of a PDF file: its pages, and with poppler's pdftotext
// the words on them with their boxes, in points from the sheet's top-left.
namespace vantrel::testing::pdf {

struct Word {
    int page = 0; // zero-based
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Page objects of the file; Qt writes them uncompressed.
inline int pageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(page));
}

// The width and height, in whole points, of the first page's sheet; empty when there is none.
inline QSize sheetSize(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    const QRegularExpressionMatch match = box.match(QString::fromLatin1(file.readAll()));
    if (!match.hasMatch())
        return {};
    return {qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble())};
}

inline bool haveTextTool() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

inline std::vector<Word> words(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    tool.waitForFinished(30000);
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> result;
    int page = -1;
    for (const QRegularExpressionMatch& match : item.globalMatch(html)) {
        if (match.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        result.push_back({page,
                          match.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&")),
                          match.captured(1).toDouble(), match.captured(2).toDouble(),
                          match.captured(3).toDouble(), match.captured(4).toDouble()});
    }
    return result;
}

// The text of each page, its words joined by single blanks in reading order.
inline std::vector<QString> pageTexts(const QString& path) {
    std::vector<QString> pages;
    for (const Word& word : words(path)) {
        if (word.page >= int(pages.size()))
            pages.resize(word.page + 1);
        QString& text = pages[word.page];
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + word.text;
    }
    return pages;
}

} // namespace vantrel::testing::pdf
