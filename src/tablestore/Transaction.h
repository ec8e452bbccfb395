#pragma once
// One transaction on a connection: the writes made through the connection while it lives are
// applied together by Commit, or not at all.
//
// Guarantees:
// - It takes the write lock of what it writes on before it reads or writes there, waiting the
//   busy timeout for another program's; a lock that stays taken is a DatabaseError before
//   anything is written. Until it ends no other program writes there in a transaction, so
//   what it reads is what it commits on: on a SQLite file the whole file (BEGIN IMMEDIATE, when
//   it begins), on a server the household its scope names (or, without one, every other
//   transaction without one), with its first statement.
// - Commit puts every write on disk at once (the rollback journal, synchronous=FULL, the
//   commit point synced): a failure half-way leaves the file as it was before the
//   transaction. A Commit that fails raises a DatabaseError; the writes are then rolled back
//   when the scope ends.
// - A transaction that ends without Commit, by an error or a return, is rolled back; the end
//   of the scope never raises. After a rollback every record set on the connection reads its
//   rows anew at its next move or refresh; the row a set shows stays as it was read until
//   then, as after another program's write.
// - Every record set whose last post was made inside a transaction that rolls back takes that
//   change up again, as Table::Post documents: nothing typed is lost to a failed commit, and
//   no caller has to know which sets posted.
// - A transaction begun while another holds the connection is a part of that one (a
//   savepoint): its Commit leaves its writes, and the sets that posted in it, to the outer
//   transaction; its rollback undoes only its own writes and takes up only its own posts.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace scholing {

class Database;
class Table;

class Transaction {
public:
    // scope: the household (its taxpayer's ID) the transaction writes on.
    explicit Transaction(std::shared_ptr<Database> database, std::optional<std::int64_t> scope = std::nullopt);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    // Undoes the writes now instead of at the end of the scope; nothing when already ended.
    void Rollback() noexcept;

    bool IsSavepoint() const { return outer_ != nullptr; }

private:
    friend class Table;

    // A set posted while this was the innermost transaction; a set that closes leaves.
    void NotePost(Table& table);
    void Forget(Table& table);
    void End() noexcept;

    std::shared_ptr<Database> database_;  // kept open while the transaction lasts
    Transaction* outer_;                  // the transaction this one is a part of
    std::vector<Table*> posted_;          // in the order they posted
    bool open_ = true;
};

}  // namespace scholing
