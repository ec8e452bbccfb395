#pragma once
// ODBC connection strings: KEY=VALUE attributes separated by semicolons; a value in braces may
// hold semicolons and braces (a closing brace doubled). Keys compare without regard to case.

#include <string>
#include <vector>

namespace scholing {

struct ConnectionAttribute {
    std::string key;
    std::string value;  // without its braces
};

std::vector<ConnectionAttribute> ParseConnectionString(const std::string& text);
// Values that need them in braces.
std::string FormatConnectionString(const std::vector<ConnectionAttribute>& attributes);

// PWD or PASSWORD.
bool IsPasswordKey(const std::string& key);
bool HoldsPassword(const std::string& text);
// The string as messages may show it: every password attribute left out.
std::string WithoutPassword(const std::string& text);

}  // namespace scholing
