// The record set's rows as a grid sees them: their count, the current one, a move to one, and
// a view of any of them.

#include "tablestore/TableInternals.h"

#include "base/Errors.h"
#include "tablestore/RowCursor.h"

namespace scholing {

int Table::InsertOrdinal() const
{
    return appending_ ? cursor_->Count() : std::max(0, cursor_->Ordinal());
}

int Table::RowCount() const
{
    CheckActive();
    return cursor_->Count() + (state_ == DataSetState::Insert ? 1 : 0);
}

int Table::CurrentRow() const
{
    CheckActive();
    if (state_ == DataSetState::Insert) return InsertOrdinal();
    return cursor_->Ordinal();
}

void Table::MoveToRow(int row)
{
    const StateChange change(*this);
    CheckActive();
    int target = row;
    const bool inserting = state_ == DataSetState::Insert;
    if (inserting) {
        const int at = InsertOrdinal();
        if (row == at) return;
        if (row > at) target = row - 1;
    } else if (row == cursor_->Ordinal()) {
        return;
    }
    // A posted new row takes its place in the order, before or after the target.
    if (CheckBrowseMode() && inserting && cursor_->Ordinal() <= target) ++target;
    if (!cursor_->MoveTo(target)) Fail("rij " + std::to_string(row) + " bestaat niet");
    bof_ = eof_ = false;
    LoadCurrent();
    ReportDataSetChanged();
}

Table::RowView::RowView(Table& table, int row) : table_(table), previous_(table.view_)
{
    table_.CheckActive();
    bool current = false;
    int stored = row;
    if (table_.state_ == DataSetState::Insert) {
        const int at = table_.InsertOrdinal();
        current = row == at;
        if (row > at) stored = row - 1;
    } else {
        current = table_.cursor_->OnRow() && row == table_.cursor_->Ordinal();
    }
    if (current) {
        values_ = table_.buffer_;
    } else {
        // A row another program took away since the set counted its rows shows empty until
        // the set reads its rows again.
        auto found = table_.cursor_->Peek(stored);
        values_ = found ? std::move(found->values) : std::vector<FieldValue>(table_.fields_.size());
    }
    table_.view_ = &values_;
}

Table::RowView::~RowView()
{
    table_.view_ = previous_;
}

}  // namespace scholing
