/*
 * Shows a picture as a button whose look follows two flags set by the mouse handlers: pressed_
 * between press and release, hot_ while the pointer is over it. A left press only sets pressed_;
 * the release clears it and passes the event to Control.
 */
#include "forms/SpeedButton.h"

#include "forms/Canvas.h"
#include "forms/NodeBuilder.h"

namespace scholing {

SpeedButton::SpeedButton(Control* parent, std::string name) : Control(parent, std::move(name))
{
    SetParentColor(true);
    SetAcceptsControls(false);
}

void SpeedButton::SetGlyph(const Image& glyph)
{
    glyph_ = glyph;
    Invalidate();
}

void SpeedButton::SetFlat(bool flat)
{
    flat_ = flat;
    Invalidate();
}

void SpeedButton::Paint(Canvas& canvas)
{
    const Rect all{0, 0, Width(), Height()};
    canvas.FillRect(all, GetColor());
    if (pressed_) {
        canvas.DrawBevel(all, BevelStyle::Lowered);
    } else if (!flat_ || hot_) {
        canvas.DrawBevel(all, BevelStyle::Raised);
    }
    // A pressed picture moves one pixel right and down: 16 wide in a button of 24, it starts at 5
    // instead of 4.
    const int shift = pressed_ ? 1 : 0;
    canvas.Draw({(Width() - glyph_.width) / 2 + shift, (Height() - glyph_.height) / 2 + shift}, glyph_);
}

void SpeedButton::MouseDown(Point, MouseButton button, ShiftState)
{
    if (button != MouseButton::Left) return;
    pressed_ = true;
    Invalidate();
}

void SpeedButton::MouseUp(Point p, MouseButton button, ShiftState shift)
{
    const bool wasPressed = pressed_;
    pressed_ = false;
    Invalidate();
    // A release without a press on this button stops here. The flag is cleared before the call, so
    // code run from Control::MouseUp finds the button up.
    if (wasPressed) Control::MouseUp(p, button, shift);
}

void SpeedButton::MouseMove(Point p, ShiftState)
{
    const bool hot = Rect{0, 0, Width(), Height()}.Contains(p);
    // Moves arrive in numbers; only crossing the edge needs a repaint.
    if (hot == hot_) return;
    hot_ = hot;
    Invalidate();
}

void SpeedButton::MouseLeave()
{
    hot_ = false;
    Invalidate();
}

void SpeedButton::Describe(NodeBuilder& node) const
{
    node.SetRole(NodeRole::Button);
    node.Node().action = NodeAction::Press;
    node.AddShownTexts();
}

}  // namespace scholing
