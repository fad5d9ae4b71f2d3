#include "ErrorText.h"

#include <QCoreApplication>

namespace vantrel::forms {

QString translatedText(const data::Text& text) {
    if (text.verbatim())
        return QString::fromStdString(text.source());
    const QString pattern = QCoreApplication::translate(text.context(), text.source().c_str());
    QStringList arguments;
    for (const data::Text& argument : text.arguments())
        arguments << translatedText(argument);
    // One pass, as the English text is made: an argument holding "%2" stays as it is.
    QString filled;
    filled.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1] >= QLatin1Char('1') &&
            pattern[i + 1] <= QLatin1Char('9')) {
            const qsizetype n = pattern[i + 1].unicode() - '1';
            if (n < arguments.size()) {
                filled += arguments[n];
                ++i;
                continue;
            }
        }
        filled += c;
    }
    return filled;
}

QString errorText(const std::exception& error) {
    if (const auto* worded = dynamic_cast<const data::TextError*>(&error))
        return translatedText(worded->text());
    return QString::fromUtf8(error.what());
}

} // namespace vantrel::forms
