#include "tablestore/AliasRegistry.h"

#include <cstdlib>
#include <vector>

#include "base/Errors.h"
#include "base/FileBytes.h"
#include "base/IniText.h"

namespace scholing {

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
    const std::string file = AliasFilePath();
    const FileContent content = ReadFileBytes(file);
    if (content.problem == FileProblem::NotRegular || content.problem == FileProblem::TooLarge)
        throw DatabaseError(FileProblemText(file, content.problem));
    if (!content) return std::nullopt;

    std::string section;
    bool inAlias = false;
    for (const std::string& line : SplitLines(WithoutByteOrderMark(content.bytes))) {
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

}  // namespace scholing
