// The record set's locate by key.

#include "tablestore/TableInternals.h"

#include "base/Errors.h"
#include "tablestore/RowCursor.h"

namespace scholing {

// SetKey starts a search state in which Store fills the key buffer; GotoKey ends it and moves the
// cursor to that key, reloading the row buffer only when a row is found.
void Table::SetKey()
{
    const StateChange change(*this);
    CheckBrowseMode();
    if (!stored_->KeyField()) Fail("de tabel heeft geen sleutelveld");
    std::fill(keyBuffer_.begin(), keyBuffer_.end(), FieldValue());
    state_ = DataSetState::SetKey;
    ReportState(DataSetState::Browse);
}

bool Table::GotoKey()
{
    const StateChange change(*this);
    CheckActive();
    if (state_ != DataSetState::SetKey) Fail("de tabel zoekt niet op sleutel");
    const FieldValue key = keyBuffer_[*stored_->KeyField()];
    state_ = DataSetState::Browse;
    ReportState(DataSetState::SetKey);
    // On a miss the set is already back in Browse state, with bof_ and eof_ unchanged.
    if (!cursor_->MoveToKey(key)) return false;
    bof_ = eof_ = false;
    LoadCurrent();
    ReportDataSetChanged();
    return true;
}

}  // namespace scholing
