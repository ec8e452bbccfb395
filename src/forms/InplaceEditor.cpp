/*
 * Edits the text of a grid cell while sharing the keyboard with the grid. Key presses are split
 * between the grid and the inherited Edit, and questions about changing the text go to the
 * delegate. Changes are reported back to the delegate unless Load is putting the text in.
 */
#include "forms/InplaceEditor.h"

#include "forms/DBGrid.h"
#include "forms/DBGridEditorDelegate.h"
#include "forms/NodeBuilder.h"

namespace scholing {

InplaceEditor::InplaceEditor(DBGrid& grid, DBGridEditorDelegate& delegate)
    : Edit(&grid, ""), grid_(grid), delegate_(delegate)
{
    SetTabStop(false);
    SetBorderStyle(BorderStyle::None);
    SetParentFont(true);
    SetVisible(false);
}

bool InplaceEditor::WantsKey(int key, ShiftState shift) const
{
    return grid_.WantsKey(key, shift);
}

void InplaceEditor::Load(const std::string& text)
{
    // Changed reads this flag; without it, showing a field's text would count as a change by the
    // user.
    loading_ = true;
    SetText(text);
    loading_ = false;
    SelectAll();
}

void InplaceEditor::KeyDown(int& key, ShiftState shift)
{
    bool toGrid = false;
    switch (key) {
    case Key::Up:
    case Key::Down:
    case Key::Prior:
    case Key::Next:
    case Key::Escape:
    case Key::F2: toGrid = true; break;
    case Key::Tab: toGrid = !shift.alt; break;
    // Insert with a modifier stays with the editor, and so does Delete without Ctrl.
    case Key::Insert: toGrid = shift.None(); break;
    case Key::Delete: toGrid = shift.ctrl; break;
    default: break;
    }
    if (toGrid) {
        grid_.DoKeyDown(key, shift);
        // Zero marks the key as used, so the caller does not handle it again.
        key = 0;
        return;
    }
    // The grid's handler comes first and can set key to 0 to keep it from the edit.
    if (grid_.OnKeyDown) grid_.OnKeyDown(grid_, key, shift);
    if (key != 0) Edit::KeyDown(key, shift);
}

void InplaceEditor::KeyPressHandlers(unsigned char& key)
{
    Edit::KeyPressHandlers(key);
    // A character that the editor's own handlers swallowed does not reach the grid.
    if (key != 0) grid_.DoKeyPress(key);
}

void InplaceEditor::PasteRefused(Application& application, const std::string& pasted)
{
    // The delegate looks at the text first; if it raises, the inherited handling is skipped.
    delegate_.CheckText(pasted);
    Edit::PasteRefused(application, pasted);
}

bool InplaceEditor::AcceptsChar(unsigned char key) const
{
    // Control characters such as Backspace (8) are not put to the delegate, but Edit can still
    // refuse them.
    return (key < 32 || delegate_.AcceptsChar(key)) && Edit::AcceptsChar(key);
}

void InplaceEditor::KeyPress(unsigned char& key)
{
    // Tab, Enter and Escape also arrive as characters; they are dropped so they do not end up in
    // the text.
    if (key == 9 || key == 13 || key == 27) {
        key = 0;
        return;
    }
    Edit::KeyPress(key);
}

bool InplaceEditor::CanModify()
{
    return !ReadOnly() && delegate_.CanModify();
}

void InplaceEditor::Changed()
{
    if (!loading_) delegate_.TextChanged();
    Edit::Changed();
}

void InplaceEditor::Describe(NodeBuilder& node) const
{
    Edit::Describe(node);
    const int column = grid_.SelectedIndex();
    if (column >= 0 && column < grid_.ColumnCount()) node.SetLabel(Trimmed(grid_.Column(column).TitleCaption()));
}

}  // namespace scholing
