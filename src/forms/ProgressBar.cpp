/*
 * Keeps a position within a range and shows it as a filled strip and, in descriptions, as a
 * percentage. SetRange and SetPosition together hold min_ <= position_ <= max_, which Paint and
 * Describe rely on.
 */
#include "forms/ProgressBar.h"

#include <algorithm>

#include "forms/Canvas.h"
#include "forms/NodeBuilder.h"

namespace scholing {

ProgressBar::ProgressBar(Control* parent, std::string name) : Control(parent, std::move(name))
{
    SetAcceptsControls(false);
}

void ProgressBar::SetRange(int min, int max)
{
    min_ = min;
    // A maximum below the minimum is raised to it, so SetRange(10, 5) gives the empty range 10 to
    // 10; clamp needs its bounds in order.
    max_ = std::max(min, max);
    SetPosition(position_);
    Invalidate();
}

void ProgressBar::SetPosition(int position)
{
    position = std::clamp(position, min_, max_);
    if (position == position_) return;
    position_ = position;
    Invalidate();
}

void ProgressBar::Paint(Canvas& canvas)
{
    const Rect all{0, 0, Width(), Height()};
    canvas.FillRect(all, GetColor());
    canvas.DrawBevel(all, BevelStyle::Lowered);
    const Rect inner = all.Inflate(-1, -1);
    if (max_ == min_ || inner.IsEmpty()) return;
    // Multiplies before dividing, in 64 bits: 100 inner pixels at position 1 of 0 to 3 fill 33.
    const int filled = static_cast<int>(static_cast<long long>(inner.Width()) * (position_ - min_) / (max_ - min_));
    canvas.FillRect({inner.left, inner.top, inner.left + filled, inner.bottom}, BarColor);
}

void ProgressBar::Describe(NodeBuilder& node) const
{
    node.SetRole(NodeRole::ProgressBar);
    const int range = max_ - min_;
    const int percent = range > 0 ? (position_ - min_) * 100 / range : 0;
    node.Node().value = std::to_string(percent) + "%";
    node.AddShownTexts();
}

}  // namespace scholing
