/*
 * Draws the grid from back to front: background and border over the whole control, then titles and
 * lines clipped to the data area. PaintLines walks the rows on screen and has GridRows show each
 * one while PaintLine draws its cells, so a column's field yields that row's value without the
 * current row being moved by the painter. Each cell gets its colours, then the grid's default
 * drawing, then the draw event on top. drawingLine_ is set for the duration of a line and must be
 * back at -1 when painting ends.
 */
#include "forms/DBGridPainter.h"

#include "forms/Canvas.h"
#include "forms/DBGrid.h"
#include "forms/InplaceEditor.h"
#include "tablestore/Field.h"

namespace scholing {

DBGridPainter::DBGridPainter(DBGrid& grid) : grid_(grid) {}

void DBGridPainter::Paint(Canvas& canvas)
{
    PaintBorder(canvas);
    // The border is painted before this point because the clip that follows would cut it off.
    const SavedCanvas saved(canvas);
    canvas.IntersectClip(grid_.DataArea());
    if (grid_.Options().titles) PaintTitles(canvas);
    PaintLines(canvas);
}

void DBGridPainter::PaintBorder(Canvas& canvas)
{
    const Rect all{0, 0, grid_.Width(), grid_.Height()};
    canvas.FillRect(all, grid_.GetColor());
    if (grid_.GetBorderStyle() != BorderStyle::Single) return;
    if (grid_.Ctl3D()) {
        canvas.DrawEdge(all, Canvas::ButtonShadow, Canvas::ButtonHighlight);
        canvas.DrawEdge(all.Inflate(-1, -1), Color{64, 64, 64}, Color{212, 208, 200});
    } else {
        canvas.FrameRect(all, Color{0, 0, 0});
    }
}

void DBGridPainter::PaintTitles(Canvas& canvas)
{
    const Rect area = grid_.DataArea();
    const bool colLines = grid_.Options().colLines;
    for (int column = 0; column < grid_.ColumnCount(); ++column) {
        const DBGridColumn& col = grid_.Column(column);
        const Rect cell = grid_.TitleRect(column);
        // Titles run from left to right, so the first one starting beyond the area ends the loop.
        if (cell.left >= area.right) break;
        canvas.FillRect(cell, col.TitleColor());
        canvas.DrawBevel(cell, BevelStyle::Raised);
        const Font& font = col.TitleFont();
        const std::string& text = col.TitleCaption();
        {
            const SavedCanvas saved(canvas);
            // Keeps a caption wider than its cell from running into the next title; the block ends
            // before the column line is drawn, as that lies one pixel outside the cell.
            canvas.IntersectClip(cell);
            const int left = TitleTextLeft(canvas, column, canvas.TextExtent(text, font).width);
            canvas.TextOut({left, cell.top + 2}, text, font, std::nullopt);
        }
        if (colLines) canvas.FillRect({cell.right, cell.top, cell.right + 1, cell.bottom}, LineColor);
    }
    if (grid_.Options().rowLines) {
        const int y = area.top + grid_.TitleHeight();
        canvas.FillRect({area.left, y, area.right, y + 1}, LineColor);
    }
}

// For a right-aligned title in a cell from 100 to 160 with text 40 wide, the text starts at 160 -
// 2 - 40 = 118. If the next title is left-aligned and a blank is 3 wide, it starts at 115, and
// that next title moves 3 to the right as well.
int DBGridPainter::TitleTextLeft(Canvas& canvas, int column, int textWidth) const
{
    const DBGridColumn& col = grid_.Column(column);
    const Rect cell = grid_.TitleRect(column);
    // Two texts at one border, as a drag can bring together, would run into one word.
    const auto aligned = [&](int neighbour, TextAlign alignment) {
        // The outermost columns have no neighbour on one side, so an index of -1 or ColumnCount()
        // counts as not aligned and adds no blank.
        if (neighbour < 0 || neighbour >= grid_.ColumnCount()) return false;
        return grid_.Column(neighbour).TitleAlignment() == alignment;
    };
    const int blank = canvas.TextExtent(" ", col.TitleFont()).width;
    switch (col.TitleAlignment()) {
    case TextAlign::Left: return cell.left + 2 + (aligned(column - 1, TextAlign::Right) ? blank : 0);
    case TextAlign::Right: return cell.right - 2 - textWidth - (aligned(column + 1, TextAlign::Left) ? blank : 0);
    case TextAlign::Center: break;
    }
    return cell.left + (cell.Width() - textWidth) / 2;
}

void DBGridPainter::PaintLines(Canvas& canvas)
{
    GridRows& rows = grid_.Rows();
    if (!rows.Active() || grid_.ColumnCount() == 0) return;
    const Rect area = grid_.DataArea();
    const GridOptions& options = grid_.Options();
    const int count = rows.RowCount();
    const int current = rows.CurrentRow();
    const InplaceEditor* editor = grid_.GetInplaceEditor();
    // The in-place editor may hold the focus in the grid's stead; the selected cell then still has
    // to look focused.
    const bool focused = grid_.Focused() || (editor && editor->Focused());
    // Resets the line number through its destructor, so it also happens when a field or a draw
    // event throws.
    struct EndDrawing {
        int& line;
        ~EndDrawing() { line = -1; }
    } endDrawing{drawingLine_};
    const Rect clip = canvas.ClipRect();
    for (int line = 0; line < grid_.VisibleRowCount() && grid_.TopRow() + line < count; ++line) {
        const int row = grid_.TopRow() + line;
        drawingLine_ = line;
        const Rect first = grid_.CellRect(0, line);
        // A line the painting does not reach is neither read nor drawn.
        if (!Rect{area.left, first.top, area.right, first.bottom + 1}.Intersect(clip).IsEmpty()) {
            // The row's values are shown only while this call runs, so all reading of fields for
            // the line has to happen inside the lambda.
            rows.WithRowShown(row, [&] { PaintLine(canvas, line, row == current, focused); });
        }
        if (options.rowLines) canvas.FillRect({area.left, first.bottom, area.right, first.bottom + 1}, LineColor);
    }
}

void DBGridPainter::PaintLine(Canvas& canvas, int line, bool current, bool focused)
{
    const Rect area = grid_.DataArea();
    const Rect clip = canvas.ClipRect();
    for (int column = 0; column < grid_.ColumnCount(); ++column) {
        const Rect cell = grid_.CellRect(column, line);
        if (cell.left >= area.right) break;
        // Inflated by one pixel so that a repaint touching only the column line beside the cell
        // still draws it.
        if (cell.Inflate(1, 1).Intersect(clip).IsEmpty()) continue;
        DBGridColumn& col = grid_.Column(column);
        GridDrawState state;
        state.selected = current && column == grid_.SelectedIndex();
        state.focused = state.selected && focused;
        {
            const SavedCanvas saved(canvas);
            canvas.IntersectClip(cell);
            canvas.SetBrushColor(grid_.GetColor());
            canvas.SetFont(grid_.GetFont());
            // Only a focused selected cell is highlighted here; without focus it keeps the grid's
            // colours, and state.selected is what tells the drawing code about it.
            if (state.focused) {
                canvas.SetBrushColor(HighlightColor);
                canvas.GetFont().color = HighlightTextColor;
            }
            grid_.DefaultDrawColumnCell(canvas, cell, column, col, state);
            // Runs after the default drawing, so a handler paints over a finished cell and is held
            // to the cell by the clip.
            if (grid_.OnDrawColumnCell) grid_.OnDrawColumnCell(grid_, canvas, cell, column, col, state);
        }
        if (grid_.Options().colLines) canvas.FillRect({cell.right, cell.top, cell.right + 1, cell.bottom + 1}, LineColor);
    }
}

void DBGridPainter::DrawCell(Canvas& canvas, const Rect& rect, const DBGridColumn& column)
{
    canvas.FillRect(rect);
    const Field* field = column.GetField();
    // A column without a field shows just its background, which is why the fill comes first.
    if (!field) return;
    const std::string text = field->DisplayText();
    const Font& font = canvas.GetFont();
    const int width = canvas.TextExtent(text, font).width;
    int x = rect.left + 2;
    // Text wider than the cell starts left of it and loses its beginning: a cell from 0 to 50 with
    // text 70 wide gives 50 - 2 - 70 = -22. Centred text loses both ends.
    if (column.Alignment() == TextAlign::Right) x = rect.right - 2 - width;
    if (column.Alignment() == TextAlign::Center) x = rect.left + (rect.Width() - width) / 2;
    const SavedCanvas saved(canvas);
    canvas.IntersectClip(rect);
    canvas.TextOut({x, rect.top + 2}, text, font, std::nullopt);
}

}  // namespace scholing
