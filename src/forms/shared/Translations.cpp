/*
 * Loads the program's and Qt's translators and keeps the language found in one function-local
 * string. Installing sets or clears that string and file lookups read it, so translatedFile gives
 * back the path unchanged until an installation has succeeded.
 */
#include "Translations.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vantrel::forms {

namespace {

QString& chosenLanguage() {
    static QString language;
    return language;
}

} // namespace

QString installTranslations(QCoreApplication& app) {
    const QLocale session = QLocale::system();
    // The program's texts decide the language; Qt's buttons follow them.
    auto* own = new QTranslator(&app);
    if (!own->load(session, QStringLiteral("vantrel"), QStringLiteral("_"),
                   QStringLiteral(":/i18n"))) {
        delete own;
        chosenLanguage().clear();
        return {};
    }
    QCoreApplication::installTranslator(own);
    // Only the part before the underscore is kept: "es_MX" becomes "es", which also names the
    // folder translatedFile looks in.
    const QString language = own->language().section(QLatin1Char('_'), 0, 0);
    // When Qt's file does not load, the program's translation still stands and the language is
    // still recorded.
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    chosenLanguage() = language;
    return language;
}

QString translationLanguage() {
    return chosenLanguage();
}

QString translatedFile(const QString& path) {
    if (chosenLanguage().isEmpty())
        return path;
    const QFileInfo english(path);
    const QString translated =
        english.dir().filePath(chosenLanguage() + QLatin1Char('/') + english.fileName());
    return QFileInfo::exists(translated) ? translated : path;
}

} // namespace vantrel::forms
