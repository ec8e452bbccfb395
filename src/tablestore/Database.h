#pragma once
// One SQLite connection to the database file of an alias directory, shared by every record set
// and query of that directory while any of them holds it.
//
// Guarantees:
// - A connection is opened only on an existing file that SQLite can read; a table or query
//   never creates, repairs or overwrites a file. Only the schema helper may create one.
// - Every connection is set up the same way, explicitly: foreign keys enforced, double-quoted
//   strings accepted in data statements (so the category-total statements run as written)
//   and refused in schema statements, query plans that do not depend on bound values (so a
//   kept statement is compiled once), the rollback journal truncated at each commit with
//   synchronous=FULL (so the commit point is synced and a commit that returned survives a
//   power cut; a zero-length journal stays beside the file), and a busy timeout, so that a
//   write meeting another program's lock waits before it fails.
// - There are no open transactions between calls: every statement runs in autocommit, unless
//   a Transaction holds the connection, and is reset when its use ends, so a write is on disk
//   when it returns (or when its transaction commits) and no lock is held.
// - Every failure raises a DatabaseError with a Dutch message that names the file.

#include <cstdint>
#include <unordered_map>
#include <memory>
#include <string>

#include "tablestore/Statement.h"

struct sqlite3;

namespace scholing {

class Transaction;

class Database {
public:
    static constexpr const char* FileName = "database.sqlite3";

    // The shared connection to "<directory>/database.sqlite3". create: make the file when it
    // does not exist (the schema helper only). A connection opened now records the session's
    // network control directory.
    static std::shared_ptr<Database> ForDirectory(const std::string& directory, bool create = false,
                                                  const std::string& networkControlDirectory = {});
    // The same for the directory an alias names; an unknown alias is a DatabaseError. The alias
    // file is read only when no connection opened through the alias is held: while one is, the
    // alias keeps the directory it named then.
    static std::shared_ptr<Database> ForAlias(const std::string& alias,
                                              const std::string& networkControlDirectory = {});

    // How long a statement waits for another connection's lock; applies to connections opened
    // afterwards. Tests shorten it.
    static void SetBusyTimeout(int milliseconds);
    static int BusyTimeout();

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& Path() const { return path_; }
    // The session's network control directory when this connection was opened. SQLite keeps
    // its locks in the database file itself, so the value is only recorded: a connection keeps
    // the value it was opened under, a later change applies to connections opened afterwards.
    const std::string& NetworkControlDirectory() const { return networkControlDirectory_; }

    // One statement, prepared once per text and kept for the connection's life. A text holding
    // more than one statement is refused. what: the action an error message names
    // ("lezen van tabel 'X'").
    Statement Prepare(const std::string& sql, const std::string& what);
    // A fixed script of statements without parameters.
    void Execute(const std::string& sql, const std::string& what);

    // What has changed in a table: the rows the connection inserted, changed or deleted in
    // it, the changes it cannot place in a table (a table emptied at once), its rollbacks, and
    // the writes of other connections it has noticed. A table's cached rows are valid while
    // its stamp stays the same, whatever other tables get.
    struct ChangeStamp {
        std::int64_t table = -1;
        std::int64_t unplaced = 0;
        std::int64_t rollbacks = 0;
        std::int64_t others = 0;
        bool operator==(const ChangeStamp&) const = default;
    };
    // Asks the file whether another connection (another program) has written since the last
    // time; if so, every cached row, count and ordinal counts as changed. True when it had. A
    // failure to ask counts as a change too, and is raised. It costs one read of the file's
    // header, so that it can be asked before every event.
    bool NoteOtherWriters();
    // A write of this connection was committed (a statement outside a transaction, or a
    // transaction): the file's change counter went up by one for it.
    void CountOwnCommit();
    // Pages this connection has written to the file: a commit that wrote none (a write that
    // changed nothing, or rows written again as they were) left the file, and its change
    // counter, as they were.
    std::int64_t PagesWritten() const;
    ChangeStamp ChangeCount(const std::string& table) const;
    std::int64_t LastInsertRowid() const;
    int Changes() const;

    // Raises the DatabaseError for the connection's last failure.
    [[noreturn]] void Fail(const std::string& what, int code) const;

    // A Transaction holds the connection; the innermost one, a part of the others, or null.
    bool InTransaction() const { return inTransaction_; }
    Transaction* InnermostTransaction() const { return innermost_; }

private:
    friend class Transaction;

    Database(std::string path, bool create, std::string networkControlDirectory);
    void Begin();
    void Commit();
    void Rollback() noexcept;
    // A part of the transaction that holds the connection (a savepoint).
    void BeginPart();
    void ReleasePart();
    void RollbackPart() noexcept;
    // SQLite's update hook: one row of a table changed through this connection.
    static void RowChanged(void* database, int operation, const char* schema, const char* table, long long rowid);

    struct CachedStatement {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };

    std::string path_;  // the database file
    std::string networkControlDirectory_;
    sqlite3* handle_ = nullptr;
    std::unordered_map<std::string, CachedStatement> statements_;  // by SQL text
    std::unordered_map<std::string, std::int64_t> changesByTable_;  // rows the update hook told of
    std::int64_t placedChanges_ = 0;  // their sum
    bool inTransaction_ = false;  // a Transaction holds the connection
    Transaction* innermost_ = nullptr;
    std::int64_t rollbacks_ = 0;  // rows a rollback restored are changes too
    std::uint32_t ChangeCounter() const;
    std::uint32_t expectedChangeCounter_ = 0;  // the file's, after the writes known of
    std::int64_t pagesWrittenAtBegin_ = 0;     // of the transaction that holds the connection
    std::int64_t otherWrites_ = 0;  // times another connection was found to have written
};

}  // namespace scholing
