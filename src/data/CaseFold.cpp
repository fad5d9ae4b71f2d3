/*
 * Folds the case of single code points and of whole UTF-8 texts. Text is decoded one character at
 * a time, folded through a table for low code points or through ICU for the others, and appended
 * as UTF-8 or as code points. A byte that does not decode is carried through by itself and reading
 * resumes at the next byte, so no input is refused or dropped. The table and the list of folding
 * code points are built at first use and then kept.
 */
#include "data/CaseFold.h"

#include <unicode/uchar.h>

#include <array>
#include <cstdint>

namespace vantrel::data {

namespace {

// Code points below U+0800 (one and two UTF-8 bytes) by direct lookup; the
// rest, rarer in analysts' texts, through ICU.
constexpr char32_t kDirectLimit = 0x800;

char32_t icuFold(char32_t c) noexcept {
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

// Every fold below U+0800 stays below it.
const std::array<char16_t, kDirectLimit>& direct() noexcept {
    // Built by the first call; C++ makes other threads wait until it is complete. char16_t is wide
    // enough because the folds stay below U+0800.
    static const std::array<char16_t, kDirectLimit> table = [] {
        std::array<char16_t, kDirectLimit> folds{};
        for (char32_t c = 0; c < kDirectLimit; ++c)
            folds[c] = static_cast<char16_t>(icuFold(c));
        return folds;
    }();
    return table;
}

// Above U+10FFFF, so no decoded character can equal it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at text[i]; kInvalid (and length 1) when the byte
// there does not start a valid, shortest-form sequence.
char32_t decode(std::string_view text, std::size_t i, std::size_t& length) noexcept {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    const std::size_t left = text.size() - i;
    length = 1;
    if (lead < 0x80)
        return lead;
    // Looks at the length first, so a sequence cut off by the end of the text is invalid and not
    // read past.
    const auto continuation = [&](std::size_t k) { return k < left && (byte(k) & 0xC0) == 0x80; };
    // Starts at C2 because C0 and C1 could only spell code points that fit in one byte. The bytes
    // C3 9C give (3 << 6) | 1C, which is U+00DC.
    if (lead >= 0xC2 && lead <= 0xDF && continuation(1)) {
        length = 2;
        return (char32_t(lead & 0x1F) << 6) | (byte(1) & 0x3F);
    }
    if (lead >= 0xE0 && lead <= 0xEF && continuation(1) && continuation(2)) {
        const char32_t c =
            (char32_t(lead & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        // Refuses longer spellings of smaller code points, such as E0 80 80 for 0, and the
        // surrogates. length is still 1 here, so only the lead byte is skipped.
        if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
            return kInvalid;
        length = 3;
        return c;
    }
    if (lead >= 0xF0 && lead <= 0xF4 && continuation(1) && continuation(2) && continuation(3)) {
        const char32_t c = (char32_t(lead & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) |
                           (char32_t(byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        // Four bytes can also spell code points that need fewer, or ones beyond the end of
        // Unicode.
        if (c < 0x10000 || c > 0x10FFFF)
            return kInvalid;
        length = 4;
        return c;
    }
    return kInvalid;
}

// Chooses the length by the size of c and does not check it: surrogates and values above U+10FFFF
// are not refused.
void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

// at must be less than text.size(). An invalid byte E9 becomes U+DCE9, a surrogate, which decode
// never returns for valid text.
char32_t decodeUtf8(std::string_view text, std::size_t at, std::size_t& length) noexcept {
    const char32_t c = decode(text, at, length);
    return c == kInvalid ? char32_t(0xDC00 + static_cast<unsigned char>(text[at])) : c;
}

// The first call tries every code point through ICU, over a million of them; later calls only copy
// the kept list.
std::u32string foldingCodePoints() {
    static const std::u32string points = [] {
        std::u32string all;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (icuFold(c) != c)
                all += c;
        }
        return all;
    }();
    return points;
}

char32_t foldCase(char32_t c) noexcept {
    return c < kDirectLimit ? direct()[c] : icuFold(c);
}

void appendUtf8(char32_t c, std::string& out) {
    encode(c, out);
}

// ASCII bytes skip the decoding. The result can differ in length from the input: the Kelvin sign
// U+212A takes three bytes and folds to the single byte "k".
void appendFolded(std::string_view utf8, std::string& out) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(direct()[b]);
            ++i;
            continue;
        }
        std::size_t length = 0;
        const char32_t c = decode(utf8, i, length);
        if (c == kInvalid)
            out += utf8[i];
        else
            encode(foldCase(c), out);
        i += length;
    }
}

void appendFoldedCodePoints(std::string_view utf8, std::u32string& out) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += direct()[b];
            ++i;
            continue;
        }
        std::size_t length = 0;
        const char32_t c = decode(utf8, i, length);
        // Invalid bytes get the same code points as in decodeUtf8 and are not folded, so different
        // bytes stay different.
        out += c == kInvalid ? char32_t(0xDC00 + b) : foldCase(c);
        i += length;
    }
}

} // namespace vantrel::data
