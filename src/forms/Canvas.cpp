/*
 * Translates drawing calls from the current origin to device coordinates and passes them on under
 * the clip in force. Save, Restore, Translate and IntersectClip change only the canvas's own
 * state; the device learns of a new clip through ClipDevice, at the next call that draws. A method
 * that draws on the device must therefore call ClipDevice first.
 */
#include "forms/Canvas.h"

#include <cassert>

#include "forms/PaintDevice.h"

namespace scholing {

Canvas::Canvas(PaintDevice& device, const Rect& bounds) : device_(device), deviceClip_(bounds)
{
    state_.clip = bounds;
    device_.SetClip(bounds);
}

void Canvas::ClipDevice()
{
    if (deviceClip_ == state_.clip) return;
    deviceClip_ = state_.clip;
    device_.SetClip(deviceClip_);
}

void Canvas::Save()
{
    saved_.push_back(state_);
}

void Canvas::Restore()
{
    assert(!saved_.empty());
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}

void Canvas::Translate(int dx, int dy)
{
    state_.origin = state_.origin + Point{dx, dy};
}

void Canvas::IntersectClip(const Rect& rect)
{
    // The clip is kept in device coordinates, so a later Translate leaves it where it is;
    // intersecting means it can only shrink until Restore.
    state_.clip = state_.clip.Intersect(ToDevice(rect));
}

Rect Canvas::ClipRect() const
{
    // Back to the caller's coordinates: with the origin at x 10, a device clip from 10 to 60 reads
    // as 0 to 50.
    return state_.clip.Offset(-state_.origin.x, -state_.origin.y);
}

void Canvas::FillRect(const Rect& rect)
{
    FillRect(rect, state_.brushColor);
}

void Canvas::FillRect(const Rect& rect, Color color)
{
    const Rect target = ToDevice(rect).Intersect(state_.clip);
    if (target.IsEmpty()) return;
    ClipDevice();
    device_.FillRect(target, color);
}

void Canvas::FrameRect(const Rect& rect, Color color, int width)
{
    DrawEdge(rect, color, color, width);
}

void Canvas::DrawBevel(const Rect& rect, BevelStyle style, int width)
{
    if (style == BevelStyle::Raised) {
        DrawEdge(rect, ButtonHighlight, ButtonShadow, width);
    } else {
        DrawEdge(rect, ButtonShadow, ButtonHighlight, width);
    }
}

void Canvas::DrawEdge(const Rect& rect, Color topLeft, Color bottomRight, int width)
{
    for (int i = 0; i < width; ++i) {
        // Each turn draws a ring one pixel further in: for a square from 0 to 10 and width 2,
        // columns 0 and 9, then 1 and 8. The bottom and right strips come last and so own the
        // corners they share with the top and left.
        const Rect r = rect.Inflate(-i, -i);
        if (r.IsEmpty()) break;
        FillRect({r.left, r.top, r.right, r.top + 1}, topLeft);
        FillRect({r.left, r.top, r.left + 1, r.bottom}, topLeft);
        FillRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
        FillRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    }
}

void Canvas::LineTo(Point p)
{
    Line(penPosition_, p);
}

void Canvas::Line(Point from, Point to)
{
    ClipDevice();
    device_.DrawLine(ToDevice(from), ToDevice(to), state_.pen.color, state_.pen.width < 1 ? 1 : state_.pen.width);
    // The pen position is relative to the origin and not part of the saved state, so Restore does
    // not bring it back.
    penPosition_ = to;
}

void Canvas::TextOut(Point p, const std::string& text)
{
    std::optional<Color> background;
    if (!state_.brushClear) background = state_.brushColor;
    TextOut(p, text, state_.font, background);
}

void Canvas::TextOut(Point p, const std::string& text, const Font& textFont, std::optional<Color> background)
{
    if (text.empty() || state_.clip.IsEmpty()) return;
    ClipDevice();
    device_.DrawText(ToDevice(p), text, textFont, background);
}

int Canvas::TextWidth(const std::string& text) const
{
    return TextExtent(text).width;
}

int Canvas::TextHeight(const std::string& text) const
{
    return TextExtent(text).height;
}

Size Canvas::TextExtent(const std::string& text) const
{
    return device_.MeasureText(text, state_.font);
}

Size Canvas::TextExtent(const std::string& text, const Font& textFont) const
{
    return device_.MeasureText(text, textFont);
}

void Canvas::Draw(Point p, const Image& image)
{
    if (state_.clip.IsEmpty()) return;
    ClipDevice();
    device_.DrawImage(ToDevice(p), image);
}

}  // namespace scholing
