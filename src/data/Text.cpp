/*
 * Turns a Text into its English sentence, building the arguments before the template that holds
 * them, and gives file names as UTF-8 for messages.
 */
#include "Text.h"

namespace vantrel::data {

std::string fillIn(const std::string& pattern, const std::vector<std::string>& arguments) {
    std::string filled;
    filled.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Only one digit is read, so "%10" is argument 1 followed by "0"; with two arguments, "%3"
        // finds none and stays as written.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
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

std::string Text::english() const {
    // Verbatim words skip fillIn(), so a file name holding "%1" keeps it.
    if (verbatim())
        return m_words;
    std::vector<std::string> filled;
    filled.reserve(m_arguments.size());
    for (const Text& argument : m_arguments)
        filled.push_back(argument.english());
    return fillIn(m_words, filled);
}

std::string shownPath(const std::filesystem::path& file) {
#ifdef _WIN32
    const std::u8string text = std::filesystem::path(file).make_preferred().u8string();
#else
    const std::u8string text = file.u8string();
#endif
    return {text.begin(), text.end()};
}

} // namespace vantrel::data
