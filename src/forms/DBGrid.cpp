/*
 * Connects the data source to what the grid shows and handles the mouse. Link receives the set's
 * notifications and passes them to the cell editor and the scroll state, while the layout methods
 * turn border, titles, widths and row height into the rectangles that hit tests and the editor's
 * placement use. A change that may move the current line only marks the scroll position as
 * pending; ScrollIntoView settles it when a line position is next asked for or painted. So code
 * that marks it must do so before placing the editor, which asks for the current line.
 */
#include "forms/DBGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/DataSetRows.h"
#include "tablestore/DataLink.h"

namespace scholing {

class DBGrid::Link : public DataLink {
public:
    explicit Link(DBGrid& grid) : grid_(grid) {}

protected:
    // Rollback comes before Close because it clears the modified mark: closing may move the focus
    // to the grid, and a Commit on the way then finds nothing to write.
    void ActiveChanged() override
    {
        grid_.topRow_ = 0;
        grid_.editor_.Rollback();
        grid_.editor_.Close();
        grid_.Invalidate();
    }
    void EditingChanged() override { grid_.Invalidate(); }
    // The typed text may belong to a row that is no longer current, so it is dropped. ScrollLater
    // must precede Place, or the editor would be put on the line worked out for the old position.
    void DataSetChanged() override
    {
        grid_.ScrollLater();
        grid_.editor_.Rollback();
        grid_.editor_.Place();
        grid_.Invalidate();
    }
    void RecordChanged(Field& field) override
    {
        // A change of another field leaves the text being typed alone.
        if (&field == grid_.SelectedField()) grid_.editor_.Rollback();
        grid_.Invalidate();
    }
    void UpdateData() override { grid_.editor_.Commit(); }

private:
    DBGrid& grid_;
};

// rows_ and editor_ hold on to *link_, so link_ has to stay declared before them: members are
// built in declaration order and destroyed in reverse.
DBGrid::DBGrid(Control* parent, std::string name)
    : Control(parent, std::move(name)),
      link_(std::make_unique<Link>(*this)),
      rows_(std::make_unique<DataSetRows>(*link_)),
      editor_(*this, *link_),
      painter_(*this),
      scrollBar_(*this)
{
    SetAcceptsFocus(true);
    SetTabStop(true);
    SetColor({255, 255, 255});
}

// Defined here, where Link is a complete type, as unique_ptr needs one to delete it.
DBGrid::~DBGrid() = default;

DataSource* DBGrid::GetDataSource() const
{
    return link_->Source();
}

void DBGrid::SetDataSource(DataSource* source)
{
    link_->SetSource(source);
    topRow_ = 0;
    ScrollLater();
    Invalidate();
}

DBGridColumn& DBGrid::AddColumn(const std::string& fieldName)
{
    // ColumnCount() is read before the column is in the list, so the third column gets design
    // index 2. The returned reference outlives later additions and moves, since the vector holds
    // pointers.
    columns_.push_back(std::make_unique<DBGridColumn>(*this, fieldName, ColumnCount()));
    ColumnsChanged();
    return *columns_.back();
}

void DBGrid::MoveColumn(int from, int to)
{
    const int count = ColumnCount();
    if (from < 0 || from >= count || to < 0 || to >= count) throw std::out_of_range("DBGrid::MoveColumn");
    const auto first = columns_.begin();
    // With columns A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C. Equal
    // places change nothing.
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    // The selected field stays selected, so a changed cell text still belongs to it.
    if (selected_ == from) {
        selected_ = to;
    } else if (from < selected_ && selected_ <= to) {
        // In the move from 0 to 2, a selected C goes from 2 to 1; in the move from 3 to 1, a
        // selected B goes from 1 to 2.
        --selected_;
    } else if (to <= selected_ && selected_ < from) {
        ++selected_;
    }
    ColumnsChanged();
}

void DBGrid::ColumnsChanged()
{
    editor_.Place();
    Invalidate();
}

void DBGrid::SetOptions(const GridOptions& options)
{
    options_ = options;
    if (!options_.editing) editor_.Close();
    ScrollLater();
    editor_.Place();
    Invalidate();
}

void DBGrid::SetBorderStyle(BorderStyle style)
{
    borderStyle_ = style;
    ScrollLater();
    editor_.Place();
    Invalidate();
}

void DBGrid::SetCtl3D(bool ctl3D)
{
    ctl3D_ = ctl3D;
    ScrollLater();
    editor_.Place();
    Invalidate();
}

void DBGrid::SetDefaultRowHeight(int height)
{
    // At least 1, because VisibleRowCount divides by the row pitch.
    rowHeight_ = std::max(1, height);
    ScrollLater();
    editor_.Place();
    Invalidate();
}

// All titles share the height of the tallest title font plus 4: fonts of 13 and 16 give 20.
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

void DBGrid::ScaleFonts(double ratio)
{
    Control::ScaleFonts(ratio);
    titleFont_.height = static_cast<int>(std::lround(titleFont_.height * ratio));
    // Columns without a title font of their own follow titleFont_, scaled just above.
    // ScaleTitleFont reports nothing to the grid, so the calls below cover all columns at once.
    for (auto& column : columns_) column->ScaleTitleFont(ratio);
    ScrollLater();
    editor_.Place();
    Invalidate();
}

Field* DBGrid::SelectedField() const
{
    // Column() throws on a bad index, and selected_ is 0 even in a grid without columns.
    if (selected_ < 0 || selected_ >= ColumnCount()) return nullptr;
    return Fields(selected_);
}

void DBGrid::SetEditorMode(bool editing)
{
    if (editing) {
        editor_.Open();
    } else {
        // If the field raises here, Close is not reached, which keeps the refused text open for
        // correction.
        editor_.Commit();
        editor_.Close();
    }
}

// ---- layout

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
    // The right and bottom edges never fall before the border: a width of 10 with border 2 and a
    // 16-pixel bar would give -8, and becomes 2, an empty area.
    return {border, border, std::max(border, Width() - border - ScrollBarWidth()), std::max(border, Height() - border)};
}

int DBGrid::VisibleRowCount() const
{
    const Rect area = DataArea();
    const int titles = options_.titles ? TitleHeight() + (options_.rowLines ? 1 : 0) : 0;
    // For a height of 200 with border 2, title font 13 and row height 18 with lines, 196 - 18 =
    // 178 pixels remain at a pitch of 19, so 9 whole lines fit.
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

int DBGrid::TopRow() const
{
    ScrollIntoView();
    return topRow_;
}

int DBGrid::Row() const
{
    ScrollIntoView();
    return std::max(0, rows_->CurrentRow() - topRow_) + (options_.titles ? 1 : 0);
}

int DBGrid::ActiveRecord() const
{
    // While a line is drawn the painter's line counts, and the scroll position is left as it is.
    if (painter_.DrawingLine() >= 0) return painter_.DrawingLine();
    ScrollIntoView();
    return std::max(0, rows_->CurrentRow() - topRow_);
}

void DBGrid::ScrollIntoView() const
{
    if (!scrollPending_) return;
    scrollPending_ = false;
    if (!rows_->Active()) {
        topRow_ = 0;
        return;
    }
    const int count = rows_->RowCount();
    // With 0 the test below would put the top line one past the current one.
    const int visible = std::max(1, VisibleRowCount());
    const int current = rows_->CurrentRow();
    if (current >= 0 && current < topRow_) topRow_ = current;
    // With 9 lines visible and the current row 12, the top becomes 4, showing rows 4 to 12.
    if (current >= topRow_ + visible) topRow_ = current - visible + 1;
    // Avoids blank lines at the end after rows have gone: with 10 rows left and 9 visible, a top
    // of 5 falls back to 1.
    topRow_ = std::clamp(topRow_, 0, std::max(0, count - visible));
    if (current >= 0 && current < topRow_) topRow_ = current;
}

void DBGrid::Resized()
{
    ScrollLater();
    editor_.Place();
}

// ---- painting

void DBGrid::Paint(Canvas& canvas)
{
    // As the set stands now, whatever was reported.
    ScrollLater();
    ScrollIntoView();
    painter_.Paint(canvas);
    scrollBar_.Paint(canvas);
}

void DBGrid::DefaultDrawColumnCell(Canvas& canvas, const Rect& rect, int, DBGridColumn& column, GridDrawState)
{
    DBGridPainter::DrawCell(canvas, rect, column);
}

// ---- the mouse

void DBGrid::MouseDown(Point p, MouseButton button, ShiftState)
{
    // On a closed set no title drag starts either.
    if (button != MouseButton::Left || !rows_->Active()) return;
    if (StartTitleDrag(p)) return;
    switch (scrollBar_.PartAt(p)) {
    case DBGridScrollBar::Part::Outside: ClickCell(p); break;
    case DBGridScrollBar::Part::LineUp: MoveUp(); break;
    case DBGridScrollBar::Part::LineDown: MoveDown(); break;
    case DBGridScrollBar::Part::PageUp: MovePage(-1); break;
    case DBGridScrollBar::Part::PageDown: MovePage(1); break;
    case DBGridScrollBar::Part::Thumb: break;
    }
}

int DBGrid::TitleAt(Point p) const
{
    if (!options_.titles) return -1;
    const Rect area = DataArea();
    for (int column = 0; column < ColumnCount(); ++column)
        if (TitleRect(column).Intersect(area).Contains(p)) return column;
    return -1;
}

bool DBGrid::StartTitleDrag(Point p)
{
    const Rect area = DataArea();
    if (!options_.titles || p.y < area.top || p.y >= area.top + TitleHeight()) return false;
    for (int column = 0; column < ColumnCount(); ++column) {
        // Borders are tried before moving, so a title's edge resizes even with columnMoving on. A
        // right edge at 62 is caught from 60 to 64.
        if (std::abs(p.x - TitleRect(column).right) > 2) continue;
        resizing_ = column;
        resizeFromX_ = p.x;
        resizeFromWidth_ = columns_[column]->Width();
        return true;
    }
    if (options_.columnMoving) moving_ = TitleAt(p);
    return moving_ >= 0;
}

void DBGrid::MouseMove(Point p, ShiftState)
{
    if (resizing_ < 0 || resizing_ >= ColumnCount()) return;
    // Measured from where the drag began, so clamped steps add no error: a width of 60 grabbed at
    // 62 becomes 80 at 82, and 1 at 0.
    columns_[resizing_]->SetWidth(std::max(1, resizeFromWidth_ + p.x - resizeFromX_));
}

void DBGrid::MouseUp(Point p, MouseButton button, ShiftState shift)
{
    if (resizing_ >= 0) {
        resizing_ = -1;
        return;
    }
    if (moving_ >= 0) {
        // Cleared before the move, so the drag is over even if the title is dropped elsewhere. A
        // drop off the titles or on its own title goes on as an ordinary release.
        const int from = std::exchange(moving_, -1);
        const int to = TitleAt(p);
        if (to >= 0 && to != from) {
            MoveColumn(from, to);
            return;
        }
    }
    Control::MouseUp(p, button, shift);
}

}  // namespace scholing
