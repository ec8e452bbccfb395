/*
 * Builds random texts that repeat for the same seed, and works out independently of the store
 * whether a text reads as an amount and which.
 */
#include "reliability/GeneratedText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <vector>

namespace scholing {

std::string GeneratedText::Next()
{
    static const std::vector<std::string> pieces = {
        "0", "1", "7", "9", "12", "999999999", "1000000000", "922337203685477", ",", ".", "-", "+", "e", "E",
        "E308", "e-400", " ", "NaN", "inf", "0x1A", "\xD9\xA1\xD9\xA2", "\xE2\x82\xAC", "'", "\"", ";", "--",
        "'); DROP TABLE \"Tot_Pga.db\"; --", "%", "_", "\\", "\t", "\r", "\n", "\x01", "\x7F", "\xFF", "\xC3",
        "\xC3\xA9", "\xF0\x9F\x98\x80", "a", "Z", "J", "N", "j", "n",
    };
    // One in six is a run of 70 or 71 equal letters, one in six 0 to 299 times x, and the rest
    // join one to six pieces, as "12", "," and "7" to "12,7".
    switch (Pick(6)) {
    case 0: return std::string(70 + Pick(2), "ax\xC3\xA9"[Pick(2)]);
    case 1: return std::string(Pick(300), 'x');
    default: {
        std::string text;
        for (int n = 1 + Pick(6); n > 0; --n) text += pieces[Pick(static_cast<int>(pieces.size()))];
        return text;
    }
    }
}

bool ReadsAsAmount(const std::string& text, double& value)
{
    static const std::regex shape(R"(^ *[+-]?([0-9]+,?[0-9]*|,[0-9]+)([eE][+-]?[0-9]+)? *$)");
    // The shape is checked first because strtod would also take "inf", "NaN" and "0x1A".
    if (!std::regex_match(text, shape)) return false;
    std::string normal = text;
    for (char& c : normal)
        if (c == ',') c = '.';
    // A number beyond a double either way, as 1e-400, is no amount either.
    errno = 0;
    value = std::strtod(normal.c_str(), nullptr);
    return errno != ERANGE && std::fabs(value) <= 999999999;
}

std::string Hex(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // Unsigned, so that a byte above 7F gives an index from 0 to 15: C3 becomes "C3".
    for (unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

}  // namespace scholing
