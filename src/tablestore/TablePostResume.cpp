// The record set's post inside a transaction: kept so that a rollback takes it up again, and
// the check against other writers before it.

#include "tablestore/TableInternals.h"

#include "base/Errors.h"
#include "tablestore/RowCursor.h"
#include "tablestore/Transaction.h"

namespace scholing {

void Table::ResumePostOf(const Transaction& rolledBack)
{
    const StateChange change(*this);
    if (!lastPost_ || lastPost_->in != &rolledBack) return;
    PostInTransaction post = std::move(*lastPost_);
    lastPost_.reset();
    if (state_ != DataSetState::Browse || !cursor_->OnRow() || cursor_->Current().rowid != post.written) return;
    // A commit that failed at the sync of its commit point has stored the row all the same.
    if (post.state == DataSetState::Insert && stored_->Holds(post.written, post.buffer, post.assigned)) return;
    if (post.at) {
        cursor_->Place(std::move(*post.at));
    } else {
        cursor_->Reset();
    }
    buffer_ = std::move(post.buffer);
    assigned_ = std::move(post.assigned);
    appending_ = post.appending;
    bof_ = post.bof;
    eof_ = post.eof;
    modified_ = true;
    state_ = post.state;
    ReportState(DataSetState::Browse);
    ReportDataSetChanged();
}

void Table::CheckAgainstOtherWriters()
{
    std::optional<StoredRow> stored;
    if (state_ == DataSetState::Edit) {
        stored = stored_->Find(cursor_->Current().rowid);
        if (stored && stored->values == cursor_->Current().values) return;
    }
    if (!stored) {
        // The row the master's value has by now.
        auto rows = stored_->First(1, 0);
        if (rows.empty() && state_ == DataSetState::Insert) return;
        if (!rows.empty()) stored = std::move(rows.front());
    }
    const DataSetState before = state_;
    std::optional<std::vector<FieldValue>> storedValues;
    if (stored) {
        storedValues = stored->values;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (!assigned_[i]) buffer_[i] = stored->values[i];
        }
        cursor_->Place(std::move(*stored));
        state_ = DataSetState::Edit;
        appending_ = false;
        bof_ = eof_ = false;
    } else {
        // The row went and none took its place: what was typed becomes a new row.
        cursor_->Reset();
        state_ = DataSetState::Insert;
        appending_ = true;
        bof_ = eof_ = true;
        if (restrictionField_) {
            buffer_[*restrictionField_] = restrictionValue_;
            assigned_[*restrictionField_] = true;
        }
    }
    if (state_ != before) ReportState(before);
    ReportDataSetChanged();
    throw RowChangedMeanwhile(name_ + ": de gegevens zijn intussen door een ander programma gewijzigd",
                              std::move(storedValues));
}

std::optional<std::int64_t> Table::WriteScope() const
{
    // The household of the master's row.
    if (const auto* id = std::get_if<std::int64_t>(&restrictionValue_)) return *id;
    return std::nullopt;
}

void Table::PostMovedTo(Transaction& outer)
{
    if (lastPost_) lastPost_->in = &outer;
}

void Table::PostCommitted()
{
    lastPost_.reset();
}

}  // namespace scholing
