#include "forms/Panel.h"

namespace scholing {

Panel::Panel(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void Panel::SetCaption(const std::string& caption)
{
    if (caption == caption_) return;
    caption_ = caption;
    Invalidate();
}

void Panel::SetAlignment(TextAlign alignment)
{
    alignment_ = alignment;
    Invalidate();
}

void Panel::SetBevelOuter(Bevel bevel)
{
    bevelOuter_ = bevel;
    Invalidate();
    Realign();
}

void Panel::SetBevelInner(Bevel bevel)
{
    bevelInner_ = bevel;
    Invalidate();
    Realign();
}

void Panel::SetBevelWidth(int width)
{
    bevelWidth_ = std::max(1, width);
    Invalidate();
    Realign();
}

void Panel::SetBorderWidth(int width)
{
    borderWidth_ = std::max(0, width);
    Invalidate();
    Realign();
}

int Panel::EdgeSize() const
{
    int size = borderWidth_;
    if (bevelOuter_ != Bevel::None) size += bevelWidth_;
    if (bevelInner_ != Bevel::None) size += bevelWidth_;
    return size;
}

Rect Panel::AlignRect() const
{
    const int edge = EdgeSize();
    return ClientRect().Inflate(-edge, -edge);
}

void Panel::Paint(Canvas& canvas)
{
    Rect r{0, 0, Width(), Height()};
    canvas.FillRect(r, GetColor());
    const auto bevel = [&](Bevel which) {
        if (which == Bevel::None) return;
        canvas.DrawBevel(r, which == Bevel::Raised ? BevelStyle::Raised : BevelStyle::Lowered, bevelWidth_);
        r = r.Inflate(-bevelWidth_, -bevelWidth_);
    };
    bevel(bevelOuter_);
    r = r.Inflate(-borderWidth_, -borderWidth_);
    bevel(bevelInner_);
    if (caption_.empty()) return;
    const Size extent = canvas.TextExtent(caption_, GetFont());
    int x = r.left;
    if (alignment_ == TextAlign::Center) x = r.left + (r.Width() - extent.width) / 2;
    if (alignment_ == TextAlign::Right) x = r.right - extent.width;
    canvas.Save();
    canvas.IntersectClip(r);
    canvas.TextOut({x, r.top + (r.Height() - extent.height) / 2}, caption_, GetFont(), std::nullopt);
    canvas.Restore();
}

}  // namespace scholing
