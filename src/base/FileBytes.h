#pragma once
// Whole files as bytes, through the C library: the scripts, descriptions, pictures and alias
// files the library reads and writes need no streams, whose locales the DLL would carry.

#include <optional>
#include <string>
#include <vector>

namespace scholing {

// Nothing when the file cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& path);
// Replaces the file's contents; false when they could not all be written.
bool WriteFileBytes(const std::string& path, const std::string& bytes);
// The lines of a text, as reading it line by line gives them: split at line feeds, a carriage
// return at a line's end dropped, nothing after a last line feed.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace scholing
