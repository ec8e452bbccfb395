#pragma once
// The text rules the library's INI-style files share (the alias file, the settings file on
// systems without a registry, playback scripts): blanks around names and values do not count,
// and names compare without regard to case.

#include <string>

namespace scholing {

// Without leading and trailing blanks, tabs, carriage returns and line feeds.
std::string Trim(const std::string& text);
// Equal but for the case of ASCII letters.
bool SameName(const std::string& a, const std::string& b);
// Whether the line is a section header "[NAME]"; name: the trimmed NAME when it is.
bool SectionName(const std::string& line, std::string& name);

}  // namespace scholing
