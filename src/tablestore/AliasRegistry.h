#pragma once
// Database aliases: names for the database of a household, kept in an INI file with one
// section per alias. A folder holding a SQLite file:
//
//   [ZOR08]
//   PATH=/home/user/zor/data
//
// or a database server, by an ODBC connection string without its password, and where the
// password is kept when the data source's own settings do not hold it:
//
//   [ZOR08]
//   ODBC=Driver={PostgreSQL Unicode};Server=db.kantoor;Port=5432;Database=zor;Uid=adviseur
//   PASSWORDFILE=/home/user/.config/scholing/zor08.wachtwoord
//
// The password file holds the password on its first line. An ODBC string that holds a
// password (PWD, PASSWORD) is refused: the alias file is shared, the password is a person's.
// Alias names compare without regard to case. An alias that is not in the file, or a file that
// cannot be read, is a failure, not a guess. A byte-order mark at the start of the file is no
// part of its first line.

#include <optional>
#include <string>

namespace scholing {

struct AliasDescription {
    std::string name;          // as written in the file
    std::string path;          // PATH: the directory behind the alias; empty for a server
    std::string connection;    // ODBC: the connection string, without a password
    std::string passwordFile;  // PASSWORDFILE; empty: the data source's settings hold it
    std::string type;          // the database type: "SQLITE" or "ODBC"
};

// Where the alias file is, from what the entry point read of the environment: named (the
// variable SCHOLING_ALIASES) when set, else the per-user default: <appData>\Scholing\aliases.ini
// on Windows, <configHome>/scholing/aliases.ini, else <home>/.config/scholing/aliases.ini,
// elsewhere.
struct AliasFileLocation {
    std::string named;
    std::string appData;
    std::string configHome;
    std::string home;
};
std::string AliasFilePath(const AliasFileLocation& location);

// Nothing when the alias is not in the file (or names neither a folder nor a server) or the
// file is missing or unreadable; raises DatabaseError naming the file when it is no regular
// file or too large to be one, or when the alias's connection string holds a password.
std::optional<AliasDescription> DescribeAlias(const std::string& aliasFile, const std::string& alias);

// The password a server alias names: the first line of its password file. DatabaseError,
// naming the file and never its contents, when it cannot be read.
std::string AliasPassword(const AliasDescription& alias);

// For hosts and tests: adds or replaces the alias in the alias file, creating the file and its
// folder when needed; raises Error when the file is there but cannot be read or written. The
// library itself never writes the file.
void RegisterAlias(const std::string& aliasFile, const std::string& alias, const std::string& directory);
void RegisterServerAlias(const std::string& aliasFile, const std::string& alias, const std::string& connection,
                         const std::string& passwordFile);

}  // namespace scholing
