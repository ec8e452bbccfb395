#pragma once
// One transaction on a connection: the writes made through the connection while it lives are
// applied together by Commit, or not at all.
//
// Guarantees:
// - It begins by taking the write lock (BEGIN IMMEDIATE), waiting the busy timeout for
//   another program's; a lock that stays taken is a DatabaseError before anything is written.
// - Commit puts every write on disk at once (the rollback journal, synchronous=FULL): a
//   failure half-way leaves the file as it was before the transaction. A Commit that fails
//   raises a DatabaseError; the writes are then rolled back when the scope ends.
// - A transaction that ends without Commit, by an error or a return, is rolled back; the end
//   of the scope never raises. After a rollback every record set on the connection reads its
//   rows anew at its next move or refresh; the row a set shows stays as it was read until
//   then, as after another program's write. A set that posted inside the transaction can
//   take its change up again (Table::ResumePostOf).
// - A transaction begun while another holds the connection is a part of that one (a
//   savepoint): its Commit leaves its writes to the outer transaction's, its rollback undoes
//   its own writes only.

#include <cstdint>
#include <memory>

namespace scholing {

class Database;

class Transaction {
public:
    explicit Transaction(std::shared_ptr<Database> database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    // Undoes the writes now instead of at the end of the scope; nothing when already ended.
    void Rollback() noexcept;

    // The connection's number for the outer transaction this one is or belongs to.
    std::int64_t Number() const { return number_; }
    bool IsPart() const { return part_; }
    bool RolledBack() const { return rolledBack_; }

private:
    std::shared_ptr<Database> database_;  // kept open while the transaction lasts
    bool part_;
    std::int64_t number_ = 0;
    bool open_ = true;
    bool rolledBack_ = false;
};

}  // namespace scholing
