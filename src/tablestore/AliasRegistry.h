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
// An alias that is not in the file, or a file that cannot be read, is a failure, not a guess. A
// byte-order mark at the start of the file is no part of its first line.

#include <optional>
#include <string>

namespace scholing {

struct AliasDescription {
    std::string name;  // as written in the file
    std::string path;  // the directory behind the alias
    std::string type;  // the database type: always "SQLITE"
};

std::string AliasFilePath();

// Nothing when the alias is not in the file or the file is missing or unreadable; raises
// DatabaseError naming the file when it is no regular file or too large to be one.
std::optional<AliasDescription> DescribeAlias(const std::string& alias);

// For hosts and tests: adds or replaces the alias in the alias file, creating the file and its
// folder when needed; raises Error when the file is there but cannot be read or written. The
// library itself never writes the file.
void RegisterAlias(const std::string& alias, const std::string& directory);

}  // namespace scholing
