// The grid's moves between cells and lines, by key and by mouse click, and what leaving the
// grid does to a pending line.

#include <algorithm>

#include "forms/Application.h"
#include "forms/DBGrid.h"
#include "forms/Form.h"

namespace scholing {

void DBGrid::SetSelectedIndex(int index)
{
    // The upper bound stays at 0 when there are no columns, because clamp needs a low bound that
    // is not above the high one. KeyDown passes selected_ - 1 and selected_ + 1 unchecked and
    // relies on this: at the first column -1 becomes 0 and the next line returns.
    index = std::clamp(index, 0, std::max(0, ColumnCount() - 1));
    if (index == selected_) return;
    // Commit comes before selected_ changes, so the pending entry is dealt with while the grid
    // still points at the column it was typed in.
    editor_.Commit();
    selected_ = index;
    if (EditorMode()) {
        editor_.Fill();
        editor_.Place();
    }
    Invalidate();
}

bool DBGrid::Changed() const
{
    return editor_.Modified() || rows_->Modified();
}

bool DBGrid::OnLastLine() const
{
    // Also true with no rows: a current row of -1 and a count of 0 compare as -1 >= -1.
    return rows_->CurrentRow() >= rows_->RowCount() - 1;
}

void DBGrid::MoveUp()
{
    if (!rows_->Active()) return;
    // An untouched new line at the end is dropped by Cancel alone; a Prior after it would be a
    // second move.
    if (rows_->Inserting() && !Changed() && OnLastLine()) {
        rows_->Cancel();
        return;
    }
    if (rows_->IsEmpty() && rows_->Browsing()) return;
    rows_->Prior();
}

void DBGrid::MoveDown()
{
    if (!rows_->Active()) return;
    // An untouched new line is not left behind: at the end Down does nothing, so repeated presses
    // add no further lines, and elsewhere Cancel takes the place of the move.
    if (rows_->Inserting() && !Changed()) {
        if (OnLastLine()) return;
        rows_->Cancel();
        return;
    }
    if (!OnLastLine()) {
        rows_->Next();
    } else if (options_.editing) {
        rows_->Append();
    }
}

void DBGrid::MovePage(int direction)
{
    rows_->MoveBy(direction * std::max(1, VisibleRowCount()));
}

int DBGrid::ColumnAddedAt(int designIndex) const
{
    for (int i = 0; i < ColumnCount(); ++i)
        if (Column(i).DesignIndex() == designIndex) return i;
    return -1;
}

// Tab order follows the design index, not the place on screen. With design indexes 2, 0, 1 from
// left to right, forward from place 1 looks for design index 1 and gives place 2; forward from
// place 0 looks for 3 and gives -1, which makes Tab change lines.
int DBGrid::NextColumn(int index, bool forward) const
{
    if (index < 0 || index >= ColumnCount()) return -1;
    return ColumnAddedAt(Column(index).DesignIndex() + (forward ? 1 : -1));
}

int DBGrid::FirstColumn(bool forward) const
{
    return ColumnAddedAt(forward ? 0 : ColumnCount() - 1);
}

void DBGrid::Tab(bool forward)
{
    if (ColumnCount() == 0) return;
    if (const int next = NextColumn(selected_, forward); next >= 0) {
        SetSelectedIndex(next);
        return;
    }
    if (forward) {
        MoveDown();
    } else {
        MoveUp();
    }
    // Runs even when the line move did nothing, so Tab on the last line of a grid without editing
    // wraps to the first column of that same line.
    SetSelectedIndex(FirstColumn(forward));
}

void DBGrid::DeleteLine()
{
    if (!rows_->Active()) return;
    if (rows_->IsEmpty() && !rows_->Inserting()) return;
    if (options_.confirmDelete) {
        Form* form = GetForm();
        if (form && form->GetApplication().Show("Record verwijderen?", MessageIcon::Question,
                                                MessageButtons::OkCancel) != MessageAnswer::Ok)
            return;
    }
    // The cell's unsaved entry is dropped first, as it belongs to the line about to go.
    editor_.Rollback();
    rows_->Delete();
}

// Undoes one level per call: a changed cell first, and only with an unchanged cell the whole
// line's edit. Either way the editor closes.
void DBGrid::ResetCell()
{
    if (editor_.Modified()) {
        editor_.Rollback();
    } else if (rows_->Editing()) {
        rows_->Cancel();
    }
    editor_.Close();
}

bool DBGrid::WantsKey(int key, ShiftState shift) const
{
    return key == Key::Tab && options_.tabs && !shift.ctrl && !shift.alt;
}

// A key that is acted on is set to 0 at the end; the early returns leave it as it was for whoever
// handles it next. That is how Left, Right and plain Home and End stay available while the cell
// editor is open.
void DBGrid::KeyDown(int& key, ShiftState shift)
{
    if (!rows_->Active()) return;
    const bool editing = EditorMode();
    switch (key) {
    case Key::Up: MoveUp(); break;
    case Key::Down: MoveDown(); break;
    case Key::Prior: MovePage(-1); break;
    case Key::Next: MovePage(1); break;
    case Key::Tab:
        if (!options_.tabs || shift.alt || shift.ctrl) return;
        Tab(!shift.shift);
        break;
    case Key::Left:
        if (editing) return;
        SetSelectedIndex(selected_ - 1);
        break;
    case Key::Right:
        if (editing) return;
        SetSelectedIndex(selected_ + 1);
        break;
    case Key::Home:
        if (shift.ctrl) {
            rows_->First();
        } else if (!editing) {
            SetSelectedIndex(0);
        } else {
            return;
        }
        break;
    case Key::End:
        if (shift.ctrl) {
            rows_->Last();
        } else if (!editing) {
            SetSelectedIndex(ColumnCount() - 1);
        } else {
            return;
        }
        break;
    case Key::Escape: ResetCell(); break;
    case Key::Insert:
        if (!shift.None() || !options_.editing) return;
        rows_->Insert();
        break;
    case Key::Delete:
        if (!shift.ctrl) return;
        DeleteLine();
        break;
    case Key::F2: editor_.Open(); break;
    default: return;
    }
    key = 0;
}

void DBGrid::CharComing(unsigned char key)
{
    if (Focused() && (key == 8 || key >= 32)) editor_.Open();
}

void DBGrid::KeyPress(unsigned char& key)
{
    if (key != 13) return;
    SetEditorMode(!EditorMode());
    key = 0;
}

void DBGrid::FocusLeaving()
{
    if (rows_->Active()) {
        // Only a new line without any entry is cancelled; with a changed cell or row the entry is
        // committed instead.
        if (options_.cancelOnExit && rows_->Inserting() && !Changed()) {
            rows_->Cancel();
        } else {
            editor_.Commit();
        }
    }
    editor_.CloseOnExit();
    Invalidate();
}

void DBGrid::ClickCell(Point p)
{
    for (int line = 0; line < VisibleRowCount(); ++line) {
        const int row = TopRow() + line;
        if (row >= rows_->RowCount()) break;
        for (int column = 0; column < ColumnCount(); ++column) {
            if (!CellRect(column, line).Contains(p)) continue;
            if (row == rows_->CurrentRow() && column == selected_) {
                editor_.Open();
                return;
            }
            // The column changes before the row, so the commit inside SetSelectedIndex still
            // happens on the old line.
            SetSelectedIndex(column);
            if (row != rows_->CurrentRow()) rows_->MoveToRow(row);
            editor_.Close();
            return;
        }
    }
}

}  // namespace scholing
