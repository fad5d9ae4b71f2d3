#pragma once

#include <QCoreApplication>
#include <QString>

namespace vantrel::forms {

// Installs the program's translation and Qt's own for the language of the
// analyst's session (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), when one ships.
// Returns the language installed ("es"), or nothing when the texts stay English.
QString installTranslations(QCoreApplication& app);

// The language installTranslations chose; nothing for English.
QString translationLanguage();

// The copy of a file in the folder of the chosen language beside it
// ("help/es/StrainHelp.hlp" for "help/StrainHelp.hlp"), when there is one.
QString translatedFile(const QString& path);

// The analyst's language for a text kept as an English constant (marked
// with QT_TRANSLATE_NOOP under the same context).
inline QString translated(const char* context, const QString& english) {
    return QCoreApplication::translate(context, english.toUtf8().constData());
}

} // namespace vantrel::forms
