#include "tablestore/AliasRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/Errors.h"
#include "base/IniText.h"

namespace scholing {

namespace {

// The section name of a line "[NAME]", or nothing.
bool SectionName(const std::string& line, std::string& name)
{
    const std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return false;
    name = Trim(trimmed.substr(1, trimmed.size() - 2));
    return true;
}

std::vector<std::string> ReadLines(const std::string& path, bool& readable)
{
    std::ifstream file(path, std::ios::binary);
    readable = static_cast<bool>(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::string AliasFilePath()
{
    if (const char* named = std::getenv("SCHOLING_ALIASES"); named && *named) return named;
#ifdef _WIN32
    const char* appData = std::getenv("APPDATA");
    return std::string(appData ? appData : ".") + "\\Scholing\\aliases.ini";
#else
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        return std::string(config) + "/scholing/aliases.ini";
    }
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.config/scholing/aliases.ini";
#endif
}

std::optional<AliasDescription> DescribeAlias(const std::string& alias)
{
    bool readable = false;
    const std::vector<std::string> lines = ReadLines(AliasFilePath(), readable);
    if (!readable) return std::nullopt;

    std::string section;
    bool inAlias = false;
    for (const std::string& line : lines) {
        if (SectionName(line, section)) {
            inAlias = SameName(section, alias);
            continue;
        }
        const auto equals = line.find('=');
        if (!inAlias || equals == std::string::npos) continue;
        if (SameName(Trim(line.substr(0, equals)), "PATH")) {
            const std::string path = Trim(line.substr(equals + 1));
            if (path.empty()) return std::nullopt;
            return AliasDescription{section, path, "SQLITE"};
        }
    }
    return std::nullopt;
}

void RegisterAlias(const std::string& alias, const std::string& directory)
{
    const std::string path = AliasFilePath();
    bool readable = false;
    const std::vector<std::string> lines = ReadLines(path, readable);

    // Keep every other section as it is; drop the alias's own section and write it anew.
    std::ostringstream out;
    std::string section;
    bool skipping = false;
    for (const std::string& line : lines) {
        if (SectionName(line, section)) skipping = SameName(section, alias);
        if (!skipping) out << line << '\n';
    }
    out << '[' << alias << "]\nPATH=" << directory << '\n';

    const std::filesystem::path file(path);
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream written(path, std::ios::binary | std::ios::trunc);
    written << out.str();
    if (!written) throw Error("Kan aliasbestand niet schrijven: " + path);
}

}  // namespace scholing
