/*
 * Compiles a LIKE pattern once into the pieces between its '%' signs, then tests subjects against
 * them without regard to case. Each piece is kept both as folded bytes and as folded code points.
 * A plain ASCII "contains" search scans the subject unfolded; other patterns fold it first, and
 * compare code points only when the pattern has a '_'. The pieces at anchored ends are checked
 * first, and the rest must then follow in order between them.
 */
#include "data/LikePattern.h"

#include "data/CaseFold.h"

#include <algorithm>
#include <array>

namespace vantrel::data {

namespace {

// Stands for '_' among the folded code points; no text holds it.
constexpr char32_t kAnyOne = 0xFFFFFFFF;

// ASCII letters to lower case; every other byte to itself.
constexpr auto kAsciiLower = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return table;
}();

// Does no bounds check: callers make sure that at + segment.size() stays within subject.
bool sameAt(std::u32string_view subject, std::size_t at, std::u32string_view segment) {
    for (std::size_t k = 0; k < segment.size(); ++k) {
        if (segment[k] != kAnyOne && segment[k] != subject[at + k])
            return false;
    }
    return true;
}

} // namespace

LikePattern::LikePattern(std::string_view pattern, std::optional<char32_t> escape) {
    Segment current;
    bool atStart = true;
    bool escaped = false;
    bool endsInPercent = false;
    std::size_t i = 0;
    while (i < pattern.size()) {
        std::size_t length = 1;
        // Wildcards and the escape character are recognised as written, unfolded.
        const char32_t c = decodeUtf8(pattern, i, length);
        const std::string_view character = pattern.substr(i, length);
        i += length;
        // As in SQLite, an escape character that is '%' or '_' stops being a wildcard.
        if (!escaped && escape && c == *escape) {
            // Only the next character becomes literal, so a doubled escape character stands for
            // itself.
            escaped = true;
            continue;
        }
        endsInPercent = false;
        if (!escaped && c == U'%') {
            if (atStart)
                m_anchoredStart = false;
            // Each '%' closes a piece, even an empty one: "%abc%" gives "", "abc", "", and "a%b"
            // gives "a", "b" with both ends anchored.
            m_segments.push_back(std::move(current));
            current = Segment{};
            endsInPercent = true;
        } else if (!escaped && c == U'_') {
            // The '_' goes into chars only, so the bytes of a pattern that has one are incomplete
            // and must not be used for matching.
            current.chars += kAnyOne;
            m_hasAnyOne = true;
        } else {
            appendFolded(character, current.bytes);
            appendFoldedCodePoints(character, current.chars);
        }
        escaped = false;
        atStart = false;
    }
    // A pattern that ends in a lone escape character matches no subject.
    m_neverMatches = escaped;
    m_anchoredEnd = !endsInPercent;
    m_segments.push_back(std::move(current));
    // Holds for "%text%" with ASCII text and no '_'. The text must not be empty, since
    // containsAscii() reads its first byte.
    m_asciiContains = !m_neverMatches && !m_hasAnyOne && !m_anchoredStart && !m_anchoredEnd &&
                      m_segments.size() == 3 && !m_segments[1].bytes.empty() &&
                      std::ranges::all_of(m_segments[1].bytes, [](char c) {
                          return static_cast<unsigned char>(c) < 0x80;
                      });
}

bool LikePattern::matches(std::string_view subject) const {
    if (m_asciiContains)
        return containsAscii(subject);
    return matchesFolded(subject);
}

bool LikePattern::containsAscii(std::string_view subject) const {
    const std::string_view text = m_segments[1].bytes; // folded: lower case
    const auto* s = reinterpret_cast<const unsigned char*>(subject.data());
    const std::size_t n = subject.size();
    const std::size_t m = text.size();
    const auto first = static_cast<unsigned char>(text[0]);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = s[i];
        // Beyond ASCII a letter may fold to ASCII (the Kelvin sign to k): fold it all.
        if (c >= 0x80)
            return matchesFolded(subject);
        // Too short a rest must not end the scan, because a later byte may still call for folding.
        // For "abcdk" in "abcd" plus the three-byte Kelvin sign, only four bytes remain at 'd',
        // yet the folded subject matches.
        if (kAsciiLower[c] != first || n - i < m)
            continue;
        std::size_t j = 1;
        // A byte beyond ASCII never equals one of text, so the comparison fails there and the
        // outer loop goes on to reach that byte and fold the subject.
        while (j < m && kAsciiLower[s[i + j]] == static_cast<unsigned char>(text[j]))
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

bool LikePattern::matchesFolded(std::string_view subject) const {
    if (m_neverMatches)
        return false;
    if (m_hasAnyOne) {
        // One buffer per thread, cleared for each call, keeps its capacity so that testing many
        // rows seldom allocates.
        thread_local std::u32string folded;
        folded.clear();
        appendFoldedCodePoints(subject, folded);
        return matchesChars(folded);
    }
    thread_local std::string folded;
    folded.clear();
    appendFolded(subject, folded);
    return matchesBytes(folded);
}

bool LikePattern::matchesBytes(std::string_view folded) const {
    const std::string_view first = m_segments.front().bytes;
    if (m_segments.size() == 1) // no '%' at all
        return folded == first;
    std::size_t begin = 0;
    std::size_t end = folded.size();
    if (m_anchoredStart) {
        if (!folded.starts_with(first))
            return false;
        begin = first.size();
    }
    const std::string_view last = m_segments.back().bytes;
    if (m_anchoredEnd) {
        // Measuring what is left after the first piece keeps the two ends from sharing characters:
        // "ab%ba" does not match "aba", where only one byte remains for "ba".
        if (end - begin < last.size() || !folded.ends_with(last))
            return false;
        end -= last.size();
    }
    // Anchored pieces are done, so the loop covers only those that may float. For "%" alone both
    // are empty and skipped, and every subject matches.
    const std::size_t from = m_anchoredStart ? 1 : 0;
    const std::size_t to = m_segments.size() - (m_anchoredEnd ? 1 : 0);
    std::string_view rest = folded.substr(begin, end - begin);
    for (std::size_t s = from; s < to; ++s) {
        const std::string_view segment = m_segments[s].bytes;
        if (segment.empty())
            continue;
        const std::size_t at = rest.find(segment);
        if (at == std::string_view::npos)
            return false;
        // The next piece may start only after this one, which keeps the pieces in order and apart.
        rest.remove_prefix(at + segment.size());
    }
    return true;
}

bool LikePattern::matchesChars(std::u32string_view folded) const {
    const std::u32string_view first = m_segments.front().chars;
    // Without a '%' the lengths must agree, each '_' taking exactly one code point. This
    // comparison also keeps sameAt() within the subject.
    if (m_segments.size() == 1)
        return folded.size() == first.size() && sameAt(folded, 0, first);
    std::size_t begin = 0;
    std::size_t end = folded.size();
    if (m_anchoredStart) {
        if (folded.size() < first.size() || !sameAt(folded, 0, first))
            return false;
        begin = first.size();
    }
    const std::u32string_view last = m_segments.back().chars;
    if (m_anchoredEnd) {
        if (end - begin < last.size() || !sameAt(folded, end - last.size(), last))
            return false;
        end -= last.size();
    }
    const std::size_t from = m_anchoredStart ? 1 : 0;
    const std::size_t to = m_segments.size() - (m_anchoredEnd ? 1 : 0);
    std::size_t at = begin;
    for (std::size_t s = from; s < to; ++s) {
        const std::u32string_view segment = m_segments[s].chars;
        if (segment.empty())
            continue;
        // Leftmost match: segments between '%' have fixed lengths, so the
        // leftmost place never loses a match that a later place would find.
        bool found = false;
        // The bound is end, not the subject's size, so a floating piece cannot use characters
        // already taken by the anchored last piece.
        for (; at + segment.size() <= end; ++at) {
            if (sameAt(folded, at, segment)) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
        at += segment.size();
    }
    return true;
}

} // namespace vantrel::data
