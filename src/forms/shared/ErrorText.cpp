#include "ErrorText.h"

#include <QCoreApplication>

namespace vantrel::forms {

QString translatedText(const data::Text& text) {
    if (text.verbatim())
        return QString::fromStdString(text.source());
    const QString pattern = QCoreApplication::translate(text.context(), text.source().c_str());
    std::vector<std::string> arguments;
    for (const data::Text& argument : text.arguments())
        arguments.push_back(translatedText(argument).toStdString());
    // Filled in one pass as the English text is, so that an argument holding
    // "%2" stays as it is; in UTF-8 no byte of another letter reads as '%'.
    return QString::fromStdString(data::fillIn(pattern.toStdString(), arguments));
}

QString errorText(const std::exception& error) {
    if (const auto* worded = dynamic_cast<const data::TextError*>(&error))
        return translatedText(worded->text());
    return QString::fromUtf8(error.what());
}

} // namespace vantrel::forms
