#pragma once
// The ODBC driver: one connection to a PostgreSQL database through the system's ODBC driver
// manager and the server's ODBC driver ("PostgreSQL Unicode").
//
// Guarantees, beside those of every driver:
// - The host's tables are plain server tables: the table names quoted as in the file
//   ("Pga_Scholings.db"), the column names unquoted as the server folds them, an integer key
//   of its own (serial or integer) or none, integer, double precision or numeric, text or
//   varchar columns. The catalogue is read once per table and kept with the connection.
// - The password reaches the driver only in the string the connection is opened with; no
//   message shows the connection string with it, and the string the driver gives back (which
//   holds it) is never asked for. The driver writes no log of its own.
// - A statement that fails inside a transaction spoils it, as the server has it: the
//   transaction can then only roll back (a savepoint to its start), and a commit is refused.
//   Savepoints stand for the transactions begun inside another.
// - A transaction takes the server's lock of the household it writes on (an advisory lock per
//   taxpayer's ID, or one for the transactions without one) before it reads or writes: two
//   transactions on one household follow each other, and so do the close of one adviser and
//   the answers another stores. A lock another session holds past the busy timeout (the
//   server's lock_timeout) fails with the message SQLite's lock gives.
// - Other writers are noticed by the server's snapshot: a transaction id another session
//   took, or one that ended, since the last look. The connection's own writes are counted out;
//   a write it cannot count, or another household's, is noticed too (a change too many, never
//   one too few). One short query.
// - Inside a transaction the lock, the savepoints and what is run later are held back and sent
//   with the next statement that needs an answer (OdbcBatch): BEGIN, the lock and the reads
//   of a close go in one round trip, and so do a savepoint and the statements in it.
// - A connection that broke (the server stopped, the network gone) says so in the message of
//   the statement that met it, and is made anew at the next statement outside a transaction;
//   until the server answers again, every statement says it cannot be reached. What the sets
//   keep then counts as changed.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "tablestore/Database.h"
#include "tablestore/OdbcApi.h"
#include "tablestore/OdbcBatch.h"

namespace scholing {

class OdbcStatement;

class OdbcDatabase : public Database {
public:
    // connection: the alias's connection string, without a password; password: added to it
    // for the driver only (empty: the data source's settings hold it).
    OdbcDatabase(const std::string& connection, const std::string& password, std::string networkControlDirectory,
                 int busyTimeoutMilliseconds);
    ~OdbcDatabase() override;

    const std::string& Connection() const { return connection_; }
    // The link to the server broke and is not made anew yet.
    bool Broken() const { return broken_; }
    // Statements sent to the server and waited for (executions, commits and rollbacks), since
    // the connection was made: a measure of round trips.
    std::int64_t RoundTrips() const { return roundTrips_; }

    bool HasFeature(Feature feature) const override;
    Statement Prepare(const std::string& sql, const std::string& what) override;
    void Execute(const std::string& sql, const std::string& what) override;
    std::optional<StoredTableInfo> DescribeTable(const std::string& name) override;
    std::optional<StoredIndexInfo> DescribeIndex(const std::string& table, const std::string& name) override;
    std::int64_t LastInsertRowid() const override { return 0; }
    int Changes() const override { return changes_; }

    // The DatabaseError for a failed call on a handle (a statement's, or the connection's).
    [[noreturn]] void Fail(const std::string& what, odbc::SmallInt type, odbc::Handle handle);

private:
    friend class OdbcStatement;

    bool OtherWritersSinceLastTime() override;
    void Begin(std::optional<std::int64_t> scope) override;
    void Commit() override;
    void Rollback() noexcept override;
    void BeginPart(std::optional<std::int64_t> scope) override;
    void ReleasePart() override;
    void RollbackPart() noexcept override;

    // A statement of this connection ran: a round trip; a write of rows to table, by a
    // statement of that depth of the transaction (default: the current one).
    void NoteExecution()
    {
        ++roundTrips_;
        if (inTransaction_) sent_ = true;
    }
    void NoteWrite(const std::string& table, std::int64_t rows, std::optional<int> depth = {});
    // What the transaction holds back: a statement held, whether there is any, and all of it
    // sent with the answering statement (none: alone). Returns the handle positioned at the
    // answer, which the caller frees; null without one.
    void Hold(HeldStatement statement);
    bool Holding() const { return !held_.empty(); }
    odbc::Handle SendHeld(std::optional<HeldStatement> answering);
    // Forgets what is held for parts from depth on; true when the savepoint of that depth was
    // among it, so that the server never saw the part.
    bool ForgetHeldFrom(int depth);
    // A statement failed inside the transaction: it is spoilt up to the part it ran in.
    void NoteFailureInTransaction();
    // The spelling of the table or column a double-quoted word names.
    std::optional<std::string> ResolveName(const std::string& word);
    void TakeLock(std::optional<std::int64_t> scope);
    void ExecuteOrThrow(const std::string& sql, const std::string& what);
    // The server's snapshot: its first transaction not yet completed, and those running.
    struct Snapshot {
        std::uint64_t xmax = 0;
        std::set<std::uint64_t> running;
    };
    Snapshot ReadSnapshot();
    void SetAutocommit(bool on);
    void Connect();
    void Disconnect() noexcept;
    void ReconnectWhenBroken();

    const odbc::Api& api_;
    std::string connection_;    // without the password
    std::string driverString_;  // with it, for the driver only; wiped when the connection goes
    int busyTimeout_;
    odbc::Handle env_ = nullptr;
    odbc::Handle dbc_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<OdbcStatement>> statements_;  // by SQL text
    std::map<std::string, std::string> names_;  // every table and column by its lower-case spelling
    bool namesRead_ = false;
    std::map<std::string, StoredTableInfo> tables_;  // the catalogue read, by lower-case name
    std::map<std::string, std::optional<StoredIndexInfo>> indexes_;  // by "<table>\n<lower-case name>"
    int changes_ = 0;
    bool broken_ = false;
    bool reconnected_ = false;  // since the last look for other writers
    std::int64_t roundTrips_ = 0;

    // Bookkeeping of the transaction that holds the connection.
    int depth_ = 0;                     // savepoints open inside it
    std::optional<int> spoiltFrom_;     // the depth whose part a failure spoilt
    std::vector<bool> assigned_;        // per depth: the server gave it a transaction id
    std::set<std::int64_t> lockedScopes_;
    std::vector<HeldStatement> held_;   // in the order run
    bool sent_ = false;                 // the server has seen the transaction begin

    // What the server's snapshot showed at the last look, and the transaction ids this
    // connection took since.
    Snapshot seen_;
    std::uint64_t ownIds_ = 0;
};

}  // namespace scholing
