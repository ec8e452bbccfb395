/*
 * Opening a Transaction makes it the database's innermost_ one, and the previous one is kept in
 * outer_, so nested transactions form a stack. Tables that post are gathered in posted_; Commit
 * settles them or hands them to outer_, and Rollback has them resume their posts. Both finish in
 * End, which pops the stack.
 */
#include "tablestore/Transaction.h"

#include <algorithm>

#include "tablestore/Database.h"
#include "tablestore/Table.h"

namespace scholing {

Transaction::Transaction(std::shared_ptr<Database> database, std::optional<std::int64_t> scope)
    : database_(std::move(database)), outer_(database_->innermost_)
{
    if (outer_) {
        database_->BeginPart(scope);
    } else {
        database_->Begin(scope);
    }
    // Set last: if beginning throws, no destructor runs and innermost_ must still name the outer
    // transaction.
    database_->innermost_ = this;
}

Transaction::~Transaction()
{
    Rollback();
}

void Transaction::Commit()
{
    if (outer_) {
        database_->ReleasePart();
        for (Table* table : posted_) {
            table->PostMovedTo(*outer_);
            outer_->NotePost(*table);
        }
    } else {
        // If this throws, open_ and posted_ are untouched, so the destructor still rolls back.
        database_->Commit();
        for (Table* table : posted_) table->PostCommitted();
    }
    posted_.clear();
    End();
}

void Transaction::Rollback() noexcept
{
    if (!open_) return;
    if (outer_) {
        database_->RollbackPart();
    } else {
        database_->Rollback();
    }
    ++database_->rollbacks_;
    for (Table* table : posted_) table->ResumePostOf(*this);
    posted_.clear();
    End();
}

void Transaction::End() noexcept
{
    open_ = false;
    database_->innermost_ = outer_;
}

void Transaction::NotePost(Table& table)
{
    if (std::find(posted_.begin(), posted_.end(), &table) == posted_.end()) posted_.push_back(&table);
}

void Transaction::Forget(Table& table)
{
    posted_.erase(std::remove(posted_.begin(), posted_.end(), &table), posted_.end());
}

}  // namespace scholing
