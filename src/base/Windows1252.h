#pragma once
// Text crosses into the library as UTF-8 and leaves it as Windows-1252 where a peer wants
// 8-bit text (typed characters, the ANSI side of the Windows API). The euro sign is 0x80.

#include <cstdint>
#include <string>

namespace scholing {

std::string Windows1252ToUtf8(const std::string& text);
// Characters that Windows-1252 cannot hold become '?'.
std::string Utf8ToWindows1252(const std::string& text);

// One Windows-1252 character as its Unicode code point, and back (0 when it has none).
char32_t Windows1252ToCodePoint(unsigned char c);
unsigned char CodePointToWindows1252(char32_t codePoint);
// The capital of a lower-case letter, accented ones included; every other character unchanged.
unsigned char Windows1252ToUpper(unsigned char c);

// UTF-8 helpers for text kept inside the library. Malformed input decodes as U+FFFD.
std::string CodePointToUtf8(char32_t codePoint);
std::u32string Utf8ToCodePoints(const std::string& text);
std::size_t Utf8Length(const std::string& text);

}  // namespace scholing
