// The grid's moves between cells and lines, by key and by mouse click, and what leaving the
// grid does to a pending line.

#include <algorithm>

#include "forms/Application.h"
#include "forms/DBGrid.h"
#include "forms/Form.h"
#include "tablestore/Table.h"

namespace scholing {

void DBGrid::SetSelectedIndex(int index)
{
    index = std::clamp(index, 0, std::max(0, ColumnCount() - 1));
    if (index == selected_) return;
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
    const Table* table = DataSet();
    return editor_.Modified() || (table && table->Modified());
}

bool DBGrid::OnLastLine() const
{
    const Table* table = DataSet();
    return table->CurrentRow() >= table->RowCount() - 1;
}

void DBGrid::MoveUp()
{
    Table* table = DataSet();
    if (!table || !table->Active()) return;
    if (table->State() == DataSetState::Insert && !Changed() && OnLastLine()) {
        table->Cancel();
        return;
    }
    if (table->IsEmpty() && table->State() == DataSetState::Browse) return;
    table->Prior();
}

void DBGrid::MoveDown()
{
    Table* table = DataSet();
    if (!table || !table->Active()) return;
    if (table->State() == DataSetState::Insert && !Changed()) {
        if (OnLastLine()) return;
        table->Cancel();
        return;
    }
    if (!OnLastLine()) {
        table->Next();
    } else if (options_.editing) {
        table->Append();
    }
}

void DBGrid::MovePage(int direction)
{
    if (Table* table = DataSet()) table->MoveBy(direction * std::max(1, VisibleRowCount()));
}

int DBGrid::ColumnAddedAt(int designIndex) const
{
    for (int i = 0; i < ColumnCount(); ++i)
        if (Column(i).DesignIndex() == designIndex) return i;
    return -1;
}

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
    SetSelectedIndex(FirstColumn(forward));
}

void DBGrid::DeleteLine()
{
    Table* table = DataSet();
    if (!table || !table->Active()) return;
    if (table->IsEmpty() && table->State() != DataSetState::Insert) return;
    if (options_.confirmDelete) {
        Form* form = GetForm();
        if (form && form->GetApplication().Show("Record verwijderen?", MessageIcon::Question,
                                                MessageButtons::OkCancel) != MessageAnswer::Ok)
            return;
    }
    editor_.Rollback();
    table->Delete();
}

void DBGrid::ResetCell()
{
    Table* table = DataSet();
    if (editor_.Modified()) {
        editor_.Rollback();
    } else if (table && table->Editing()) {
        table->Cancel();
    }
    editor_.Close();
}

bool DBGrid::WantsKey(int key, ShiftState shift) const
{
    return key == Key::Tab && options_.tabs && !shift.ctrl && !shift.alt;
}

void DBGrid::KeyDown(int& key, ShiftState shift)
{
    Table* table = DataSet();
    if (!table || !table->Active()) return;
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
            table->First();
        } else if (!editing) {
            SetSelectedIndex(0);
        } else {
            return;
        }
        break;
    case Key::End:
        if (shift.ctrl) {
            table->Last();
        } else if (!editing) {
            SetSelectedIndex(ColumnCount() - 1);
        } else {
            return;
        }
        break;
    case Key::Escape: ResetCell(); break;
    case Key::Insert:
        if (!shift.None() || !options_.editing) return;
        table->Insert();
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
    if (Table* table = DataSet(); table && table->Active()) {
        if (options_.cancelOnExit && table->State() == DataSetState::Insert && !Changed()) {
            table->Cancel();
        } else {
            editor_.Commit();
        }
    }
    editor_.CloseOnExit();
    Invalidate();
}

void DBGrid::ClickCell(Point p)
{
    Table* table = DataSet();
    for (int line = 0; line < VisibleRowCount(); ++line) {
        const int row = TopRow() + line;
        if (row >= table->RowCount()) break;
        for (int column = 0; column < ColumnCount(); ++column) {
            if (!CellRect(column, line).Contains(p)) continue;
            if (row == table->CurrentRow() && column == selected_) {
                editor_.Open();
                return;
            }
            SetSelectedIndex(column);
            if (row != table->CurrentRow()) table->MoveToRow(row);
            editor_.Close();
            return;
        }
    }
}

}  // namespace scholing
