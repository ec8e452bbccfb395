#include "base/Windows1252.h"

#include <gtest/gtest.h>

namespace scholing {
namespace {

TEST(Windows1252Test, EuroSignAndAccentsBothWays)
{
    struct Case {
        const char* ansi;
        const char* utf8;
    };
    const Case cases[] = {
        {"\x80", "\xE2\x82\xAC"},                 // euro sign
        {"g\xE9\xE9n", "g\xC3\xA9\xC3\xA9n"},     // géén
        {"\xC9", "\xC3\x89"},                     // É
        {"plain ASCII; 'quotes'", "plain ASCII; 'quotes'"},
        {"\x93x\x94", "\xE2\x80\x9Cx\xE2\x80\x9D"},  // curly quotes
        {"\x81", "\xC2\x81"},                     // undefined in 1252: kept as its C1 control
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Windows1252ToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.ansi);
    }
}

TEST(Windows1252Test, UnmappableAndMalformedBecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToWindows1252("\xE2\x88\x9E"), "?");  // infinity sign
    EXPECT_EQ(Utf8ToWindows1252("a\xFFz"), "a?z");
    EXPECT_EQ(Utf8ToWindows1252("\xC3"), "?");          // truncated sequence
    EXPECT_EQ(Utf8Length("g\xC3\xA9\xC3\xA9n"), 4u);
}

TEST(Windows1252Test, InvalidUtf8DecodesAsReplacementCharacters)
{
    const struct {
        const char* utf8;
        std::u32string decoded;
    } cases[] = {
        {"\xC0\xA7", U"\uFFFD"},           // overlong apostrophe
        {"\xC1\xAE", U"\uFFFD"},           // overlong n
        {"\xE0\x80\xB1", U"\uFFFD"},       // overlong 1
        {"\xE0\x83\xA9", U"\uFFFD"},       // overlong e acute
        {"\xF0\x80\x82\xAC", U"\uFFFD"},   // overlong euro sign
        {"\xC0\x80", U"\uFFFD"},           // overlong NUL
        {"\xED\xA0\x80", U"\uFFFD"},       // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},   // beyond U+10FFFF
        {"\x80z", U"\uFFFDz"},             // a lone continuation byte
        {"\xE2\x82z", U"\uFFFDz"},         // a truncated euro sign keeps the next character
        {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xF4\x8F\xBF\xBF", U"\u0080\u07FF\u0800\U0010FFFF"},  // the shortest forms
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCodePoints(c.utf8), c.decoded) << "case " << &c - cases;
}

TEST(Windows1252Test, UpperCaseTakesTheAccentedLettersAlong)
{
    const std::string lower = Utf8ToWindows1252("abcdefghijklmnopqrstuvwxyzšœžÿàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ");
    const std::string upper = Utf8ToWindows1252("ABCDEFGHIJKLMNOPQRSTUVWXYZŠŒŽŸÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ");
    ASSERT_EQ(lower.size(), upper.size());
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<unsigned char>(code);
        const std::size_t at = lower.find(static_cast<char>(c));
        const auto expected = at == std::string::npos ? c : static_cast<unsigned char>(upper[at]);
        EXPECT_EQ(Windows1252ToUpper(c), expected) << "character " << code;  // ß, µ, ª, º, ÷ stay
    }
}

}  // namespace
}  // namespace scholing
