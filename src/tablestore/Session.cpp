#include "tablestore/Session.h"

#include <cctype>
#include <map>

#include "base/Errors.h"
#include "tablestore/OdbcDatabase.h"
#include "tablestore/SqliteDatabase.h"

namespace scholing {

// The connections held, by the directory as spelled and by the file's full name, which SQLite
// makes when it opens the file: two spellings of one directory share one connection. By alias
// too, so that a statement on a held connection does not read the alias file again.
struct Session::Connections {
    std::map<std::string, std::weak_ptr<Database>> bySpelling;
    std::map<std::string, std::weak_ptr<Database>> byFullName;
    std::map<std::string, std::weak_ptr<Database>> byAlias;  // "<alias file>\n<ALIAS>"
    // The connection to each server, kept between calls, and the alias it was opened by.
    struct Server {
        std::shared_ptr<OdbcDatabase> connection;
        AliasDescription alias;
    };
    std::map<std::string, Server> servers;  // by the same key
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
    // A server's connection the session keeps is held while anything else holds it too.
    auto& server = connections_->servers[key];
    if (server.connection && server.connection.use_count() > 1) return server.connection;
    const auto description = DescribeAlias(alias);
    if (!description) {
        throw DatabaseError("Database-alias '" + alias + "' is onbekend of het aliasbestand '" + aliasFile_ +
                            "' kan niet worden gelezen");
    }
    if (description->type != "ODBC") {
        auto opened = ForDirectory(description->path);
        held = opened;
        return opened;
    }
    const bool same = server.connection && !server.connection->Broken() &&
                      server.alias.connection == description->connection && server.alias.passwordFile == description->passwordFile;
    if (!same) {
        server.connection.reset();
        server.connection = std::make_shared<OdbcDatabase>(description->connection, AliasPassword(*description),
                                                           networkControlDirectory_, busyTimeout_);
        server.alias = *description;
    }
    return server.connection;
}

}  // namespace scholing
