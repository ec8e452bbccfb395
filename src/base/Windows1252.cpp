/*
 * Converts text between UTF-8 and Windows-1252 one character at a time, with Unicode code points
 * in between. NextCodePoint does the decoding for Utf8ToWindows1252, Utf8ToCodePoints and
 * Utf8Length, so the three treat malformed bytes alike. Both directions of the 8-bit mapping use
 * HighControlRange; from 0xA0 up and below 0x80 a code equals its code point.
 */
#include "base/Windows1252.h"

namespace scholing {

namespace {

// 0x80 to 0x9F; 0 where Windows-1252 leaves the code undefined, which then maps to the C1
// control of the same number, as Windows does.
constexpr char32_t HighControlRange[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Decodes one code point at text[i], advancing i; malformed input yields U+FFFD. An overlong
// form is malformed too: "\xC0\xA7" must not pass for an apostrophe, nor "\xC1\xAE" for an n.
char32_t NextCodePoint(const std::string& text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The caller must ensure i < text.size(). At least this byte is consumed even when malformed,
    // so the callers' loops, which do not advance i themselves, come to an end.
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t codePoint = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        codePoint = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed: "\xE2" followed by "A" gives U+FFFD
        // and then 'A'.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and then
        // 0x20AC, the euro sign.
        codePoint = (codePoint << 6) | (byte(i++) & 0x3F);
    }
    // Indexed by extra: the lowest code point that needs that many continuation bytes.
    constexpr char32_t shortest[] = {0, 0x80, 0x800, 0x10000};
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < shortest[extra] || surrogate || codePoint > 0x10FFFF) return 0xFFFD;
    return codePoint;
}

}  // namespace

char32_t Windows1252ToCodePoint(unsigned char c)
{
    if (c >= 0x80 && c <= 0x9F && HighControlRange[c - 0x80] != 0) return HighControlRange[c - 0x80];
    return c;
}

unsigned char CodePointToWindows1252(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<unsigned char>(codePoint);
    // Only the undefined codes map to themselves; U+0080, whose place the euro sign takes, falls
    // through to 0.
    if (codePoint >= 0x80 && codePoint <= 0x9F && HighControlRange[codePoint - 0x80] == 0) {
        return static_cast<unsigned char>(codePoint);
    }
    for (unsigned k = 0; k < 32; ++k) {
        if (HighControlRange[k] != 0 && HighControlRange[k] == codePoint) return static_cast<unsigned char>(0x80 + k);
    }
    return 0;
}

unsigned char Windows1252ToUpper(unsigned char c)
{
    // The capitals of these four do not lie 0x20 lower, as the rule below assumes.
    switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: break;
    }
    // ÷ sits among the accented lower-case letters.
    const bool lower = (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
    return lower ? static_cast<unsigned char>(c - 0x20) : c;
}

std::string CodePointToUtf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC takes this branch: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string Windows1252ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += CodePointToUtf8(Windows1252ToCodePoint(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string Utf8ToWindows1252(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t codePoint = NextCodePoint(text, i);
        const unsigned char c = CodePointToWindows1252(codePoint);
        // A 0 also stands for "no such character", so a real NUL is told apart by its code point.
        // Malformed input arrives as U+FFFD, which has no code here, and becomes '?' as well.
        out += static_cast<char>(c != 0 || codePoint == 0 ? c : '?');
    }
    return out;
}

std::u32string Utf8ToCodePoints(const std::string& text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(NextCodePoint(text, i));
    return out;
}

std::size_t Utf8Length(const std::string& text)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) {
        NextCodePoint(text, i);
        ++length;
    }
    return length;
}

}  // namespace scholing
