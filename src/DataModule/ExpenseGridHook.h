#pragma once

namespace scholing {

// The expense grid DBGrid_Scholing, as the data module reaches it; the window implements it.
class ExpenseGridHook {
public:
    virtual ~ExpenseGridHook() = default;
    // Makes the category column the grid's current column.
    virtual void GridToFirstColumn() = 0;
    virtual void FocusGrid() = 0;
};

}  // namespace scholing
