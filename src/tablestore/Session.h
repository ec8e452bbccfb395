#pragma once
// An engine session: the alias file the tables find their databases by, the connections it
// holds to them, how long a write waits for another program's lock, the network control
// directory, and the conventions its fields convert numbers and money to and from text under.
//
// Guarantees:
// - One connection per database while any record set, query or transaction holds it: every
//   set of an alias sees the others' writes at once. Two spellings of one folder share one
//   connection.
// - The alias file is read when no connection opened through the alias is held: while one
//   is, the alias keeps the database it named then. A connection to a server stays open
//   between calls (opening one costs the server's log-in), and is opened anew when the alias
//   names another server or the connection broke.
// - The network control directory and the busy timeout apply to connections opened after
//   they are set: each connection keeps the values it was opened under.

#include <memory>
#include <optional>
#include <string>

#include "base/FormatSettings.h"
#include "tablestore/AliasRegistry.h"

namespace scholing {

class Database;

class Session {
public:
    static constexpr int DefaultBusyTimeout = 5000;

    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void SetNetworkControlDirectory(const std::string& directory) { networkControlDirectory_ = directory; }
    const std::string& NetworkControlDirectory() const { return networkControlDirectory_; }

    // The alias file, as the entry point found it (AliasFilePath).
    void SetAliasFile(std::string path) { aliasFile_ = std::move(path); }
    const std::string& AliasFile() const { return aliasFile_; }
    std::optional<AliasDescription> DescribeAlias(const std::string& alias) const;

    // Milliseconds a statement waits for another connection's lock. Tests shorten it.
    void SetBusyTimeout(int milliseconds) { busyTimeout_ = milliseconds; }
    int BusyTimeout() const { return busyTimeout_; }

    FormatSettings& Formats() { return formats_; }
    const FormatSettings& Formats() const { return formats_; }

    // The connection to the database an alias names; an unknown alias is a DatabaseError.
    std::shared_ptr<Database> ForAlias(const std::string& alias);
    // The connection to "<directory>/database.sqlite3". create: make the file when it does not
    // exist (the schema helper only).
    std::shared_ptr<Database> ForDirectory(const std::string& directory, bool create = false);

private:
    struct Connections;

    std::string networkControlDirectory_;  // empty: the engine's own choice
    std::string aliasFile_;
    int busyTimeout_ = DefaultBusyTimeout;
    FormatSettings formats_;
    std::unique_ptr<Connections> connections_;
};

}  // namespace scholing
