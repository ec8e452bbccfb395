/*
 * Tests and upper-cases text byte by byte, each as unsigned char because the C character functions
 * take no negative characters.
 */
#include "tablestore/SqlWords.h"

#include <algorithm>
#include <cctype>

namespace scholing {

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace scholing
