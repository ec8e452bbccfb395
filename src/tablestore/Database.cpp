/*
 * Keeps the change counters from which cached rows are judged stale. Writes, rollbacks and other
 * connections' writes each have their own counter, and ChangeCount combines them into one stamp to
 * compare.
 */
#include "tablestore/Database.h"

namespace scholing {

Database::Database(std::string name, std::string networkControlDirectory)
    : name_(std::move(name)), networkControlDirectory_(std::move(networkControlDirectory))
{
}

Database::~Database() = default;

void Database::NoteRowsChanged(const std::string& table, std::int64_t rows)
{
    changesByTable_[table] += rows;
}

Database::ChangeStamp Database::ChangeCount(const std::string& table) const
{
    const auto found = changesByTable_.find(table);
    // A table without noted rows counts as 0, while a default stamp holds -1, so the two differ.
    return {found == changesByTable_.end() ? 0 : found->second, UnplacedChanges(), rollbacks_, otherWrites_};
}

bool Database::NoteOtherWriters()
{
    bool changed = false;
    try {
        changed = OtherWritersSinceLastTime();
    } catch (...) {
        // Not knowing counts as a change.
        ++otherWrites_;
        throw;
    }
    if (changed) ++otherWrites_;
    return changed;
}

}  // namespace scholing
