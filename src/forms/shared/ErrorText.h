#pragma once

#include "data/Text.h"

#include <QString>

#include <exception>

namespace vantrel::forms {

// A text of the layers without Qt in the analyst's language: its template
// translated, its verbatim words (file names, the words of SQLite or of a
// server) as they are.
QString translatedText(const data::Text& text);

// What a failure says, in the analyst's language where the failure carries
// its text (a database, CSV or Access error); what() otherwise.
QString errorText(const std::exception& error);

} // namespace vantrel::forms
