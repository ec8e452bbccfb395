#pragma once
// Paints a data grid: its border, the titles, and the lines on screen cell by cell through the
// default drawing and the grid's draw event. While it draws a line the fields read that line's
// values, and it says which line that is.

#include "base/Color.h"
#include "forms/Geometry.h"

namespace scholing {

class Canvas;
class DBGrid;
class DBGridColumn;

class DBGridPainter {
public:
    explicit DBGridPainter(DBGrid& grid);

    // Everything but the scroll bar.
    void Paint(Canvas& canvas);
    // The line being drawn among the lines on screen, from 0; -1 outside drawing.
    int DrawingLine() const { return drawingLine_; }
    // The field's display text in the column's alignment with a 2-pixel margin, on the
    // canvas brush in the canvas font.
    static void DrawCell(Canvas& canvas, const Rect& rect, const DBGridColumn& column);

    static constexpr Color HighlightColor{0, 0, 128};
    static constexpr Color HighlightTextColor{255, 255, 255};
    static constexpr Color LineColor{192, 192, 192};

private:
    void PaintBorder(Canvas& canvas);
    void PaintTitles(Canvas& canvas);
    // Where a title's text starts: 2 pixels inside its cell in the title's alignment, and a
    // blank further from a border that the neighbour's text also stands at.
    int TitleTextLeft(Canvas& canvas, int column, int textWidth) const;
    void PaintLines(Canvas& canvas);
    // The cells of the line on screen, that of the current row or another.
    void PaintLine(Canvas& canvas, int line, bool current, bool focused);

    DBGrid& grid_;
    int drawingLine_ = -1;
};

}  // namespace scholing
