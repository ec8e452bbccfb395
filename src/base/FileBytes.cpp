/*
 * Reads and writes whole files through RegularFile, reporting a failed read as a FileProblem and a
 * failed write as false. The text helpers work on bytes already in memory.
 */
#include "base/FileBytes.h"

#include <string_view>

namespace scholing {

FileContent ReadFileBytes(const std::string& path)
{
    FileContent content;
    const auto file = RegularFile::Open(path, RegularFile::Mode::Read, content.problem);
    if (!file) return content;
    // Refusing by size first avoids reserving memory for an oversized file; a file of exactly
    // MaxFileBytes is still accepted.
    if (file->Size() > MaxFileBytes) {
        content.problem = FileProblem::TooLarge;
        return content;
    }
    content.bytes.reserve(static_cast<std::size_t>(file->Size()));
    char buffer[16384];
    // The content test comes before each read, so a problem set in the body ends the loop without
    // another read; zero bytes means the end of the file.
    for (std::ptrdiff_t got; content && (got = file->Read(buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            content.problem = FileProblem::Unreadable;
        } else {
            content.bytes.append(buffer, static_cast<std::size_t>(got));
            // A file that grows while it is read is refused at the limit all the same.
            if (content.bytes.size() > MaxFileBytes) content.problem = FileProblem::TooLarge;
        }
    }
    // Drops what was read before a failure, so a partial file never reaches the caller as content.
    if (!content) content.bytes.clear();
    return content;
}

std::string FileProblemText(const std::string& path, FileProblem problem)
{
    const std::string file = "Het bestand '" + path + "'";
    switch (problem) {
    case FileProblem::None: break;
    case FileProblem::Missing: return file + " bestaat niet";
    case FileProblem::Unreadable: return file + " kan niet worden gelezen";
    case FileProblem::NotRegular: return file + " is geen gewoon bestand";
    case FileProblem::TooLarge: return file + " is groter dan " + std::to_string(MaxFileBytes / (1024 * 1024)) + " MB";
    }
    return {};
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    FileProblem problem = FileProblem::None;
    const auto file = RegularFile::Open(path, RegularFile::Mode::Replace, problem);
    // A file that did not open gives false without a write being tried.
    return file && file->Write(bytes);
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    // "a\r\n\nb" gives "a", "" and "b"; "a\n" gives just "a", since the start then equals the
    // size; empty text gives no lines.
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        // Removes one carriage return at most, and leaves those inside a line alone.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        from = end + 1;
    }
    return lines;
}

std::string WithoutByteOrderMark(const std::string& text)
{
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    // Only a mark at the very start is removed, and only once.
    return text.starts_with(mark) ? text.substr(mark.size()) : text;
}

}  // namespace scholing
