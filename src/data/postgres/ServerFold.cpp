#include "data/postgres/ServerFold.h"

#include "data/CaseFold.h"
#include "data/postgres/Connection.h"

#include <set>

namespace vantrel::data::postgres {

namespace {

// lower() of each character of $1, in order. regexp_split_to_table with an
// empty pattern gives one row per character.
constexpr char kLowerEach[] = "SELECT lower(c) FROM regexp_split_to_table($1, '') WITH ORDINALITY"
                              " AS t(c, n) ORDER BY n";

// Stand-ins from a private-use plane for folded letters that lower() itself
// would change; no analyst's text holds them.
constexpr char32_t kStandIn = 0xF0000;

std::string utf8(std::u32string_view points) {
    std::string text;
    for (const char32_t c : points)
        appendUtf8(c, text);
    return text;
}

std::u32string codePoints(std::string_view text) {
    std::u32string points;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 0;
        points += decodeUtf8(text, at, length);
        at += length;
    }
    return points;
}

} // namespace

ServerFold ServerFold::learn(Connection& connection) {
    // Every letter that folds, what it folds to, and the one letter that has
    // a lower case but no simple folding (dotted capital I).
    std::set<char32_t> candidates = {U'\u0130'};
    for (const char32_t c : foldingCodePoints()) {
        candidates.insert(c);
        candidates.insert(foldCase(c));
    }
    const std::u32string all(candidates.begin(), candidates.end());
    const Result lowered =
        connection.execute(kLowerEach, Params().add(std::string_view(utf8(all))));
    std::u32string serverLower;
    ServerFold fold;
    std::set<char32_t> risky;
    std::u32string unstable;
    for (std::size_t i = 0; i < all.size() && static_cast<int>(i) < lowered.rows(); ++i) {
        const char32_t c = all[i];
        const std::u32string lower = codePoints(lowered.text(static_cast<int>(i), 0));
        const char32_t folded = foldCase(c);
        if (lower.size() == 1 && lower[0] == folded)
            continue;
        fold.m_from += c;
        risky.insert(folded);
        for (const char32_t l : lower)
            risky.insert(l);
        if (folded == c)
            unstable += c;
    }
    // A letter whose folded form lower() would change again (dotted capital I
    // folds to itself, lower() makes it i) becomes a stand-in, in the row and
    // in the pattern alike.
    for (const char32_t c : fold.m_from) {
        const char32_t folded = foldCase(c);
        const auto at = unstable.find(folded);
        if (at == std::u32string::npos) {
            fold.m_to += folded;
        } else {
            const char32_t standIn = kStandIn + static_cast<char32_t>(at);
            fold.m_to += standIn;
            if (fold.m_patternFrom.find(folded) == std::u32string::npos) {
                fold.m_patternFrom += folded;
                fold.m_patternTo += standIn;
            }
        }
    }
    fold.m_risky.assign(risky.begin(), risky.end());
    return fold;
}

ServerFold::Search ServerFold::search(std::string_view text) const {
    Search search;
    std::u32string folded;
    appendFoldedCodePoints(text, folded);
    search.pattern = "%" + utf8(folded) + "%";
    for (const char32_t c : folded) {
        if (m_risky.find(c) != std::u32string::npos) {
            search.exact = true;
            break;
        }
    }
    if (!search.exact)
        return search;
    search.odd = "[";
    for (const char32_t c : m_from) {
        // Letters only, but a class must never see its own syntax unescaped.
        if (c == U']' || c == U'\\' || c == U'^' || c == U'-' || c == U'[')
            search.odd += '\\';
        appendUtf8(c, search.odd);
    }
    search.odd += "]";
    search.from = utf8(m_from);
    search.to = utf8(m_to);
    std::u32string exact = folded;
    for (char32_t& c : exact) {
        const auto at = m_patternFrom.find(c);
        if (at != std::u32string::npos)
            c = m_patternTo[at];
    }
    search.exactPattern = "%" + utf8(exact) + "%";
    return search;
}

} // namespace vantrel::data::postgres
