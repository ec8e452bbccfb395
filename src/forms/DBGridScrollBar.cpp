/*
 * Derives the whole bar from the grid each time it is asked, keeping no position of its own.
 * Bounds places the bar beside the data area, Thumb turns row counts and the top row into pixels,
 * and both hit testing and painting use these two, so what is drawn and what is hit agree.
 */
#include "forms/DBGridScrollBar.h"

#include <algorithm>

#include "forms/Canvas.h"
#include "forms/DBGrid.h"

namespace scholing {

DBGridScrollBar::DBGridScrollBar(const DBGrid& grid) : grid_(grid) {}

Rect DBGridScrollBar::Bounds() const
{
    const Rect area = grid_.DataArea();
    return {area.right, area.top, area.right + grid_.ScrollBarWidth(), area.bottom};
}

Rect DBGridScrollBar::Thumb() const
{
    const Rect bar = Bounds();
    const int width = bar.Width();
    // The arrow buttons are squares as high as the bar is wide, and the track is what remains
    // between them.
    const int trackTop = bar.top + width;
    const int trackHeight = std::max(0, bar.Height() - 2 * width);
    const int count = grid_.Rows().RowCount();
    const int visible = std::max(1, grid_.VisibleRowCount());
    // When all rows fit, the thumb fills the track, which leaves no page area to hit.
    if (count <= visible || trackHeight <= 0) return {bar.left, trackTop, bar.right, trackTop + trackHeight};
    const int thumbHeight = std::max(8, static_cast<int>(static_cast<long long>(trackHeight) * visible / count));
    const int range = std::max(1, count - visible);
    // Widened to long long, as pixels times rows can exceed an int. With a track of 200, 50 rows
    // and 10 visible, the thumb is 40 high; top row 20 puts it at 160 * 20 / 40 = 80, and the last
    // top row, 40, at 160, flush with the track's end.
    const long long travel = static_cast<long long>(trackHeight - thumbHeight) * grid_.TopRow();
    const int top = trackTop + static_cast<int>(travel / range);
    return {bar.left, top, bar.right, top + thumbHeight};
}

DBGridScrollBar::Part DBGridScrollBar::PartAt(Point p) const
{
    const Rect bar = Bounds();
    if (p.x < bar.left || p.x >= bar.right) return Part::Outside;
    const Rect thumb = Thumb();
    if (p.y < bar.top + bar.Width()) return Part::LineUp;
    if (p.y >= bar.bottom - bar.Width()) return Part::LineDown;
    if (p.y < thumb.top) return Part::PageUp;
    if (p.y >= thumb.bottom) return Part::PageDown;
    return Part::Thumb;
}

void DBGridScrollBar::Paint(Canvas& canvas) const
{
    const Rect bar = Bounds();
    const int width = bar.Width();
    canvas.FillRect(bar, TrackColor);
    const Rect up{bar.left, bar.top, bar.right, bar.top + width};
    const Rect down{bar.left, bar.bottom - width, bar.right, bar.bottom};
    for (const Rect& button : {up, down, Thumb()}) {
        canvas.FillRect(button, grid_.FixedColor());
        canvas.DrawBevel(button, BevelStyle::Raised);
    }
    // Arrow heads.
    const int cx = up.left + width / 2;
    // Each step adds a row 2 * i + 1 wide, so 1, 3, 5 and 7 pixels; the upper head grows downward
    // from its tip and the lower one upward.
    for (int i = 0; i < 4; ++i) {
        canvas.FillRect({cx - i, up.top + width / 2 - 2 + i, cx + i + 1, up.top + width / 2 - 1 + i}, Color{0, 0, 0});
        canvas.FillRect({cx - i, down.bottom - width / 2 + 1 - i, cx + i + 1, down.bottom - width / 2 + 2 - i},
                        Color{0, 0, 0});
    }
}

}  // namespace scholing
