/*
 * Passes what a table reports on to the attached links, then to the event handler where the report
 * has one. The source is registered in its table's list and holds plain pointers to its links, so
 * attaching and detaching must keep both sides in step. Swapping the table is reported as the
 * change of state it amounts to.
 */
#include "tablestore/DataSource.h"

#include <algorithm>

#include "tablestore/DataLink.h"
#include "tablestore/Table.h"

namespace scholing {

DataSource::DataSource(std::string name) : name_(std::move(name)) {}

DataSource::~DataSource()
{
    // Detaches without telling anyone: a destructor must not run handlers that may raise.
    if (dataSet_) {
        auto& sources = dataSet_->sources_;
        sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
    }
    // A link that outlives the source must not reach into its list when it is destroyed later.
    for (DataLink* link : links_) link->source_ = nullptr;
}

void DataSource::SetDataSet(Table* table)
{
    if (table == dataSet_) return;
    // Having no table counts as inactive, so attaching an open table reports an opening and
    // detaching it reports a closing.
    const DataSetState before = dataSet_ ? dataSet_->State() : DataSetState::Inactive;
    if (dataSet_) {
        auto& sources = dataSet_->sources_;
        sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
    }
    dataSet_ = table;
    if (dataSet_) dataSet_->sources_.push_back(this);
    const DataSetState after = dataSet_ ? dataSet_->State() : DataSetState::Inactive;
    if (before != after) {
        ReportState(before, after);
    } else if (after != DataSetState::Inactive) {
        ReportDataSetChanged();  // another open table: the links show other rows
    }
}

bool DataSource::Holds(const DataLink* link) const
{
    return std::find(links_.begin(), links_.end(), link) != links_.end();
}

// Links may detach (or attach others) while they are told; each is told only while attached.
void DataSource::ReportState(DataSetState before, DataSetState after)
{
    const bool activeChanged = (before == DataSetState::Inactive) != (after == DataSetState::Inactive);
    const bool editingChanged = IsEditing(before) != IsEditing(after);
    // The loop runs over a copy, since a callback that attaches or detaches a link changes links_
    // and would invalidate its iterators.
    const auto links = links_;
    for (DataLink* link : links) {
        if (activeChanged && Holds(link)) link->ActiveChanged();
        // Holds is asked again because ActiveChanged may just have detached this link.
        if (editingChanged && Holds(link)) link->EditingChanged();
    }
    if (OnStateChange) OnStateChange(*this);
}

void DataSource::ReportDataSetChanged()
{
    const auto links = links_;
    for (DataLink* link : links) {
        if (Holds(link)) link->DataSetChanged();
    }
    if (OnDataChange) OnDataChange(*this, nullptr);
}

void DataSource::ReportFieldChanged(Field& field)
{
    const auto links = links_;
    for (DataLink* link : links) {
        if (Holds(link)) link->RecordChanged(field);
    }
    if (OnDataChange) OnDataChange(*this, &field);
}

void DataSource::UpdateLinks()
{
    const auto links = links_;
    for (DataLink* link : links) {
        // An exception from a link leaves the loop, so later links are not asked.
        if (Holds(link)) link->UpdateData();
    }
}

}  // namespace scholing
