#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Marks an English text of a layer without Qt for lupdate (made known to it as
// an alias of QT_TRANSLATE_NOOP), so that the windows can show it in the
// analyst's language; it stands for the context and the text together.
// clang-format off
#define VANTREL_TRANSLATE_NOOP(context, english) ::vantrel::data::Text::Source{context, english}
// clang-format on

namespace vantrel::data {

// A sentence for a person, kept as its English template and what fills it in,
// so that the layers without Qt give their English text and the windows the
// same sentence translated. %1, %2, ... stand for the arguments in order; an
// argument is a text of its own or verbatim words (a file name, a number, the
// words of SQLite or of a server), which no translation touches.
class Text {
public:
    struct Source {
        const char* context;
        const char* english;
    };

    Text() = default;
    Text(Source source, std::vector<Text> arguments = {})
        : m_context(source.context), m_words(source.english), m_arguments(std::move(arguments)) {}
    // Verbatim words.
    Text(std::string words) : m_words(std::move(words)) {}

    bool verbatim() const noexcept { return m_context == nullptr; }
    // The context and the English template; the words themselves when verbatim.
    const char* context() const noexcept { return m_context; }
    const std::string& source() const noexcept { return m_words; }
    const std::vector<Text>& arguments() const noexcept { return m_arguments; }

    std::string english() const;

private:
    const char* m_context = nullptr;
    std::string m_words;
    std::vector<Text> m_arguments;
};

// Puts the arguments in place of %1 to %9 in one pass, so that an argument
// holding "%2" stays as it is.
std::string fillIn(const std::string& pattern, const std::vector<std::string>& arguments);

// A failure whose what() is its text in English, the text kept for a window
// to show translated.
class TextError : public std::runtime_error {
public:
    explicit TextError(Text text) : std::runtime_error(text.english()), m_text(std::move(text)) {}
    const Text& text() const noexcept { return m_text; }

private:
    Text m_text;
};

// A file's name for a message: UTF-8 (on Linux the name's own bytes), with
// the system's own separators (C:\Users\... on Windows, as Explorer shows it).
std::string shownPath(const std::filesystem::path& file);

} // namespace vantrel::data
