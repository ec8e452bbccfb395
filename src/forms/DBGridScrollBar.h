#pragma once
// The vertical scroll bar of a data grid, right of its lines: two arrow buttons and a thumb
// whose place and size follow the lines on screen among all rows. It paints itself and tells
// which part a mouse press hit; moving is the grid's business.

#include "base/Color.h"
#include "forms/Geometry.h"

namespace scholing {

class Canvas;
class DBGrid;

class DBGridScrollBar {
public:
    enum class Part { Outside, LineUp, LineDown, PageUp, PageDown, Thumb };

    explicit DBGridScrollBar(const DBGrid& grid);

    Rect Bounds() const;
    Rect Thumb() const;
    // A press anywhere in the bar's column of pixels counts as a press on the bar.
    Part PartAt(Point p) const;
    void Paint(Canvas& canvas) const;

    static constexpr Color TrackColor{224, 224, 224};

private:
    const DBGrid& grid_;
};

}  // namespace scholing
