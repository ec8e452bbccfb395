#include "forms/DBGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Windows1252.h"
#include "forms/Application.h"
#include "forms/Canvas.h"
#include "forms/Form.h"
#include "forms/InplaceEditor.h"
#include "tablestore/DataLink.h"
#include "tablestore/DataSource.h"
#include "tablestore/Field.h"
#include "tablestore/Table.h"

namespace scholing {

class DBGrid::Link : public DataLink {
public:
    explicit Link(DBGrid& grid) : grid_(grid) {}

protected:
    void ActiveChanged() override
    {
        grid_.topRow_ = 0;
        grid_.editorModified_ = false;
        grid_.HideEditor();
        grid_.Invalidate();
    }
    void EditingChanged() override { grid_.Invalidate(); }
    void DataSetChanged() override
    {
        grid_.editorModified_ = false;
        grid_.ScrollIntoView();
        if (grid_.EditorMode()) {
            grid_.LoadEditor();
            grid_.PlaceEditor();
        }
        grid_.Invalidate();
    }
    void RecordChanged(Field& field) override
    {
        if (&field == grid_.SelectedField()) {
            grid_.editorModified_ = false;
            if (grid_.EditorMode()) grid_.LoadEditor();
        }
        grid_.Invalidate();
    }
    void UpdateData() override { grid_.WriteEditorText(); }

private:
    DBGrid& grid_;
};

DBGrid::DBGrid(Control* parent, std::string name)
    : Control(parent, std::move(name)), link_(std::make_unique<Link>(*this))
{
    SetAcceptsFocus(true);
    SetTabStop(true);
    SetColor({255, 255, 255});
}

DBGrid::~DBGrid() = default;

DataSource* DBGrid::GetDataSource() const
{
    return link_->Source();
}

void DBGrid::SetDataSource(DataSource* source)
{
    link_->SetSource(source);
    topRow_ = 0;
    ScrollIntoView();
    Invalidate();
}

Table* DBGrid::DataSet() const
{
    return link_->DataSet();
}

DBGridColumn& DBGrid::AddColumn(const std::string& fieldName)
{
    columns_.push_back(std::make_unique<DBGridColumn>(*this, fieldName));
    ColumnsChanged();
    return *columns_.back();
}

void DBGrid::ColumnsChanged()
{
    PlaceEditor();
    Invalidate();
}

void DBGrid::SetOptions(const GridOptions& options)
{
    options_ = options;
    if (!options_.editing) HideEditor();
    ScrollIntoView();
    PlaceEditor();
    Invalidate();
}

void DBGrid::SetBorderStyle(BorderStyle style)
{
    borderStyle_ = style;
    ScrollIntoView();
    PlaceEditor();
    Invalidate();
}

void DBGrid::SetCtl3D(bool ctl3D)
{
    ctl3D_ = ctl3D;
    ScrollIntoView();
    PlaceEditor();
    Invalidate();
}

void DBGrid::SetDefaultRowHeight(int height)
{
    rowHeight_ = std::max(1, height);
    ScrollIntoView();
    PlaceEditor();
    Invalidate();
}

int DBGrid::TitleHeight() const
{
    if (!options_.titles) return 0;
    int height = titleFont_.height;
    for (const auto& column : columns_) height = std::max(height, column->TitleFont().height);
    return height + 4;
}

void DBGrid::SetTitleFont(const Font& font)
{
    titleFont_ = font;
    ColumnsChanged();
}

void DBGrid::SetFixedColor(Color color)
{
    fixedColor_ = color;
    Invalidate();
}

void DBGrid::ScaleFonts(double ratio)
{
    Control::ScaleFonts(ratio);
    titleFont_.height = static_cast<int>(std::lround(titleFont_.height * ratio));
    for (auto& column : columns_) column->ScaleTitleFont(ratio);
    ScrollIntoView();
    PlaceEditor();
    Invalidate();
}

void DBGrid::SetSelectedIndex(int index)
{
    index = std::clamp(index, 0, std::max(0, ColumnCount() - 1));
    if (index == selected_) return;
    WriteEditorText();
    selected_ = index;
    if (EditorMode()) {
        LoadEditor();
        PlaceEditor();
    }
    Invalidate();
}

Field* DBGrid::SelectedField() const
{
    if (selected_ < 0 || selected_ >= ColumnCount()) return nullptr;
    return Fields(selected_);
}

int DBGrid::BorderSize() const
{
    if (borderStyle_ == BorderStyle::None) return 0;
    return ctl3D_ ? 2 : 1;
}

int DBGrid::ScrollBarWidth() const
{
    if (const Form* form = GetForm()) return form->GetApplication().GetBackend().VerticalScrollBarWidth();
    return 16;
}

Rect DBGrid::DataArea() const
{
    const int border = BorderSize();
    return {border, border, std::max(border, Width() - border - ScrollBarWidth()), std::max(border, Height() - border)};
}

int DBGrid::VisibleRowCount() const
{
    const Rect area = DataArea();
    const int titles = options_.titles ? TitleHeight() + (options_.rowLines ? 1 : 0) : 0;
    return std::max(0, (area.Height() - titles) / RowPitch());
}

int DBGrid::ColumnLeft(int column) const
{
    int left = DataArea().left;
    for (int i = 0; i < column; ++i) left += columns_[i]->Width() + (options_.colLines ? 1 : 0);
    return left;
}

Rect DBGrid::TitleRect(int column) const
{
    const int left = ColumnLeft(column);
    const int top = DataArea().top;
    return {left, top, left + columns_.at(column)->Width(), top + TitleHeight()};
}

Rect DBGrid::CellRect(int column, int visibleRow) const
{
    const int left = ColumnLeft(column);
    int top = DataArea().top + visibleRow * RowPitch();
    if (options_.titles) top += TitleHeight() + (options_.rowLines ? 1 : 0);
    return {left, top, left + columns_.at(column)->Width(), top + rowHeight_};
}

int DBGrid::Row() const
{
    const Table* table = DataSet();
    const int current = table && table->Active() ? table->CurrentRow() : -1;
    return std::max(0, current - topRow_) + (options_.titles ? 1 : 0);
}

int DBGrid::ActiveRecord() const
{
    if (drawingRow_ >= 0) return drawingRow_;
    const Table* table = DataSet();
    const int current = table && table->Active() ? table->CurrentRow() : -1;
    return std::max(0, current - topRow_);
}

void DBGrid::ScrollIntoView()
{
    const Table* table = DataSet();
    if (!table || !table->Active()) {
        topRow_ = 0;
        return;
    }
    const int count = table->RowCount();
    const int visible = std::max(1, VisibleRowCount());
    const int current = table->CurrentRow();
    if (current >= 0 && current < topRow_) topRow_ = current;
    if (current >= topRow_ + visible) topRow_ = current - visible + 1;
    topRow_ = std::clamp(topRow_, 0, std::max(0, count - visible));
    if (current >= 0 && current < topRow_) topRow_ = current;
}

void DBGrid::Resized()
{
    ScrollIntoView();
    PlaceEditor();
}

// ---- the cell editor

bool DBGrid::EditorMode() const
{
    return editor_ && editor_->Visible();
}

void DBGrid::SetEditorMode(bool editing)
{
    if (editing) {
        ShowEditor();
    } else {
        HideEditor();
    }
}

bool DBGrid::CanEditShow() const
{
    if (!options_.editing || !Showing()) return false;
    const Field* field = SelectedField();
    return field && !field->ReadOnly() && !field->Calculated();
}

bool DBGrid::CanEditModify()
{
    return CanEditShow() && link_->Edit();
}

bool DBGrid::CanEditAcceptKey(unsigned char key) const
{
    const Field* field = SelectedField();
    return field && field->IsValidChar(Windows1252ToCodePoint(key));
}

void DBGrid::ShowEditor()
{
    if (!CanEditShow()) return;
    if (!EditorMode()) {
        if (!editor_) editor_ = &Make<InplaceEditor>(*this);
        editorModified_ = false;
        LoadEditor();
        PlaceEditor();
        editor_->Show();
    }
    if (Focused()) editor_->SetFocus();
}

void DBGrid::HideEditor()
{
    if (!EditorMode()) return;
    if (editor_->Focused() && CanFocus()) SetFocus();
    editor_->Hide();
    Invalidate();
}

void DBGrid::LoadEditor()
{
    if (!editor_) return;
    const Field* field = SelectedField();
    editor_->Load(field ? field->EditText() : std::string());
}

void DBGrid::PlaceEditor()
{
    if (!editor_ || ColumnCount() == 0) return;
    const Rect cell = CellRect(selected_, ActiveRecord());
    editor_->SetBounds(cell.left, cell.top, cell.Width(), cell.Height());
}

void DBGrid::WriteEditorText()
{
    if (!editorModified_ || !editor_) return;
    Field* field = SelectedField();
    if (!field) return;
    field->SetText(editor_->Text());
    editorModified_ = false;
}

// ---- moving

bool DBGrid::Changed() const
{
    const Table* table = DataSet();
    return editorModified_ || (table && table->Modified());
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

void DBGrid::Tab(bool forward)
{
    if (ColumnCount() == 0) return;
    if (forward) {
        if (selected_ < ColumnCount() - 1) {
            SetSelectedIndex(selected_ + 1);
        } else {
            MoveDown();
            SetSelectedIndex(0);
        }
    } else {
        if (selected_ > 0) {
            SetSelectedIndex(selected_ - 1);
        } else {
            MoveUp();
            SetSelectedIndex(ColumnCount() - 1);
        }
    }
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
    editorModified_ = false;
    table->Delete();
}

void DBGrid::ResetCell()
{
    Table* table = DataSet();
    if (editorModified_) {
        editorModified_ = false;
        LoadEditor();
    } else if (table && (table->State() == DataSetState::Edit || table->State() == DataSetState::Insert)) {
        table->Cancel();
    }
    HideEditor();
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
    case Key::Prior: table->MoveBy(-std::max(1, VisibleRowCount())); break;
    case Key::Next: table->MoveBy(std::max(1, VisibleRowCount())); break;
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
    case Key::F2: ShowEditor(); break;
    default: return;
    }
    key = 0;
}

void DBGrid::CharComing(unsigned char key)
{
    if (Focused() && (key == 8 || key >= 32)) ShowEditor();
}

void DBGrid::KeyPress(unsigned char& key)
{
    if (key != 13) return;
    if (EditorMode()) {
        WriteEditorText();
        HideEditor();
    } else {
        ShowEditor();
    }
    key = 0;
}

void DBGrid::FocusLeaving()
{
    if (Table* table = DataSet(); table && table->Active()) {
        if (options_.cancelOnExit && table->State() == DataSetState::Insert && !Changed()) {
            table->Cancel();
        } else {
            WriteEditorText();
        }
    }
    if (editor_) editor_->Hide();
    Invalidate();
}

void DBGrid::MouseDown(Point p, MouseButton button, ShiftState)
{
    Table* table = DataSet();
    if (button != MouseButton::Left || !table || !table->Active()) return;
    const Rect area = DataArea();
    if (options_.titles && p.y >= area.top && p.y < area.top + TitleHeight()) {
        for (int column = 0; column < ColumnCount(); ++column) {
            if (std::abs(p.x - TitleRect(column).right) > 2) continue;
            resizing_ = column;
            resizeFromX_ = p.x;
            resizeFromWidth_ = columns_[column]->Width();
            return;
        }
    }
    if (p.x >= area.right && p.x < area.right + ScrollBarWidth()) {
        const Rect thumb = ScrollThumb();
        const int width = ScrollBarWidth();
        if (p.y < area.top + width) {
            MoveUp();
        } else if (p.y >= area.bottom - width) {
            MoveDown();
        } else if (p.y < thumb.top) {
            table->MoveBy(-std::max(1, VisibleRowCount()));
        } else if (p.y >= thumb.bottom) {
            table->MoveBy(std::max(1, VisibleRowCount()));
        }
        return;
    }
    for (int line = 0; line < VisibleRowCount(); ++line) {
        const int row = topRow_ + line;
        if (row >= table->RowCount()) break;
        for (int column = 0; column < ColumnCount(); ++column) {
            if (!CellRect(column, line).Contains(p)) continue;
            const bool current = row == table->CurrentRow() && column == selected_;
            if (current) {
                ShowEditor();
                return;
            }
            SetSelectedIndex(column);
            if (row != table->CurrentRow()) table->MoveToRow(row);
            HideEditor();
            return;
        }
    }
}

void DBGrid::MouseMove(Point p, ShiftState)
{
    if (resizing_ < 0 || resizing_ >= ColumnCount()) return;
    columns_[resizing_]->SetWidth(std::max(1, resizeFromWidth_ + p.x - resizeFromX_));
}

void DBGrid::MouseUp(Point p, MouseButton button, ShiftState shift)
{
    if (resizing_ >= 0) {
        resizing_ = -1;
        return;
    }
    Control::MouseUp(p, button, shift);
}

// ---- painting

void DBGrid::Paint(Canvas& canvas)
{
    const Rect all{0, 0, Width(), Height()};
    canvas.FillRect(all, GetColor());
    if (borderStyle_ == BorderStyle::Single) {
        if (ctl3D_) {
            canvas.DrawEdge(all, Canvas::ButtonShadow, Canvas::ButtonHighlight);
            canvas.DrawEdge(all.Inflate(-1, -1), Color{64, 64, 64}, Color{212, 208, 200});
        } else {
            canvas.FrameRect(all, Color{0, 0, 0});
        }
    }
    ScrollIntoView();
    canvas.Save();
    canvas.IntersectClip(DataArea());
    if (options_.titles) PaintTitles(canvas);
    PaintLines(canvas);
    canvas.Restore();
    PaintScrollBar(canvas);
}

void DBGrid::PaintTitles(Canvas& canvas)
{
    const Rect area = DataArea();
    for (int column = 0; column < ColumnCount(); ++column) {
        const DBGridColumn& col = *columns_[column];
        const Rect cell = TitleRect(column);
        if (cell.left >= area.right) break;
        canvas.FillRect(cell, col.TitleColor());
        canvas.DrawBevel(cell, BevelStyle::Raised);
        const Font& font = col.TitleFont();
        const std::string& text = col.TitleCaption();
        const int width = canvas.TextExtent(text, font).width;
        int x = cell.left + 2;
        if (col.TitleAlignment() == TextAlign::Right) x = cell.right - 2 - width;
        if (col.TitleAlignment() == TextAlign::Center) x = cell.left + (cell.Width() - width) / 2;
        canvas.Save();
        canvas.IntersectClip(cell);
        canvas.TextOut({x, cell.top + 2}, text, font, std::nullopt);
        canvas.Restore();
        if (options_.colLines) canvas.FillRect({cell.right, cell.top, cell.right + 1, cell.bottom}, LineColor);
    }
    if (options_.rowLines) {
        const int y = area.top + TitleHeight();
        canvas.FillRect({area.left, y, area.right, y + 1}, LineColor);
    }
}

void DBGrid::PaintLines(Canvas& canvas)
{
    Table* table = DataSet();
    if (!table || !table->Active() || ColumnCount() == 0) return;
    const Rect area = DataArea();
    const int count = table->RowCount();
    const int current = table->CurrentRow();
    const bool focused = Focused() || (editor_ && editor_->Focused());
    struct EndDrawing {
        int& row;
        ~EndDrawing() { row = -1; }
    } endDrawing{drawingRow_};
    for (int line = 0; line < VisibleRowCount() && topRow_ + line < count; ++line) {
        const int row = topRow_ + line;
        const Table::RowView view(*table, row);
        drawingRow_ = line;
        for (int column = 0; column < ColumnCount(); ++column) {
            const Rect cell = CellRect(column, line);
            if (cell.left >= area.right) break;
            GridDrawState state;
            state.selected = row == current && column == selected_;
            state.focused = state.selected && focused;
            canvas.Save();
            canvas.IntersectClip(cell);
            canvas.SetBrushColor(GetColor());
            canvas.SetFont(GetFont());
            if (state.focused) {
                canvas.SetBrushColor(HighlightColor);
                canvas.GetFont().color = HighlightTextColor;
            }
            DefaultDrawColumnCell(canvas, cell, column, *columns_[column], state);
            if (OnDrawColumnCell) OnDrawColumnCell(*this, canvas, cell, column, *columns_[column], state);
            canvas.Restore();
            if (options_.colLines) canvas.FillRect({cell.right, cell.top, cell.right + 1, cell.bottom + 1}, LineColor);
        }
        if (options_.rowLines) {
            const Rect last = CellRect(0, line);
            canvas.FillRect({area.left, last.bottom, area.right, last.bottom + 1}, LineColor);
        }
    }
}

void DBGrid::DefaultDrawColumnCell(Canvas& canvas, const Rect& rect, int, DBGridColumn& column, GridDrawState)
{
    canvas.FillRect(rect);
    const Field* field = column.GetField();
    if (!field) return;
    const std::string text = field->DisplayText();
    const Font& font = canvas.GetFont();
    const int width = canvas.TextExtent(text, font).width;
    int x = rect.left + 2;
    if (column.Alignment() == TextAlign::Right) x = rect.right - 2 - width;
    if (column.Alignment() == TextAlign::Center) x = rect.left + (rect.Width() - width) / 2;
    canvas.Save();
    canvas.IntersectClip(rect);
    canvas.TextOut({x, rect.top + 2}, text, font, std::nullopt);
    canvas.Restore();
}

Rect DBGrid::ScrollThumb() const
{
    const Rect area = DataArea();
    const int width = ScrollBarWidth();
    const int trackTop = area.top + width;
    const int trackHeight = std::max(0, area.Height() - 2 * width);
    const Table* table = DataSet();
    const int count = table && table->Active() ? table->RowCount() : 0;
    const int visible = std::max(1, VisibleRowCount());
    if (count <= visible || trackHeight <= 0) return {area.right, trackTop, area.right + width, trackTop + trackHeight};
    const int thumbHeight = std::max(8, static_cast<int>(static_cast<long long>(trackHeight) * visible / count));
    const int range = std::max(1, count - visible);
    const int top = trackTop + static_cast<int>(static_cast<long long>(trackHeight - thumbHeight) * topRow_ / range);
    return {area.right, top, area.right + width, top + thumbHeight};
}

void DBGrid::PaintScrollBar(Canvas& canvas)
{
    const Rect area = DataArea();
    const int width = ScrollBarWidth();
    const Rect bar{area.right, area.top, area.right + width, area.bottom};
    canvas.FillRect(bar, ScrollTrackColor);
    const Rect up{bar.left, bar.top, bar.right, bar.top + width};
    const Rect down{bar.left, bar.bottom - width, bar.right, bar.bottom};
    const Rect thumb = ScrollThumb();
    for (const Rect& button : {up, down, thumb}) {
        canvas.FillRect(button, FixedColor());
        canvas.DrawBevel(button, BevelStyle::Raised);
    }
    // Arrow heads.
    const int cx = up.left + width / 2;
    for (int i = 0; i < 4; ++i) {
        canvas.FillRect({cx - i, up.top + width / 2 - 2 + i, cx + i + 1, up.top + width / 2 - 1 + i}, Color{0, 0, 0});
        canvas.FillRect({cx - i, down.bottom - width / 2 + 1 - i, cx + i + 1, down.bottom - width / 2 + 2 - i},
                        Color{0, 0, 0});
    }
}

}  // namespace scholing
