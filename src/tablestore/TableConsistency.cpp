// The record set's consistency: its own, at the end of each change of state in a Debug build,
// and against what is stored, for tests.

#include "tablestore/TableInternals.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "tablestore/Database.h"
#include "tablestore/RowCursor.h"

namespace scholing {

StateChange::StateChange(Table& table) : table_(table), exceptions_(std::uncaught_exceptions())
{
    ++table_.changing_;
}

StateChange::~StateChange()
{
    if (--table_.changing_ > 0) return;
    // A move that failed half-way, or rows another program took away, may have left the set
    // on no row: it is then at both ends, whatever the move meant to make of them.
    if (table_.cursor_ && !table_.cursor_->OnRow()) table_.bof_ = table_.eof_ = true;
#ifndef NDEBUG
    // Checked when the change is complete; one a failure broke off may leave the buffer as it
    // was before it.
    if (std::uncaught_exceptions() > exceptions_) return;
    try {
        table_.CheckInvariants();
    } catch (const std::logic_error& error) {
        std::fprintf(stderr, "record set inconsistent: %s\n", error.what());
        std::abort();
    }
#endif
}

void Table::CheckInvariants() const
{
    const auto fail = [&](const std::string& what) { throw std::logic_error(name_ + ": " + what); };
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i]->index_ != i || &fields_[i]->table_ != this) fail("a field's slot does not match its place");
    }
    if (view_) fail("a row view is still alive");
    if (state_ == DataSetState::Inactive) {
        if (database_ || stored_ || cursor_ || !buffer_.empty()) fail("a closed set holds a connection or a buffer");
        return;
    }
    if (!database_ || !stored_ || !cursor_) fail("an open set without its connection");
    const std::size_t n = fields_.size();
    if (buffer_.size() != n || keyBuffer_.size() != n || assigned_.size() != n) fail("buffer sizes differ from the fields");
    if (state_ == DataSetState::Browse && modified_) fail("modified in browse state");
    if (state_ != DataSetState::Insert && appending_) fail("appending outside insert state");

    const bool onRow = cursor_->OnRow();
    if (!onRow && state_ == DataSetState::Edit) fail("edit state without a current row");
    if (!onRow && (!bof_ || !eof_)) fail("an empty set is not at both ends");
    if (state_ == DataSetState::Browse) {
        for (std::size_t i = 0; i < n; ++i) {
            if (fields_[i]->Calculated()) continue;
            const FieldValue& expected = onRow ? cursor_->Current().values[i] : NullValue();
            if (buffer_[i] != expected) fail("the buffer differs from the current row in " + fields_[i]->FieldName());
        }
    }
    if ((!OnCalcFields || !onRow) && state_ != DataSetState::Insert) {
        for (std::size_t i = 0; i < n; ++i) {
            if (fields_[i]->Calculated() && !IsNullValue(buffer_[i])) fail("a calculated field holds a value nothing computed");
        }
    }
    if (MasterSource()) {
        if (!restrictionField_) fail("a master source without a restriction");
        if (restrictionValue_ != MasterValue()) fail("the restriction does not follow the master's row");
        if (onRow && cursor_->Current().values[*restrictionField_] != restrictionValue_) fail("a row outside the restriction");
        if (state_ == DataSetState::Insert && !modified_ && buffer_[*restrictionField_] != restrictionValue_) {
            fail("a new row without the master's value");
        }
    } else if (restrictionField_) {
        fail("a restriction without a master source");
    }
}

void Table::CheckConsistency() const
{
    CheckInvariants();
    if (state_ == DataSetState::Inactive) return;
    const auto fail = [&](const std::string& what) { throw std::logic_error(name_ + ": " + what); };
    if (cursor_->OnRow()) {
        const StoredRow& current = cursor_->Current();
        const auto stored = stored_->Find(current.rowid);
        if (!stored) fail("the current row is not in the set's stored rows");
        if (stored->values != current.values) fail("the current row differs from its stored values");
        if (cursor_->Ordinal() != stored_->CountBefore(current)) fail("the kept ordinal is wrong");
    }
    if (cursor_->Count() != stored_->Count()) fail("the kept row count differs from the stored one");
}

}  // namespace scholing
