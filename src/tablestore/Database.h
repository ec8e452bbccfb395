#pragma once
// The connection of an alias as the record sets and queries use it, whichever engine is
// behind it: a SQLite file in the alias's folder (SqliteDatabase) or a database server
// reached through ODBC (OdbcDatabase). A driver says what it can (HasFeature) and describes
// the stored tables; the record sets ask, and never test which engine they have.
//
// Guarantees of every driver:
// - A connection never creates, repairs or changes a table: the host's schema is the host's.
// - There are no open transactions between calls: every statement runs in autocommit, unless
//   a Transaction holds the connection, and is reset when its use ends, so a write is stored
//   when it returns (or when its transaction commits) and no lock is held.
// - A transaction never commits part of what failed in it: a statement that fails inside one
//   either undoes only its own writes (SQLite) or spoils it, so that it can only roll back (a
//   server).
// - A write meeting another program's lock waits the session's busy timeout before it fails.
// - Every failure raises a DatabaseError (a value refused) or a StorageError (everything
//   else: the file, the server, a lock) with a Dutch message that names the file or the
//   server. A password is never part of a message.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tablestore/Statement.h"

namespace scholing {

class Transaction;

// A column as the engine's catalogue describes it.
struct StoredColumn {
    enum class Kind { Integer, Text, Real, Other };
    std::string name;  // as the schema spells it
    Kind kind = Kind::Other;
    bool key = false;        // the table's one-column integer primary key
    bool generated = false;  // a key the engine assigns to a new row (autoincrement, serial)
};

// How the statements of a record set tell a row apart and order rows that share their index
// value ("insertion order").
struct RowIdentity {
    std::string select;  // an expression giving the row's identity as a whole number
    std::string order;   // the expression rows are ordered and compared by
    std::string value;   // what `order` is for the identity bound as :r
    bool stable = true;  // false: an update gives the row another identity
};

struct StoredTableInfo {
    std::string name;  // as the schema spells it
    std::vector<StoredColumn> columns;
    RowIdentity identity;
};

struct StoredIndexInfo {
    std::string name;         // as the schema spells it
    std::string firstColumn;  // empty when its first part is no column
};

class Database {
public:
    // What a driver can do, for the record sets to ask.
    enum class Feature {
        // A write gives back the rows it wrote (RETURNING) in the same round trip; else
        // LastInsertRowid gives a new row's identity, and a set reads a row it wrote anew.
        Returning,
        IndexHints,    // "INDEXED BY" names the index a statement reads through
    };

    // name: what messages name, the file or the server's connection string without its
    // password.
    Database(std::string name, std::string networkControlDirectory);
    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& Path() const { return name_; }
    // The session's network control directory when this connection was opened. Both engines
    // keep their locks themselves, so the value is only recorded: a connection keeps the value
    // it was opened under, a later change applies to connections opened afterwards.
    const std::string& NetworkControlDirectory() const { return networkControlDirectory_; }

    virtual bool HasFeature(Feature feature) const = 0;

    // One statement, prepared once per text and kept for the connection's life. A text holding
    // more than one statement is refused. what: the action an error message names
    // ("lezen van tabel 'X'").
    virtual Statement Prepare(const std::string& sql, const std::string& what) = 0;
    // A fixed statement without parameters (on SQLite, a script of them).
    virtual void Execute(const std::string& sql, const std::string& what) = 0;

    // The stored table of that name, compared without regard to case; nothing when there is
    // none.
    virtual std::optional<StoredTableInfo> DescribeTable(const std::string& name) = 0;
    // The table's index of that name, compared without regard to case.
    virtual std::optional<StoredIndexInfo> DescribeIndex(const std::string& table, const std::string& name) = 0;

    // The identity of the row the last insert stored, without Returning.
    virtual std::int64_t LastInsertRowid() const = 0;
    // Rows the last statement wrote.
    virtual int Changes() const = 0;

    // What has changed in a table: the rows the connection inserted, changed or deleted in
    // it, the changes it cannot place in a table (a table emptied at once, a statement whose
    // table it does not know), its rollbacks, and the writes of other connections it has
    // noticed. A table's cached rows are valid while its stamp stays the same, whatever other
    // tables get.
    struct ChangeStamp {
        std::int64_t table = -1;
        std::int64_t unplaced = 0;
        std::int64_t rollbacks = 0;
        std::int64_t others = 0;
        bool operator==(const ChangeStamp&) const = default;
    };
    ChangeStamp ChangeCount(const std::string& table) const;

    // Asks whether another connection (another program) has written since the last time; if
    // so, every cached row, count and ordinal counts as changed. True when it had; it may say
    // so when it cannot tell. A failure to ask counts as a change too, and is raised. It is
    // cheap (a read of the file's header, one short query to a server), so that it can be
    // asked before every event.
    bool NoteOtherWriters();

    // A Transaction holds the connection; the innermost one, a part of the others, or null.
    bool InTransaction() const { return inTransaction_; }
    Transaction* InnermostTransaction() const { return innermost_; }

protected:
    // Rows of a table this connection wrote; writes it cannot place.
    void NoteRowsChanged(const std::string& table, std::int64_t rows);
    void NoteUnplacedChanges(std::int64_t rows) { unplaced_ += rows; }
    virtual std::int64_t UnplacedChanges() const { return unplaced_; }
    // The driver's own check of NoteOtherWriters.
    virtual bool OtherWritersSinceLastTime() = 0;

    // The transaction that holds the connection, begun, committed or rolled back; scope: the
    // household it writes on, for engines that lock less than the whole database.
    virtual void Begin(std::optional<std::int64_t> scope) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() noexcept = 0;
    // A part of that transaction (a savepoint).
    virtual void BeginPart(std::optional<std::int64_t> scope) = 0;
    virtual void ReleasePart() = 0;
    virtual void RollbackPart() noexcept = 0;

    bool inTransaction_ = false;  // a Transaction holds the connection

private:
    friend class Transaction;

    std::string name_;
    std::string networkControlDirectory_;
    std::unordered_map<std::string, std::int64_t> changesByTable_;  // rows written, by table
    std::int64_t unplaced_ = 0;
    Transaction* innermost_ = nullptr;
    std::int64_t rollbacks_ = 0;    // rows a rollback restored are changes too
    std::int64_t otherWrites_ = 0;  // times another connection was found to have written
};

}  // namespace scholing
