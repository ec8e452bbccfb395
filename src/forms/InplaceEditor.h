#pragma once
// The cell editor of a data grid: an edit of its own, made on the first edit of a cell and
// reused, that holds the focus while a cell is edited. Keys that move in the grid (Up, Down,
// Page Up, Page Down, Tab, Escape, Insert, Ctrl+Delete, F2) go on to the grid; the grid's
// key-down and key-press handlers see every key and character that reach the editor.

#include "forms/Edit.h"

namespace scholing {

class DBGrid;

class InplaceEditor : public Edit {
public:
    explicit InplaceEditor(DBGrid& grid);

    DBGrid& Grid() const { return grid_; }
    bool WantsKey(int key, ShiftState shift) const override;
    // Shows text from the field: selected, and not a change of the user's.
    void Load(const std::string& text);

protected:
    void KeyDown(int& key, ShiftState shift) override;
    void KeyPress(unsigned char& key) override;
    bool CanModify() override;
    void Changed() override;

private:
    DBGrid& grid_;
    bool loading_ = false;
};

}  // namespace scholing
