/*
 * Turns a failure into one line for the log, trying the known types in turn and falling back to
 * the bare type name.
 */
#include "forms/shared/Log.h"

#include "data/DatabaseError.h"
#include "data/Log.h"
#include "platform/Printer.h"

#include <typeinfo>

namespace vantrel::forms {

Q_LOGGING_CATEGORY(lcForms, "vantrel.forms", QtWarningMsg)

QString failureForLog(const std::exception& failure) {
    // Tested before TextError, so that a failure that is both keeps its kind and code.
    if (const auto* store = dynamic_cast<const data::DatabaseError*>(&failure))
        return QStringLiteral("database error (kind %1, code %2): %3")
            .arg(static_cast<int>(store->kind()))
            .arg(store->code())
            .arg(QString::fromStdString(data::logSafeEnglish(store->text())));
    if (const auto* text = dynamic_cast<const data::TextError*>(&failure))
        return QString::fromStdString(data::logSafeEnglish(text->text()));
    // The printer's words are its own, with at most the name of a PDF file.
    if (dynamic_cast<const platform::PrinterError*>(&failure) != nullptr)
        return QString::fromStdString(failure.what());
    // typeid on a reference gives the type actually thrown, and what() is left out because an
    // unknown failure may quote stored text.
    return QStringLiteral("a failure of type %1").arg(QString::fromLatin1(typeid(failure).name()));
}

} // namespace vantrel::forms
