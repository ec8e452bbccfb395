// RegisterAlias apart from the reading of aliases: the library never writes the alias file, so
// the DLL does not carry what creating folders needs (std::filesystem, and its streams and
// locales).

#include <filesystem>
#include <vector>

#include "base/Errors.h"
#include "base/FileBytes.h"
#include "base/IniText.h"
#include "tablestore/AliasRegistry.h"

namespace scholing {

namespace {

// Keeps every other section as it is; drops the alias's own section and writes it anew.
void WriteSection(const std::string& path, const std::string& alias, const std::string& settings)
{
    const FileContent content = ReadFileBytes(path);
    // The aliases of a file that could not be read would be lost when it is written anew.
    if (!content && content.problem != FileProblem::Missing)
        throw Error(FileProblemText(path, content.problem));
    const std::vector<std::string> lines = SplitLines(WithoutByteOrderMark(content.bytes));

    std::string out;
    std::string section;
    bool skipping = false;
    for (const std::string& line : lines) {
        if (SectionName(line, section)) skipping = SameName(section, alias);
        if (!skipping) out += line + '\n';
    }
    out += '[' + alias + "]\n" + settings;

    const std::filesystem::path file(path);
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    if (!WriteFileBytes(path, out)) throw Error("Kan aliasbestand niet schrijven: " + path);
}

}  // namespace

void RegisterAlias(const std::string& aliasFile, const std::string& alias, const std::string& directory)
{
    WriteSection(aliasFile, alias, "PATH=" + directory + '\n');
}

void RegisterServerAlias(const std::string& aliasFile, const std::string& alias, const std::string& connection,
                         const std::string& passwordFile)
{
    WriteSection(aliasFile, alias,
                 "ODBC=" + connection + '\n' + (passwordFile.empty() ? std::string() : "PASSWORDFILE=" + passwordFile + '\n'));
}

}  // namespace scholing
