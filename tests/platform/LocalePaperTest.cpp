/*
 * Checks which paper a report is put on, from lookups by size and by territory up to a saved PDF
 * whose sheet is measured. The session tests take the paper from the system: on Windows from the
 * regional settings as they stand, elsewhere from the LC_PAPER locale, which the fixture switches
 * and puts back. The locale and LOCPATH belong to the whole process, so a test that changed them
 * without the fixture would affect those after it. Where the system lacks what a session test
 * needs, that test is skipped.
 */
#include "platform/LocalePaper.h"
#include "platform/PdfFile.h"
#include "platform/Printer.h"
#include "support/PdfProbe.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <clocale>
#include <cstdlib>
#include <string>

using vantrel::platform::localePaper;
using vantrel::platform::paperOfSize;
using vantrel::platform::paperOfTerritory;

namespace {

// Locales give whole millimetres, while Letter is really 215.9 x 279.4 and Legal 215.9 x 355.6.
// The lookup must therefore accept 216 x 279 and 216 x 356 as near enough.
TEST(LocalePaper, SizesInWholeMillimetresAreTheirStandardPapers) {
    const struct {
        QSizeF millimetres;
        QPageSize::PageSizeId paper;
    } cases[] = {
        {{210, 297}, QPageSize::A4},    {{216, 279}, QPageSize::Letter},
        {{216, 356}, QPageSize::Legal}, {{148, 210}, QPageSize::A5},
        {{297, 420}, QPageSize::A3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.millimetres.width()) + " x " +
                     std::to_string(c.millimetres.height()));
        EXPECT_EQ(paperOfSize(c.millimetres).id(), c.paper);
    }
    // A locale without paper numbers gives none.
    EXPECT_FALSE(paperOfSize({0, 0}).isValid());
}

TEST(LocalePaper, LetterInTheUnitedStatesAndItsNeighboursA4Elsewhere) {
    for (QLocale::Territory letter :
         {QLocale::UnitedStates, QLocale::Canada, QLocale::Mexico, QLocale::Philippines})
        EXPECT_EQ(paperOfTerritory(letter).id(), QPageSize::Letter) << int(letter);
    // AnyTerritory stands for an unknown place and must get A4 too, so A4 is the default and
    // Letter the exception.
    for (QLocale::Territory a4 :
         {QLocale::Germany, QLocale::UnitedKingdom, QLocale::France, QLocale::India, QLocale::Japan,
          QLocale::Brazil, QLocale::AnyTerritory})
        EXPECT_EQ(paperOfTerritory(a4).id(), QPageSize::A4) << int(a4);
}

// The page coordinates are 8.5 x 11 whatever the paper, so a sheet of another size can only come
// from the session's paper. The document is ended and the file finished before it is measured.
QSize savedPage(const QString& path) {
    vantrel::platform::PdfFile pdf(path);
    pdf.printer().setPageCoordinates(0, 0, 8.5, 11);
    pdf.printer().printLine(QStringLiteral("VANTREL"));
    pdf.printer().endDocument();
    pdf.finish();
    return vantrel::testing::pdf::sheetSize(path);
}

#ifdef _WIN32
// Windows keeps the paper in the regional settings (LOCALE_IPAPERSIZE): the
// report follows them.
TEST(PaperOfTheSession, APdfReportIsOnThePaperOfTheRegionalSettings) {
    DWORD paper = 0;
    // With LOCALE_RETURN_NUMBER the value is written as a DWORD instead of text, but the buffer
    // size is still counted in wchar_t: 4 / 2 = 2.
    ASSERT_GT(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_IPAPERSIZE | LOCALE_RETURN_NUMBER,
                              reinterpret_cast<LPWSTR>(&paper), sizeof paper / sizeof(wchar_t)),
              0);
    if (paper != DMPAPER_LETTER && paper != DMPAPER_A4)
        GTEST_SKIP() << "the regional settings name paper " << paper;
    const bool letter = paper == DMPAPER_LETTER;
    EXPECT_EQ(localePaper().id(), letter ? QPageSize::Letter : QPageSize::A4);
    vantrel::testing::TempDir dir;
    // Sizes are in points, 72 to the inch. Letter is 8.5 x 72 = 612 by 11 x 72 = 792; A4 is 210 /
    // 25.4 x 72 = 595.3 by 841.9, rounded to 595 x 842.
    EXPECT_EQ(savedPage(dir.filePath(QStringLiteral("report.pdf"))),
              letter ? QSize(612, 792) : QSize(595, 842));
}
#else
// LC_PAPER set to a locale compiled for the test, as the analyst's session sets it.
class PaperOfTheSession : public ::testing::Test {
protected:
    void TearDown() override {
        std::setlocale(LC_PAPER, m_saved.c_str());
        // An unset variable and an empty one both read as empty, so a flag remembers which it was.
        if (m_hadLocPath)
            qputenv("LOCPATH", m_locPath);
        else
            qunsetenv("LOCPATH");
    }

    // False when the system cannot compile the locale.
    bool useLocale(const QString& name, const QString& source) {
        if (QStandardPaths::findExecutable(QStringLiteral("localedef")).isEmpty() ||
            !QFile::exists(QStringLiteral("/usr/share/i18n/locales/") + source))
            return false;
        const QString compiled = dir.filePath(name);
        // A locale already compiled in this test's folder is used again.
        if (!QFile::exists(compiled) &&
            QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), source, QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), compiled}) != 0)
            return false;
        // Must come before setlocale, which searches the folder named by LOCPATH for the compiled
        // locale and returns null when it finds none.
        qputenv("LOCPATH", dir.folder().toLocal8Bit());
        return std::setlocale(LC_PAPER, name.toLocal8Bit().constData()) != nullptr;
    }

    vantrel::testing::TempDir dir;

private:
    // A null locale only asks for the current setting. The answer is copied because a later
    // setlocale call may overwrite the text it points to.
    std::string m_saved = std::setlocale(LC_PAPER, nullptr);
    bool m_hadLocPath = qEnvironmentVariableIsSet("LOCPATH");
    QByteArray m_locPath = qgetenv("LOCPATH");
};

TEST_F(PaperOfTheSession, APdfReportIsOnTheLocalesPaper) {
    const struct {
        const char* locale;
        const char* source;
        QPageSize::PageSizeId paper;
        QSize points;
    } cases[] = {{"en_US.UTF-8", "en_US", QPageSize::Letter, {612, 792}},
                 {"de_DE.UTF-8", "de_DE", QPageSize::A4, {595, 842}}};
    // Both locales run in one process, Letter first, so a paper remembered from the first would
    // fail the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        if (!useLocale(QString::fromLatin1(c.locale), QString::fromLatin1(c.source)))
            GTEST_SKIP() << "cannot compile the locale " << c.locale << " with localedef";
        EXPECT_EQ(localePaper().id(), c.paper);
        EXPECT_EQ(savedPage(dir.filePath(QString::fromLatin1(c.locale) + QStringLiteral(".pdf"))),
                  c.points);
    }
}

// Whatever the session's locale, the paper is the one the C library names for it.
TEST_F(PaperOfTheSession, TheSessionsPaperIsTheOneTheLocaleToolNames) {
    QProcess tool;
    // The tool prints one value per line in the order asked: width first, then height, in
    // millimetres.
    tool.start(QStringLiteral("locale"), {QStringLiteral("width"), QStringLiteral("height")});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        GTEST_SKIP() << "no locale tool";
    const QStringList numbers =
        QString::fromLatin1(tool.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_GE(numbers.size(), 2);
    // A C program starts in the "C" locale. The empty name takes LC_PAPER from the environment,
    // where the tool got it, so both answer for the same locale.
    std::setlocale(LC_PAPER, "");
    EXPECT_EQ(localePaper().id(),
              paperOfSize(QSizeF(numbers[0].toDouble(), numbers[1].toDouble())).id());
}

#endif

} // namespace
