/*
 * Runs one reused editor control between the user and the grid's selected field. Open fills,
 * places and shows it, TextChanged marks a change, and Commit or Rollback clears the mark. The
 * field is asked for at the time of each call, so a changed text must be committed or rolled back
 * before another column is selected, or it would go into the wrong field.
 */
#include "forms/DBGridEditorDelegate.h"

#include "base/Windows1252.h"
#include "forms/DBGrid.h"
#include "forms/InplaceEditor.h"
#include "tablestore/DataLink.h"
#include "tablestore/Field.h"

namespace scholing {

DBGridEditorDelegate::DBGridEditorDelegate(DBGrid& grid, DataLink& link) : grid_(grid), link_(link) {}

bool DBGridEditorDelegate::IsOpen() const
{
    return editor_ && editor_->Visible();
}

bool DBGridEditorDelegate::CanOpen() const
{
    if (!grid_.Options().editing || !grid_.Showing()) return false;
    const Field* field = grid_.SelectedField();
    return field && !field->ReadOnly() && !field->Calculated();
}

void DBGridEditorDelegate::Open()
{
    if (!CanOpen()) return;
    // An editor already open is not filled again, which would lose typed text; it only gets the
    // focus.
    if (!IsOpen()) {
        if (!editor_) editor_ = &grid_.Make<InplaceEditor>(grid_, *this);
        modified_ = false;
        Fill();
        Place();
        editor_->Show();
    }
    if (grid_.Focused()) editor_->SetFocus();
}

void DBGridEditorDelegate::Close()
{
    if (!IsOpen()) return;
    // The focus moves while the editor is still visible, so it is not left on a hidden control.
    if (editor_->Focused() && grid_.CanFocus()) grid_.SetFocus();
    editor_->Hide();
    grid_.Invalidate();
}

void DBGridEditorDelegate::CloseOnExit()
{
    // Takes no focus back, as that would work against the move out of the grid.
    if (editor_) editor_->Hide();
}

void DBGridEditorDelegate::Fill()
{
    if (!editor_) return;
    const Field* field = grid_.SelectedField();
    editor_->SetMaxLength(field && field->DataType() == FieldType::Text ? field->Size() : 0);
    editor_->Load(field ? field->EditText() : std::string());
}

void DBGridEditorDelegate::Commit()
{
    if (!modified_ || !editor_) return;
    Field* field = grid_.SelectedField();
    if (!field) return;
    field->SetText(editor_->Text());
    // Reached only if SetText did not raise, so a refused text still counts as changed.
    modified_ = false;
}

void DBGridEditorDelegate::Rollback()
{
    modified_ = false;
    if (IsOpen()) Fill();
}

void DBGridEditorDelegate::Place()
{
    // CellRect throws for a column that does not exist.
    if (!editor_ || grid_.ColumnCount() == 0) return;
    const Rect cell = grid_.CellRect(grid_.SelectedIndex(), grid_.ActiveRecord());
    editor_->SetBounds(cell.left, cell.top, cell.Width(), cell.Height());
}

bool DBGridEditorDelegate::CanModify()
{
    // The order matters: a cell that cannot be edited never puts the set into edit state.
    return CanOpen() && link_.Edit();
}

void DBGridEditorDelegate::CheckText(const std::string& text) const
{
    if (const Field* field = grid_.SelectedField()) field->CheckText(text);
}

bool DBGridEditorDelegate::AcceptsChar(unsigned char key) const
{
    const Field* field = grid_.SelectedField();
    // The key is a Windows-1252 byte while the field checks code points: 0x80 becomes U+20AC, the
    // euro sign.
    return field && field->IsValidChar(Windows1252ToCodePoint(key));
}

}  // namespace scholing
