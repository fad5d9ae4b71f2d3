#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::data {

// Simple Unicode case folding (one code point to one): "MÜLLER" and "müller"
// fold alike, and so do "ΣΟΦΊΑ" and "σοφία". Independent of any locale.
char32_t foldCase(char32_t c) noexcept;

// Every code point that folds to another one, in ascending order.
std::u32string foldingCodePoints();

// Decodes the UTF-8 character at text[at] and sets length to its byte
// count; a byte that does not start a valid character decodes, alone, to
// U+DC80 to U+DCFF, which no valid text contains.
char32_t decodeUtf8(std::string_view text, std::size_t at, std::size_t& length) noexcept;

// Appends the UTF-8 form of a code point.
void appendUtf8(char32_t c, std::string& out);

// Appends the case-folded form of UTF-8 text. Bytes that are not valid UTF-8
// are copied as they are.
void appendFolded(std::string_view utf8, std::string& out);

// Appends the case-folded code points of UTF-8 text, each byte that is not
// valid UTF-8 as its own code point, as decodeUtf8 gives it.
void appendFoldedCodePoints(std::string_view utf8, std::u32string& out);

} // namespace vantrel::data
