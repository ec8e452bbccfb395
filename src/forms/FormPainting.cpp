// The form's painting: the menu bar, the controls from the back to the front (each clipped to
// itself, its children to its client area, then what it paints on its parent) and the open
// drop-down; and what asks for it.

#include <exception>

#include "base/Errors.h"
#include "forms/Application.h"
#include "forms/Canvas.h"
#include "forms/Form.h"
#include "forms/MainMenu.h"
#include "forms/WindowTreeCache.h"

namespace scholing {

// Marks every control's description as changed, where ControlChanged marks just one. Both turn
// client into surface coordinates by adding the menu bar's height.
void Form::InvalidateClient(const Rect& clientRect)
{
    treeCache_->AllChanged();
    native_->Invalidate(clientRect.Offset(0, MenuBarHeight()));
}

void Form::ControlChanged(const Control& control, const Rect& clientRect)
{
    treeCache_->Changed(control);
    native_->Invalidate(clientRect.Offset(0, MenuBarHeight()));
}

void Form::UpdateNow()
{
    native_->Update();
}

void Form::PaintSurface(Canvas& canvas, const Rect& dirty)
{
    const int menuHeight = MenuBarHeight();
    // Each SavedCanvas restores clip and origin at the end of its block, so bar, client area and
    // drop-down all start from surface coordinates clipped to the dirty part.
    const SavedCanvas surface(canvas);
    canvas.IntersectClip(dirty);
    if (menu_) {
        const SavedCanvas bar(canvas);
        canvas.IntersectClip({0, 0, clientSize_.width, menuHeight});
        menu_->PaintBar(canvas, {0, 0, clientSize_.width, menuHeight});
    }
    {
        const SavedCanvas client(canvas);
        canvas.Translate(0, menuHeight);
        canvas.IntersectClip(ClientRect());
        Control::Paint(canvas);
        PaintControl(*this, canvas);
    }
    // Last and outside the client block, so an open drop-down lies over the controls and is not
    // cut off at the client area.
    if (menu_) menu_->PaintDropDown(canvas);
}

// Expects the canvas origin at the control's client corner. For a child at (10, 20) with a client
// area starting at (2, 2), the child paints from (10, 20) and its own children from (12, 22).
void Form::PaintControl(Control& control, Canvas& canvas)
{
    for (Control* child : control.Children()) {
        if (!child->Visible()) continue;
        const Rect bounds = child->BoundsRect();
        if (bounds.Intersect(canvas.ClipRect()).IsEmpty()) continue;
        const SavedCanvas own(canvas);
        canvas.Translate(bounds.left, bounds.top);
        canvas.IntersectClip({0, 0, bounds.Width(), bounds.Height()});
        child->Paint(canvas);
        if (!child->Children().empty()) {
            const Rect client = child->ClientRect();
            const SavedCanvas inside(canvas);
            canvas.Translate(client.left, client.top);
            canvas.IntersectClip({0, 0, client.Width(), client.Height()});
            PaintControl(*child, canvas);
        }
    }
    // A second pass, so that what a child paints on its parent lies over all siblings. It is
    // clipped to the parent only, and children outside the clip are not skipped, since this
    // painting may reach beyond their bounds.
    for (Control* child : control.Children())
        if (child->Visible()) {
            const SavedCanvas onParent(canvas);
            child->PaintOnParent(canvas);
        }
}

void Form::HandlePaint(Canvas& canvas, const Rect& dirty)
{
    application_.Dispatch([&] {
        // Caught inside the dispatched block, so a failed paint goes to HandlePaintFailure; a
        // SilentAbort ends the paint without a report.
        try {
            PaintSurface(canvas, dirty);
        } catch (const SilentAbort&) {
        } catch (const std::exception& failure) {
            application_.HandlePaintFailure(failure);
        }
    });
}

}  // namespace scholing
