/*
 * Ties a control's link to a data source and answers questions about the table behind it. The
 * pointer here and the source's list of links mirror each other, so both change together in
 * SetSource and on destruction.
 */
#include "tablestore/DataLink.h"

#include <algorithm>

#include "tablestore/DataSource.h"
#include "tablestore/Table.h"

namespace scholing {

DataLink::~DataLink()
{
    if (!source_) return;
    auto& links = source_->links_;
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
}

void DataLink::SetSource(DataSource* source)
{
    if (source == source_) return;
    // The state under the old source is read before switching. The callbacks come last, when the
    // link already answers for the new source.
    const bool wasActive = Active();
    const bool wasEditing = Editing();
    if (source_) {
        auto& links = source_->links_;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    source_ = source;
    if (source_) source_->links_.push_back(this);
    if (Active() != wasActive) ActiveChanged();
    if (Editing() != wasEditing) EditingChanged();
}

Table* DataLink::DataSet() const
{
    return source_ ? source_->DataSet() : nullptr;
}

bool DataLink::Active() const
{
    const Table* table = DataSet();
    return table && table->Active();
}

bool DataLink::Editing() const
{
    const Table* table = DataSet();
    return table && table->Editing();
}

bool DataLink::Edit()
{
    Table* table = DataSet();
    if (!table || !table->Active()) return false;
    // Only browse state is moved to editing; an insert in progress stays an insert.
    if (table->State() == DataSetState::Browse) table->Edit();
    return Editing();
}

}  // namespace scholing
