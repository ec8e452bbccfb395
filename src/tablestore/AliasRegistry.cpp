/*
 * Resolves an alias name to a database description and, for a server, its password, reading the
 * files anew on each call and keeping nothing in between. The path from AliasFilePath feeds
 * DescribeAlias, and the description that returns feeds AliasPassword, so a password file is not
 * opened until its password is asked for. DescribeAlias settles the type last, once the whole file
 * has been read.
 */
#include "tablestore/AliasRegistry.h"

#include <vector>

#include "base/Errors.h"
#include "base/FileBytes.h"
#include "base/IniText.h"
#include "tablestore/ConnectionString.h"

namespace scholing {

std::string AliasFilePath(const AliasFileLocation& location)
{
    if (!location.named.empty()) return location.named;
#ifdef _WIN32
    return (location.appData.empty() ? std::string(".") : location.appData) + "\\Scholing\\aliases.ini";
#else
    if (!location.configHome.empty()) return location.configHome + "/scholing/aliases.ini";
    // With both configHome and home empty the path is relative to the working directory:
    // ./.config/scholing/aliases.ini.
    return (location.home.empty() ? std::string(".") : location.home) + "/.config/scholing/aliases.ini";
#endif
}

std::optional<AliasDescription> DescribeAlias(const std::string& aliasFile, const std::string& alias)
{
    const FileContent content = ReadFileBytes(aliasFile);
    if (content.problem == FileProblem::NotRegular || content.problem == FileProblem::TooLarge)
        throw DatabaseError(FileProblemText(aliasFile, content.problem));
    if (!content) return std::nullopt;

    std::optional<AliasDescription> found;
    std::string section;
    bool inAlias = false;
    for (const std::string& line : SplitLines(WithoutByteOrderMark(content.bytes))) {
        if (SectionName(line, section)) {
            inAlias = SameName(section, alias);
            // A repeated section keeps the first one's name and fills only fields still empty.
            // Since inAlias is true only after this line, found holds a value wherever a field is
            // taken below.
            if (inAlias && !found) found = AliasDescription{section, {}, {}, {}, {}};
            continue;
        }
        // Only the first equals sign splits, so ODBC=Driver=X;Uid=a gives the key ODBC and the
        // value Driver=X;Uid=a.
        const auto equals = line.find('=');
        if (!inAlias || equals == std::string::npos) continue;
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        // The first of each key counts.
        std::string* field = SameName(key, "PATH")           ? &found->path
                             : SameName(key, "ODBC")         ? &found->connection
                             : SameName(key, "PASSWORDFILE") ? &found->passwordFile
                                                             : nullptr;
        // An empty value does not count as the first: after PATH= a later PATH=/data is still
        // taken.
        if (field && field->empty()) *field = value;
    }
    if (!found) return std::nullopt;
    // A connection string wins over a PATH in the same alias, wherever either stands.
    if (!found->connection.empty()) {
        if (HoldsPassword(found->connection)) {
            throw DatabaseError("Het aliasbestand '" + aliasFile + "' bevat het wachtwoord van database-alias '" + alias +
                                "': het hoort in een wachtwoordbestand (PASSWORDFILE) of bij de ODBC-gegevensbron");
        }
        found->path.clear();
        found->type = "ODBC";
        return found;
    }
    if (found->path.empty()) return std::nullopt;
    found->type = "SQLITE";
    return found;
}

std::string AliasPassword(const AliasDescription& alias)
{
    if (alias.passwordFile.empty()) return {};
    const FileContent content = ReadFileBytes(alias.passwordFile);
    if (!content) {
        throw DatabaseError("Het wachtwoordbestand van database-alias '" + alias.name + "' kan niet worden gelezen: " +
                            FileProblemText(alias.passwordFile, content.problem));
    }
    const std::vector<std::string> lines = SplitLines(WithoutByteOrderMark(content.bytes));
    // The line is not trimmed here, as spaces may belong to the password; an empty file gives an
    // empty password.
    return lines.empty() ? std::string() : lines.front();
}

}  // namespace scholing
