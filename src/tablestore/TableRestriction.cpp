// The record set's restriction to its master's row.

#include "tablestore/TableInternals.h"

#include "base/Errors.h"
#include "tablestore/DataSource.h"
#include "tablestore/MasterLink.h"
#include "tablestore/RowCursor.h"

namespace scholing {

// The value of a field in the master's row selects the rows of this set. SetMasterSource links the
// two and calls MasterChanged, which compares the master's value with the kept one and, when they
// differ, applies the new restriction and goes to the first row. An inactive set keeps just the
// link and the field name.
DataSource* Table::MasterSource() const
{
    return masterLink_ ? masterLink_->Source() : nullptr;
}

void Table::SetMasterSource(DataSource* source, std::string masterFields)
{
    const StateChange change(*this);
    if (Active()) CheckBrowseMode();
    masterFields_ = std::move(masterFields);
    if (!masterLink_) masterLink_ = std::make_unique<MasterLink>(*this);
    masterLink_->SetSource(source);
    MasterChanged();
}

FieldValue Table::MasterValue() const
{
    const DataSource* source = MasterSource();
    const Table* master = source ? source->DataSet() : nullptr;
    if (!master || !master->Active()) return FieldValue();
    const Field* field = master->FindField(masterFields_);
    if (!field) Fail("veld '" + masterFields_ + "' ontbreekt in tabel " + master->Name());
    // Read from the buffer directly, so a row view or key search on the master does not alter the
    // value.
    return master->buffer_[field->index_];
}

void Table::ApplyRestriction()
{
    restrictionField_.reset();
    restrictionValue_ = FieldValue();
    if (MasterSource()) {
        const Field* field = FindField(masterFields_);
        if (!field || field->Calculated()) Fail("veld '" + masterFields_ + "' ontbreekt");
        restrictionField_ = field->index_;
        restrictionValue_ = MasterValue();
    }
    stored_->SetRestriction(restrictionField_, restrictionValue_);
}

void Table::MasterChanged()
{
    const StateChange change(*this);
    if (!Active()) return;
    const bool restricted = MasterSource() != nullptr;
    // A master moving between two rows that both hold 7 leaves this set where it is; 7 to 8 goes
    // on.
    if (restricted == restrictionField_.has_value() && (!restricted || MasterValue() == restrictionValue_)) return;
    // Comes before ApplyRestriction, so a pending change is settled under the master value it was
    // made for.
    CheckBrowseMode();
    ApplyRestriction();
    cursor_->Reset();
    const bool any = cursor_->First();
    bof_ = true;
    eof_ = !any;
    LoadCurrent();
    ReportDataSetChanged();
}

}  // namespace scholing
