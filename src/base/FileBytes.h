#pragma once
// Whole files as bytes, for every file the library reads or writes whole by a name the user or
// the environment gives: the alias file, the settings file, playback scripts, descriptions and
// pictures. Only regular files (base/RegularFile.h), and none larger than a person's file.

#include <cstddef>
#include <string>
#include <vector>

#include "base/RegularFile.h"

namespace scholing {

// The most a file may hold to be read: no alias file, settings file or script a person writes
// comes near it.
inline constexpr std::size_t MaxFileBytes = 16 * 1024 * 1024;

// A whole file's bytes, or why there are none.
struct FileContent {
    FileProblem problem = FileProblem::None;
    std::string bytes;  // all of them when problem is None

    explicit operator bool() const { return problem == FileProblem::None; }
};

FileContent ReadFileBytes(const std::string& path);
// Why the file at path was not read, in Dutch, naming the file.
std::string FileProblemText(const std::string& path, FileProblem problem);
// Replaces the contents of a regular file, creating it when missing; false when it is no
// regular file or its contents could not all be written.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

// The lines of a text, as reading it line by line gives them: split at line feeds, a carriage
// return at a line's end dropped, nothing after a last line feed.
std::vector<std::string> SplitLines(const std::string& text);
// The text without the UTF-8 byte-order mark Notepad puts at the start of a file it saves.
std::string WithoutByteOrderMark(const std::string& text);

}  // namespace scholing
