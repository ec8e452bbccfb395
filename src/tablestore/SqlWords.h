#pragma once
// The words of the SQL texts, as the drivers and the queries read them: names and parameters of
// ASCII letters, digits and underscores, compared without regard to case.

#include <string>

namespace scholing {

bool IsNameChar(char c);
std::string Upper(std::string text);

}  // namespace scholing
