#include "tablestore/Transaction.h"

#include "tablestore/Database.h"

namespace scholing {

Transaction::Transaction(std::shared_ptr<Database> database) : database_(std::move(database))
{
    database_->Begin();
}

Transaction::~Transaction()
{
    Rollback();
}

void Transaction::Commit()
{
    database_->Commit();
    open_ = false;
}

void Transaction::Rollback() noexcept
{
    if (!open_) return;
    open_ = false;
    database_->Rollback();
}

}  // namespace scholing
