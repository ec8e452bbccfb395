#pragma once
// What a data-aware control holds to hear of its data source: it is told of changes and asked
// to put the value it holds into its field when a post gathers the controls' values.

namespace scholing {

class DataSource;
class Field;
class Table;

class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();  // detaches from the source
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* Source() const { return source_; }
    void SetSource(DataSource* source);
    Table* DataSet() const;  // the source's table, or null
    bool Active() const;     // the table is open
    bool Editing() const;    // the table is in edit or insert state
    // Puts the table into edit state (an empty set: insert) unless it is editing already.
    // Returns whether it is editing afterwards.
    bool Edit();

protected:
    friend class DataSource;
    friend class Table;

    // The table was opened or closed.
    virtual void ActiveChanged() {}
    // The table entered or left edit or insert state.
    virtual void EditingChanged() {}
    // Rows or position changed: a move, a refresh, an insert, a post, a cancel, a delete.
    virtual void DataSetChanged() {}
    // A field of the current row got a new value.
    virtual void RecordChanged(Field& /*field*/) {}
    // A post is gathering values: write what the control holds into its field. An error
    // raised here stops the post.
    virtual void UpdateData() {}

private:
    DataSource* source_ = nullptr;
};

}  // namespace scholing
