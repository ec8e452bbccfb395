#include "tablestore/Session.h"

#include <cctype>
#include <map>

#include "base/Errors.h"
#include "tablestore/SqliteDatabase.h"

namespace scholing {

// The connections held, by the directory as spelled and by the file's full name, which SQLite
// makes when it opens the file: two spellings of one directory share one connection. By alias
// too, so that a statement on a held connection does not read the alias file again.
struct Session::Connections {
    std::map<std::string, std::weak_ptr<Database>> bySpelling;
    std::map<std::string, std::weak_ptr<Database>> byFullName;
    std::map<std::string, std::weak_ptr<Database>> byAlias;  // "<alias file>\n<ALIAS>"
};

Session::Session() : connections_(std::make_unique<Connections>()) {}

Session::~Session() = default;

std::optional<AliasDescription> Session::DescribeAlias(const std::string& alias) const
{
    return scholing::DescribeAlias(aliasFile_, alias);
}

std::shared_ptr<Database> Session::ForDirectory(const std::string& directory, bool create)
{
    auto& spelled = connections_->bySpelling[directory];
    if (auto existing = spelled.lock()) return existing;
    auto opened = std::make_shared<SqliteDatabase>(SqliteDatabase::FileIn(directory), create, networkControlDirectory_,
                                                   busyTimeout_);
    auto& named = connections_->byFullName[opened->FullName()];
    std::shared_ptr<Database> shared = opened;
    if (auto existing = named.lock()) shared = std::move(existing);  // the one just opened closes
    named = shared;
    spelled = shared;
    return shared;
}

std::shared_ptr<Database> Session::ForAlias(const std::string& alias)
{
    std::string key = aliasFile_ + '\n';
    for (const char c : alias) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto& held = connections_->byAlias[key];
    if (auto existing = held.lock()) return existing;
    const auto description = DescribeAlias(alias);
    if (!description) {
        throw DatabaseError("Database-alias '" + alias + "' is onbekend of het aliasbestand '" + aliasFile_ +
                            "' kan niet worden gelezen");
    }
    auto opened = ForDirectory(description->path);
    held = opened;
    return opened;
}

}  // namespace scholing
