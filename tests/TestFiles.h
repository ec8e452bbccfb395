#pragma once
// Files and folders of the tests' own: a fresh folder under the temporary directory, and a
// file read whole or line by line.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace scholing {

// A new folder "<prefix>-<run>-<n>" under parent (the temporary directory unless given),
// unique across test programs running side by side.
inline std::string UniqueDirectory(const std::string& prefix,
                                   const std::filesystem::path& parent = std::filesystem::temp_directory_path())
{
    static std::atomic<int> counter{0};
    static const auto seed = std::random_device{}() ^
                             static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::filesystem::path dir = parent / (prefix + "-" + std::to_string(seed) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A memory file system where the machine has one, else the temporary directory: for files
// whose way to the disk is not what a test asks about.
inline std::filesystem::path MemoryDirectory()
{
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// Whether a journal beside the database file holds anything: the store's connections leave it
// there, empty, after every commit; one that is not empty is hot.
inline bool HotJournalBeside(const std::filesystem::path& databaseFile)
{
    const std::filesystem::path journal = databaseFile.string() + "-journal";
    std::error_code error;
    return std::filesystem::exists(journal, error) && std::filesystem::file_size(journal, error) != 0;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Without their line ends, "\r\n" (as Wine writes them) or "\n".
inline std::vector<std::string> ReadLines(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace scholing
