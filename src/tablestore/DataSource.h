#pragma once
// A data source sits between one table and the data-aware controls bound to it. It reports
// the table's state changes, data changes and the gathering of control values before a post.

#include <functional>
#include <string>
#include <vector>

namespace scholing {

class DataLink;
class Field;
class Table;
enum class DataSetState;

class DataSource {
public:
    explicit DataSource(std::string name);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    const std::string& Name() const { return name_; }
    Table* DataSet() const { return dataSet_; }
    void SetDataSet(Table* table);

    // Every state change of the table.
    std::function<void(DataSource&)> OnStateChange;
    // A move, a reload of the rows, or a change of a field of the current row (null: not one
    // field).
    std::function<void(DataSource&, Field*)> OnDataChange;
    // A post is about to write: runs after every data link has put its value into the row.
    std::function<void(DataSource&)> OnUpdateData;

private:
    // The private section belongs to the table store's implementation.
    friend class DataLink;
    friend class Table;

    // What the table reports, passed on to the links first and then to the events.
    void ReportState(DataSetState before, DataSetState after);
    void ReportDataSetChanged();
    void ReportFieldChanged(Field& field);
    void UpdateLinks();
    bool Holds(const DataLink* link) const;

    std::string name_;
    Table* dataSet_ = nullptr;
    std::vector<DataLink*> links_;
};

}  // namespace scholing
