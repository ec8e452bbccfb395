#pragma once
// How a restricted table hears its master data source: every move, reload or change of the
// master field makes the detail follow the master's current row.

#include "tablestore/DataLink.h"

namespace scholing {

class Table;

class MasterLink : public DataLink {
public:
    explicit MasterLink(Table& detail) : detail_(detail) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void RecordChanged(Field& field) override;

private:
    Table& detail_;
};

}  // namespace scholing
