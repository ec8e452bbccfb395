#pragma once

namespace scholing {

class Table;

// A status bar whose first panel tells the state of a table; the window implements it.
class TableStateHook {
public:
    virtual ~TableStateHook() = default;
    virtual void ShowTableState(const Table& table) = 0;
};

}  // namespace scholing
