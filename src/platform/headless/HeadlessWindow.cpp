/*
 * Keeps a window's bounds, visibility and dirty area in memory and passes changes and input on to
 * its client. Bounds include the frame, while painting and mouse points use the surface inside it.
 * Invalidate only collects area; the client paints when Update or PaintNow runs, each of which
 * starts the recording anew.
 */
#include "platform/headless/HeadlessWindow.h"

#include "forms/Canvas.h"
#include "platform/headless/HeadlessBackend.h"

namespace scholing {

namespace {
// With borders of 3 and a title of 19 the frame takes 6 across and 25 down.
constexpr int FrameWidth = 2 * HeadlessWindow::BorderWidth;
constexpr int FrameHeight = 2 * HeadlessWindow::BorderWidth + HeadlessWindow::TitleHeight;
}  // namespace

HeadlessWindow::HeadlessWindow(HeadlessBackend& backend, WindowClient& client, std::uintptr_t handle)
    : backend_(backend), client_(client), handle_(handle), bounds_{0, 0, FrameWidth, FrameHeight}
{
    backend_.Register(this);
}

HeadlessWindow::~HeadlessWindow()
{
    backend_.Unregister(this);
}

// The outer size never drops below the frame, so the surface is never negative: 100 by 3 becomes
// 100 by 25, a surface 94 wide and 0 high. The client hears of a new size before a new position,
// and of neither when nothing changed.
void HeadlessWindow::SetBounds(const Rect& outer)
{
    const Rect before = bounds_;
    bounds_ = {outer.left, outer.top, outer.left + std::max(outer.Width(), FrameWidth),
               outer.top + std::max(outer.Height(), FrameHeight)};
    if (bounds_.GetSize() != before.GetSize()) {
        // Comes after bounds_ is set, because Invalidate cuts to the current surface.
        Invalidate({0, 0, SurfaceSize().width, SurfaceSize().height});
        client_.Resized(SurfaceSize());
    }
    if (bounds_.TopLeft() != before.TopLeft()) client_.Moved(bounds_.TopLeft());
}

// The top left corner stays; a surface of 200 by 100 gives a window of 206 by 125.
void HeadlessWindow::SetSurfaceSize(Size surface)
{
    SetBounds(Rect::FromBounds(bounds_.left, bounds_.top, surface.width + FrameWidth, surface.height + FrameHeight));
}

Size HeadlessWindow::SurfaceSize() const
{
    return {bounds_.Width() - FrameWidth, bounds_.Height() - FrameHeight};
}

void HeadlessWindow::Show()
{
    if (visible_) return;
    visible_ = true;
    Invalidate({0, 0, SurfaceSize().width, SurfaceSize().height});
    backend_.Activate(this);
}

void HeadlessWindow::Hide()
{
    if (!visible_) return;
    // Set before Deactivate, which looks for another visible window to activate.
    visible_ = false;
    backend_.Deactivate(this);
}

void HeadlessWindow::Invalidate(const Rect& surfaceRect)
{
    dirty_ = dirty_.Union(surfaceRect.Intersect({0, 0, SurfaceSize().width, SurfaceSize().height}));
}

void HeadlessWindow::Update()
{
    if (!visible_ || dirty_.IsEmpty()) return;
    recording_.Clear();
    Canvas canvas(recording_, dirty_);
    const Rect dirty = dirty_;
    // Emptied before the client paints, so that what it invalidates while painting is kept for the
    // next Update.
    dirty_ = {};
    client_.Paint(canvas, dirty);
}

// Unlike Update it paints a hidden or unchanged window too. The reference is to the window's own
// recording, which the next paint overwrites.
const RecordingDevice& HeadlessWindow::PaintNow()
{
    recording_.Clear();
    const Rect all{0, 0, SurfaceSize().width, SurfaceSize().height};
    Canvas canvas(recording_, all);
    dirty_ = {};
    client_.Paint(canvas, all);
    return recording_;
}

// A key for which CharacterForKey gives 0 sends no Char.
void HeadlessWindow::SendKey(int virtualKey, ShiftState shift)
{
    client_.KeyDown(virtualKey, shift);
    if (const unsigned char c = CharacterForKey(virtualKey, shift)) client_.Char(c);
    client_.KeyUp(virtualKey, shift);
}

void HeadlessWindow::Click(Point surfacePoint, MouseButton button)
{
    client_.MouseMove(surfacePoint, {});
    client_.MouseDown(surfacePoint, button, {});
    client_.MouseUp(surfacePoint, button, {});
}

// The client may refuse the move, and the window then stays where it is. The size is kept, so the
// client gets Moved but not Resized.
void HeadlessWindow::DragTo(Point topLeft)
{
    if (client_.SystemCommandRequested(SystemCommand::Move))
        SetBounds(Rect::FromBounds(topLeft.x, topLeft.y, bounds_.Width(), bounds_.Height()));
}

}  // namespace scholing
