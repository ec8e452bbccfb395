#pragma once
// The cell editor of a data grid: an edit of its own that holds the focus while a cell is
// edited. The grid's editor delegate makes, fills and places it; the editor asks the delegate
// whether it may change its text and which characters it takes. Keys that move in the grid
// (Up, Down, Page Up, Page Down, Tab, Escape, Insert, Ctrl+Delete, F2) go on to the grid; the
// grid's key-down and key-press handlers see every key and character that reach the editor.

#include <string>

#include "forms/Edit.h"

namespace scholing {

class DBGrid;
class DBGridEditorDelegate;

class InplaceEditor : public Edit {
public:
    InplaceEditor(DBGrid& grid, DBGridEditorDelegate& delegate);

    DBGrid& Grid() const { return grid_; }
    bool WantsKey(int key, ShiftState shift) const override;
    // Shows text from the field: selected, and not a change of the user's.
    void Load(const std::string& text);
    // A typed or pasted character meets the grid's key-press handling after the editor's own,
    // and must be one the selected field takes.
    void KeyPressHandlers(unsigned char& key) override;
    bool AcceptsChar(unsigned char key) const override;
    // An edit called after the title of the column it edits.
    void Describe(NodeBuilder& node) const override;

protected:
    void KeyDown(int& key, ShiftState shift) override;
    void KeyPress(unsigned char& key) override;
    bool CanModify() override;
    void Changed() override;
    void PasteRefused(Application& application, const std::string& pasted) override;

private:
    DBGrid& grid_;
    DBGridEditorDelegate& delegate_;
    bool loading_ = false;
};

}  // namespace scholing
