#pragma once
// The SQLite driver: one connection to the database file of an alias directory.
//
// Guarantees, beside those of every driver:
// - A connection is opened only on an existing file that SQLite can read, unless the schema
//   helper asks to create one.
// - Every connection is set up the same way, explicitly: foreign keys enforced, double-quoted
//   strings accepted in data statements (so the category-total statements run as written)
//   and refused in schema statements, query plans that do not depend on bound values (so a
//   kept statement is compiled once), the rollback journal truncated at each commit with
//   synchronous=FULL (so the commit point is synced and a commit that returned survives a
//   power cut; a zero-length journal stays beside the file), and the session's busy timeout.
// - A transaction takes the file's write lock at its start (BEGIN IMMEDIATE): until it ends no
//   other program writes.
// - Other programs' writes are noticed by the file header's change counter, read without a
//   lock; the connection's own commits are counted as they write pages.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "tablestore/Database.h"

struct sqlite3;

namespace scholing {

class SqliteStatement;

class SqliteDatabase : public Database {
public:
    static constexpr const char* FileName = "database.sqlite3";

    // "<directory>/database.sqlite3"; "database.sqlite3" for an empty directory.
    static std::string FileIn(const std::string& directory);

    // file: the database file. create: make it when it does not exist (the schema helper
    // only).
    SqliteDatabase(const std::string& file, bool create, std::string networkControlDirectory, int busyTimeoutMilliseconds);
    ~SqliteDatabase() override;

    // The file's full name, as SQLite made it when it opened the file: two spellings of one
    // folder give the same.
    std::string FullName() const;

    bool HasFeature(Feature feature) const override;
    Statement Prepare(const std::string& sql, const std::string& what) override;
    void Execute(const std::string& sql, const std::string& what) override;
    std::optional<StoredTableInfo> DescribeTable(const std::string& name) override;
    std::optional<StoredIndexInfo> DescribeIndex(const std::string& table, const std::string& name) override;
    std::int64_t LastInsertRowid() const override;
    int Changes() const override;

    // Raises the DatabaseError for the connection's last failure.
    [[noreturn]] void Fail(const std::string& what, int code) const;

private:
    friend class SqliteStatement;

    std::int64_t UnplacedChanges() const override;
    bool OtherWritersSinceLastTime() override;
    void Begin(std::optional<std::int64_t> scope) override;
    void Commit() override;
    void Rollback() noexcept override;
    void BeginPart(std::optional<std::int64_t> scope) override;
    void ReleasePart() override;
    void RollbackPart() noexcept override;

    // SQLite's update hook: one row of a table changed through this connection.
    static void RowChanged(void* database, int operation, const char* schema, const char* table, long long rowid);
    // A write of this connection was committed: the file's change counter went up by one.
    void CountOwnCommit() { ++expectedChangeCounter_; }
    // Pages this connection has written to the file: a commit that wrote none (a write that
    // changed nothing) left the file, and its change counter, as they were.
    std::int64_t PagesWritten() const;
    std::uint32_t ChangeCounter() const;

    sqlite3* handle_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> statements_;  // by SQL text
    std::int64_t placedChanges_ = 0;           // rows the update hook told of
    std::uint32_t expectedChangeCounter_ = 0;  // the file's, after the writes known of
    std::int64_t pagesWrittenAtBegin_ = 0;     // of the transaction that holds the connection
};

}  // namespace scholing
