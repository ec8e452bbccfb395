/*
 * Trims, compares and recognises names one string at a time; SectionName trims both the line and
 * the name between the brackets.
 */
#include "base/IniText.h"

#include <algorithm>
#include <cctype>

namespace scholing {

std::string Trim(const std::string& text)
{
    constexpr const char* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Without the cast a negative char would be undefined input to tolower.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool SectionName(const std::string& line, std::string& name)
{
    const std::string trimmed = Trim(line);
    // The length test comes first because front() and back() need a non-empty string; "[]" passes
    // with an empty name.
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return false;
    name = Trim(trimmed.substr(1, trimmed.size() - 2));
    return true;
}

}  // namespace scholing
