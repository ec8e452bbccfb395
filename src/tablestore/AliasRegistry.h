#pragma once
// Database aliases: names for directories, kept in an INI file with one section per alias and
// its PATH:
//
//   [ZOR08]
//   PATH=/home/user/zor/data
//
// The file is the one named by the environment variable SCHOLING_ALIASES, else the per-user
// default: %APPDATA%\Scholing\aliases.ini on Windows, $XDG_CONFIG_HOME/scholing/aliases.ini
// (or ~/.config/scholing/aliases.ini) elsewhere. Alias names compare without regard to case.
// An alias that is not in the file, or a file that cannot be read, is a failure, not a guess.

#include <optional>
#include <string>

namespace scholing {

struct AliasDescription {
    std::string name;  // as written in the file
    std::string path;  // the directory behind the alias
    std::string type;  // the database type: always "SQLITE"
};

std::string AliasFilePath();

std::optional<AliasDescription> DescribeAlias(const std::string& alias);

// For hosts and tests: adds or replaces the alias in the alias file, creating the file and its
// folder when needed. The library itself never writes the file.
void RegisterAlias(const std::string& alias, const std::string& directory);

}  // namespace scholing
