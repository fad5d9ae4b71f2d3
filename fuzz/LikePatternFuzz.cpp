// The find's LIKE matcher against a plain reference: both fold case with
// CaseFold and read '%', '_' and the escape character by SQLite's rules, but
// the reference matches code point by code point with dynamic programming.
// Input: one byte choosing the escape character, then the pattern, a NUL,
// and the subject. Patterns come from typed text, so only valid UTF-8
// patterns are compared; any other is only run.
#include "FuzzCheck.h"
#include "data/CaseFold.h"
#include "data/LikePattern.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vantrel::data::decodeUtf8;
using vantrel::data::foldCase;

constexpr char32_t kAnyRun = 0x110000;
constexpr char32_t kAnyOne = 0x110001;

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const char32_t c = decodeUtf8(text, i, length);
        if (c >= 0xDC80 && c <= 0xDCFF)
            return false;
        i += length;
    }
    return true;
}

// The pattern as folded literals and wildcards; nothing when it ends in a
// lone escape character, which matches nothing.
std::optional<std::u32string> tokens(std::string_view pattern, std::optional<char32_t> escape) {
    std::u32string out;
    bool escaped = false;
    for (std::size_t i = 0; i < pattern.size();) {
        std::size_t length = 1;
        const char32_t c = decodeUtf8(pattern, i, length);
        i += length;
        if (!escaped && escape && c == *escape) {
            escaped = true;
            continue;
        }
        if (!escaped && c == U'%')
            out += kAnyRun;
        else if (!escaped && c == U'_')
            out += kAnyOne;
        else
            out += foldCase(c);
        escaped = false;
    }
    if (escaped)
        return std::nullopt;
    return out;
}

bool referenceMatch(const std::u32string& pattern, const std::u32string& subject) {
    const std::size_t m = pattern.size();
    const std::size_t n = subject.size();
    // reach[j]: the pattern so far matches the first j characters of the subject.
    std::vector<char> reach(n + 1, 0);
    reach[0] = 1;
    for (std::size_t p = 0; p < m; ++p) {
        std::vector<char> next(n + 1, 0);
        const char32_t t = pattern[p];
        for (std::size_t j = 0; j <= n; ++j) {
            if (t == kAnyRun) {
                if (reach[j] || (j > 0 && next[j - 1]))
                    next[j] = 1;
            } else if (j > 0 && reach[j - 1] && (t == kAnyOne || t == subject[j - 1])) {
                next[j] = 1;
            }
        }
        reach.swap(next);
    }
    return reach[n] != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const std::optional<char32_t> kEscapes[] = {std::nullopt, U'\\', U'%', U'_', U'é', U'K'};
    const std::optional<char32_t> escape = kEscapes[data[0] % std::size(kEscapes)];
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = rest.find('\0');
    const std::string_view pattern = rest.substr(0, split);
    const std::string_view subject =
        split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);

    const vantrel::data::LikePattern like(pattern, escape);
    const bool matched = like.matches(subject);
    if (!isValidUtf8(pattern))
        return 0;
    const std::optional<std::u32string> reference = tokens(pattern, escape);
    std::u32string folded;
    vantrel::data::appendFoldedCodePoints(subject, folded);
    if (folded.size() * (reference ? reference->size() : 0) > 4'000'000)
        return 0;
    FUZZ_CHECK(matched == (reference && referenceMatch(*reference, folded)));
    return 0;
}
