/*
 * Passes a grid's questions and moves on to the table behind a data link. Counts, the current row
 * and states such as browsing or inserting are read through OpenSet, which gives neutral answers
 * when no set is open, while moves and changes go straight to the linked table and do nothing if
 * there is none. The table is looked up again in each call and never kept.
 */
#include "forms/DataSetRows.h"

#include "tablestore/DataLink.h"
#include "tablestore/Table.h"

namespace scholing {

namespace {

// The open set behind link; null while there is none. A change asked of a closed set goes to it
// all the same, which refuses it.
Table* OpenSet(const DataLink& link)
{
    Table* table = link.DataSet();
    return table && table->Active() ? table : nullptr;
}

}  // namespace

bool DataSetRows::Active() const
{
    return OpenSet(link_) != nullptr;
}

int DataSetRows::RowCount() const
{
    const Table* table = OpenSet(link_);
    return table ? table->RowCount() : 0;
}

int DataSetRows::CurrentRow() const
{
    const Table* table = OpenSet(link_);
    // No row is -1, which goes with a count of 0: the grid's last-line test then compares -1 with
    // -1 and holds.
    return table ? table->CurrentRow() : -1;
}

bool DataSetRows::IsEmpty() const
{
    const Table* table = OpenSet(link_);
    // No open set counts as empty, so callers need no separate test before they skip work on rows.
    return !table || table->IsEmpty();
}

bool DataSetRows::Browsing() const
{
    const Table* table = OpenSet(link_);
    return table && table->State() == DataSetState::Browse;
}

bool DataSetRows::Editing() const
{
    const Table* table = OpenSet(link_);
    return table && table->Editing();
}

bool DataSetRows::Inserting() const
{
    const Table* table = OpenSet(link_);
    return table && table->State() == DataSetState::Insert;
}

bool DataSetRows::Modified() const
{
    const Table* table = link_.DataSet();
    return table && table->Modified();
}

void DataSetRows::First()
{
    if (Table* table = link_.DataSet()) table->First();
}

void DataSetRows::Last()
{
    if (Table* table = link_.DataSet()) table->Last();
}

void DataSetRows::Prior()
{
    if (Table* table = link_.DataSet()) table->Prior();
}

void DataSetRows::Next()
{
    if (Table* table = link_.DataSet()) table->Next();
}

void DataSetRows::MoveBy(int distance)
{
    if (Table* table = link_.DataSet()) table->MoveBy(distance);
}

void DataSetRows::MoveToRow(int row)
{
    if (Table* table = link_.DataSet()) table->MoveToRow(row);
}

void DataSetRows::Append()
{
    if (Table* table = link_.DataSet()) table->Append();
}

void DataSetRows::Insert()
{
    if (Table* table = link_.DataSet()) table->Insert();
}

void DataSetRows::Delete()
{
    if (Table* table = link_.DataSet()) table->Delete();
}

void DataSetRows::Cancel()
{
    if (Table* table = link_.DataSet()) table->Cancel();
}

Field* DataSetRows::FindField(const std::string& name) const
{
    const Table* table = OpenSet(link_);
    return table ? table->FindField(name) : nullptr;
}

// Calls draw at most once and before returning, so it may capture the caller's locals by
// reference. Without an open set it is not called at all.
void DataSetRows::WithRowShown(int row, const std::function<void()>& draw)
{
    Table* table = OpenSet(link_);
    if (!table) return;
    // Has to be a named object: it must live until draw has returned, and its destructor ends the
    // view even when draw throws.
    const Table::RowView view(*table, row);
    draw();
}

}  // namespace scholing
