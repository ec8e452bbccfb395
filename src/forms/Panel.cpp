/*
 * Draws a filled area with up to two nested bevels and a caption, and reports how much room is
 * left inside them. The setters store a value and ask for a repaint; the bevel setters also
 * realign, since AlignRect shrinks with EdgeSize. Paint narrows one rectangle bevel by bevel and
 * places the caption in what remains.
 */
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

int Panel::EdgeSize() const
{
    return (bevelOuter_ != Bevel::None ? 1 : 0) + (bevelInner_ != Bevel::None ? 1 : 0);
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
    // Shrinks r after each drawn bevel, so the outer one must come first; with both set on a 100
    // by 40 panel the caption gets {2, 2, 98, 38}.
    const auto bevel = [&](Bevel which) {
        if (which == Bevel::None) return;
        canvas.DrawBevel(r, which == Bevel::Raised ? BevelStyle::Raised : BevelStyle::Lowered);
        r = r.Inflate(-1, -1);
    };
    bevel(bevelOuter_);
    bevel(bevelInner_);
    if (caption_.empty()) return;
    const Size extent = canvas.TextExtent(caption_, GetFont());
    int x = r.left;
    if (alignment_ == TextAlign::Center) x = r.left + (r.Width() - extent.width) / 2;
    if (alignment_ == TextAlign::Right) x = r.right - extent.width;
    const SavedCanvas saved(canvas);
    canvas.IntersectClip(r);
    canvas.TextOut({x, r.top + (r.Height() - extent.height) / 2}, caption_, GetFont(), std::nullopt);
}

}  // namespace scholing
