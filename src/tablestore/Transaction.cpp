#include "tablestore/Transaction.h"

#include "tablestore/Database.h"

namespace scholing {

Transaction::Transaction(std::shared_ptr<Database> database)
    : database_(std::move(database)), part_(database_->InTransaction())
{
    if (part_) {
        database_->BeginPart();
    } else {
        database_->Begin();
    }
    number_ = database_->TransactionNumber();
}

Transaction::~Transaction()
{
    Rollback();
}

void Transaction::Commit()
{
    if (part_) {
        database_->ReleasePart();
    } else {
        database_->Commit();
    }
    open_ = false;
}

void Transaction::Rollback() noexcept
{
    if (!open_) return;
    open_ = false;
    rolledBack_ = true;
    if (part_) {
        database_->RollbackPart();
    } else {
        database_->Rollback();
    }
}

}  // namespace scholing
