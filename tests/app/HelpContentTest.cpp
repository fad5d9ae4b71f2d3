// The help tells of every command of the program: each menu command (as
// "Menu > Command", with its key) and each command-line option is on a page,
// every link leads to a page that is there, and every page can be reached
// from the contents; the Spanish help as well, against the Spanish menus.

#include "app/CommandLine.h"
#include "forms/main/StrainMenus.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

const QString kHelpDir = QStringLiteral(VANTREL_HELP_DIR);
const QString kContents = kHelpDir + QStringLiteral("/StrainHelp.hlp");

QString markup(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text a reader sees on a page.
QString plainText(const QString& path) {
    QTextDocument document;
    document.setHtml(markup(path));
    return document.toPlainText();
}

// The Spanish help: the same pages in a folder of the language's name.
const QString kSpanishHelpDir = kHelpDir + QStringLiteral("/es");

QStringList pages(const QString& helpDir = kHelpDir) {
    QStringList all{helpDir + QStringLiteral("/StrainHelp.hlp")};
    for (const QFileInfo& page :
         QDir(helpDir + QStringLiteral("/StrainHelp")).entryInfoList({QStringLiteral("*.html")}))
        all += page.absoluteFilePath();
    return all;
}

QString allText(const QString& helpDir = kHelpDir) {
    QString text;
    for (const QString& page : pages(helpDir))
        text += plainText(page) + QLatin1Char('\n');
    return text.simplified();
}

QString withoutMarks(QString caption) {
    caption.remove(QLatin1Char('&'));
    if (caption.endsWith(QStringLiteral("...")))
        caption.chop(3);
    return caption;
}

// Every option --help lists, long name and short, is on the help's command-line page.
void expectEveryCommandLineOptionOnThePageIn(const QString& helpDir) {
    const QString help =
        vantrel::app::parseCommandLine({QStringLiteral("vantrel"), QStringLiteral("--help")})
            .output;
    static const QRegularExpression option(QStringLiteral("^\\s+(?:(-\\w), )?(--[\\w-]+)"),
                                           QRegularExpression::MultilineOption);
    const QString page = plainText(helpDir + QStringLiteral("/StrainHelp/command-line.html"));
    int options = 0;
    for (const QRegularExpressionMatch& match : option.globalMatch(help)) {
        ++options;
        for (const QString& name : {match.captured(1), match.captured(2)})
            if (!name.isEmpty())
                EXPECT_TRUE(page.contains(name)) << name.toStdString();
    }
    EXPECT_GE(options, 7) << help.toStdString();
}

void expectEveryMenuCommandIn(const QString& text) {
    QMenuBar bar;
    const vantrel::forms::StrainMenus menus(&bar);
    int commands = 0;
    for (const QAction* title : bar.actions()) {
        for (const QAction* item : title->menu()->actions()) {
            if (item->isSeparator())
                continue;
            ++commands;
            const QString command = QStringLiteral("%1 > %2").arg(withoutMarks(title->text()),
                                                                  withoutMarks(item->text()));
            EXPECT_TRUE(text.contains(command)) << command.toStdString();
            if (!item->shortcut().isEmpty()) {
                const QString key = item->shortcut().toString(QKeySequence::NativeText);
                EXPECT_TRUE(text.contains(key))
                    << command.toStdString() << ": " << key.toStdString();
            }
        }
    }
    EXPECT_GT(commands, 10);
}

TEST(HelpContent, EveryMenuCommandIsToldOfWithItsKey) {
    ASSERT_GT(pages().size(), 10) << "a page per task";
    expectEveryMenuCommandIn(allText());
}

TEST(HelpContent, EveryCommandLineOptionIsOnTheCommandLinePage) {
    expectEveryCommandLineOptionOnThePageIn(kHelpDir);
}

TEST(HelpContent, EveryLinkLeadsToAPageAndEveryPageCanBeReached) {
    for (const QString& helpDir : {kHelpDir, kSpanishHelpDir}) {
        SCOPED_TRACE(helpDir.toStdString());
        static const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
        QSet<QString> reached{QFileInfo(pages(helpDir).front()).canonicalFilePath()};
        for (const QString& page : pages(helpDir)) {
            const QFileInfo from(page);
            for (const QRegularExpressionMatch& match : link.globalMatch(markup(page))) {
                const QString target = match.captured(1);
                if (target.startsWith(QStringLiteral("http")))
                    continue;
                const QFileInfo to(
                    from.dir().filePath(target.isEmpty() ? from.fileName() : target));
                ASSERT_TRUE(to.isFile())
                    << from.fileName().toStdString() << " links to " << target.toStdString();
                reached.insert(to.canonicalFilePath());
                if (!match.captured(2).isEmpty())
                    EXPECT_TRUE(markup(to.filePath())
                                    .contains(QStringLiteral("name=\"%1\"").arg(match.captured(2))))
                        << target.toStdString() << "#" << match.captured(2).toStdString();
            }
        }
        for (const QString& page : pages(helpDir))
            EXPECT_TRUE(reached.contains(QFileInfo(page).canonicalFilePath()))
                << "nothing links to " << page.toStdString();
    }
}

// The help window follows a link to a page and the page's link back to the
// contents, whose name (.hlp) does not say that it is HTML.
TEST(HelpContent, ThePagesOpenInTheHelpWindowAndLeadBack) {
    QTextBrowser browser;
    browser.setSource(QUrl::fromLocalFile(kContents), QTextDocument::HtmlResource);
    EXPECT_TRUE(browser.toPlainText().startsWith(QStringLiteral("Vantrel Help")));
    browser.setSource(QUrl(QStringLiteral("StrainHelp/command-line.html")));
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("--export-csv")));
    EXPECT_FALSE(browser.toPlainText().contains(QStringLiteral("<table")));
    browser.setSource(QUrl(QStringLiteral("../StrainHelp.hlp")));
    EXPECT_TRUE(browser.toPlainText().startsWith(QStringLiteral("Vantrel Help")))
        << browser.toPlainText().left(200).toStdString();
    EXPECT_FALSE(browser.toPlainText().contains(QStringLiteral("<h1>")));
}

// What the help got wrong before: the file is not always beside the program,
// and a backup is never restored into the program's folder.
TEST(HelpContent, TheHelpTellsWhereAnInstalledVantrelKeepsTheAnalyses) {
    const QString text = allText();
    EXPECT_TRUE(text.contains(QStringLiteral("~/.local/share/Vantrel/Strain.mdb")));
    EXPECT_TRUE(text.contains(QStringLiteral("portable")));
    // Registry keys only where the help speaks of Windows, which keeps settings there.
    for (qsizetype at = text.indexOf(QStringLiteral("HKEY_")); at >= 0;
         at = text.indexOf(QStringLiteral("HKEY_"), at + 1)) {
        const qsizetype windows = text.lastIndexOf(QStringLiteral("On Windows"), at);
        EXPECT_TRUE(windows >= 0 && at - windows < 500)
            << "a registry key outside a paragraph about Windows: "
            << text.mid(at - 100, 200).toStdString();
    }
}

// The Spanish help, read with the windows in Spanish: Qt's own translation
// names the keys, the program's the menus.
class SpanishHelp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_program.load(QStringLiteral(":/i18n/vantrel_es.qm")));
        ASSERT_TRUE(m_qt.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"),
                              QStringLiteral("_"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QCoreApplication::installTranslator(&m_program);
        QCoreApplication::installTranslator(&m_qt);
    }
    void TearDown() override {
        QCoreApplication::removeTranslator(&m_qt);
        QCoreApplication::removeTranslator(&m_program);
    }

private:
    QTranslator m_program;
    QTranslator m_qt;
};

TEST_F(SpanishHelp, EveryMenuCommandIsToldOfWithItsKey) {
    expectEveryMenuCommandIn(allText(kSpanishHelpDir));
    EXPECT_TRUE(allText(kSpanishHelpDir).contains(QStringLiteral("Archivo > Buscar")))
        << "the menus are read in Spanish";
}

// Every page of the English help has its Spanish page, and no page is left in English.
TEST_F(SpanishHelp, EveryPageIsInSpanish) {
    QStringList english;
    for (const QString& page : pages())
        english << QFileInfo(page).fileName();
    QStringList spanish;
    for (const QString& page : pages(kSpanishHelpDir))
        spanish << QFileInfo(page).fileName();
    EXPECT_EQ(spanish, english);
    // Not an option's name, as in --to.
    static const QRegularExpression englishWords(QStringLiteral("(?<!-)\\b(the|and|of|to|is)\\b"));
    for (const QString& page : pages(kSpanishHelpDir)) {
        const QString text = plainText(page);
        EXPECT_GT(text.size(), 300) << page.toStdString();
        const QRegularExpressionMatch found = englishWords.match(text);
        EXPECT_FALSE(found.hasMatch())
            << page.toStdString() << ": \""
            << text.mid(std::max<qsizetype>(0, found.capturedStart() - 40), 80).toStdString()
            << "\"";
    }
}

TEST_F(SpanishHelp, EveryCommandLineOptionIsOnTheCommandLinePage) {
    expectEveryCommandLineOptionOnThePageIn(kSpanishHelpDir);
}

} // namespace
