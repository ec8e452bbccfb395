/*
 * Paints a menu's bar and drop-downs from colours, font and sizes held in the skin, while the
 * items, their places and the chosen index come from the caller on each call. Painting goes from
 * back to front: background, then the highlight, then captions without a background, so the
 * highlight shows behind them.
 */
#include "forms/MenuSkin.h"

#include "forms/Canvas.h"
#include "forms/MenuItem.h"

namespace scholing {

MenuSkin::MenuSkin(std::string name) : Component(std::move(name)) {}

void MenuSkin::PaintBar(Canvas& canvas, const Rect& bar, const std::vector<Rect>& itemRects,
                        const std::vector<MenuItem*>& items, int highlighted) const
{
    canvas.FillRect(bar, color_);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // itemRects runs parallel to items and must be at least as long, as the index is not
        // checked.
        const Rect r = itemRects[i];
        // An index that matches no item, such as -1, highlights nothing.
        if (static_cast<int>(i) == highlighted) {
            canvas.FillRect(r, selectColor_);
            canvas.FrameRect(r, FrameColor);
        }
        Font font = font_;
        if (!items[i]->Enabled()) font.color = DisabledText;
        const Size extent = canvas.TextExtent(items[i]->Caption(), font);
        canvas.TextOut({r.left + (r.Width() - extent.width) / 2, r.top + (r.Height() - extent.height) / 2},
                       items[i]->Caption(), font, std::nullopt);
    }
}

void MenuSkin::PaintDropDown(Canvas& canvas, const Rect& area, const std::vector<MenuItem*>& items, int selected) const
{
    canvas.FillRect(area, color_);
    canvas.FillRect({area.left + 1, area.top + 1, area.left + 1 + iconWidth_, area.bottom - 1}, iconBackColor_);
    canvas.FrameRect(area, Canvas::ButtonShadow);
    // Rows start two pixels inside the area. With the default font height of 11 a row is 22 high,
    // so the second starts at area.top + 24.
    int top = area.top + 2;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Rect r{area.left + 2, top, area.right - 2, top + ItemHeight()};
        if (static_cast<int>(i) == selected) {
            canvas.FillRect(r, selectColor_);
            canvas.FrameRect(r, FrameColor);
        }
        Font font = font_;
        if (!items[i]->Enabled()) font.color = DisabledText;
        const int textTop = r.top + (r.Height() - font.height) / 2;
        canvas.TextOut({r.left + iconWidth_ + 8, textTop}, items[i]->Caption(), font, std::nullopt);
        const std::string shortcut = items[i]->ShortcutText();
        // Measured in the same font as it is drawn, so the shortcut ends 8 pixels before the row's
        // right edge.
        if (!shortcut.empty())
            canvas.TextOut({r.right - 8 - canvas.TextExtent(shortcut, font).width, textTop}, shortcut, font, std::nullopt);
        top += ItemHeight();
    }
}

}  // namespace scholing
