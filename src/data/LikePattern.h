#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::data {

// A compiled LIKE pattern that ignores case for every letter, not only ASCII
// ("%müller%" matches "MÜLLER"). '%' matches any run of characters, '_' any
// one character, and the escape character, when there is one, makes the
// character after it literal; these are SQLite's LIKE rules, with case folded
// by CaseFold instead of by ASCII alone.
class LikePattern {
public:
    LikePattern(std::string_view pattern, std::optional<char32_t> escape);

    bool matches(std::string_view subject) const;

private:
    // A run of the pattern between two '%'. Without '_' it is matched as
    // folded UTF-8 bytes (UTF-8 keeps a byte match on character boundaries);
    // with '_' as folded code points, kAnyOne standing for '_'.
    struct Segment {
        std::string bytes;
        std::u32string chars;
    };

    bool containsAscii(std::string_view subject) const;
    bool matchesFolded(std::string_view subject) const;
    bool matchesBytes(std::string_view folded) const;
    bool matchesChars(std::u32string_view folded) const;

    std::vector<Segment> m_segments;
    bool m_anchoredStart = true; // no '%' before the first segment
    bool m_anchoredEnd = true;   // no '%' after the last segment
    bool m_hasAnyOne = false;    // some segment holds '_'
    bool m_neverMatches = false; // the pattern ends in a lone escape character
    // The find's usual pattern, '%' text '%' with ASCII text: searched for
    // in ASCII subjects without folding them first.
    bool m_asciiContains = false;
};

} // namespace vantrel::data
