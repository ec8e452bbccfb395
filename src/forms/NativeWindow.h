#pragma once
// One top-level window of a backend, owned by the toolkit's form. Bounds are the outer frame
// in screen pixels; the surface is the drawable area inside the frame (the form's menu bar and
// client area), whose size the toolkit sets through SetSurfaceSize.
//
// Final: this interface changes only by additions.

#include <cstdint>
#include <string>

#include "forms/Geometry.h"
#include "forms/Image.h"

namespace scholing {

// The frame a form asks for. Forms of this system have a single, fixed border with the system
// menu and a context-help button; the other combinations are not needed.
struct WindowStyle {
    bool sizeable = false;
    bool systemMenu = true;
    bool helpButton = true;
    bool minimizeBox = false;
    bool maximizeBox = false;
};

class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetIcon(const Image& icon) = 0;

    // Moves and sizes the outer frame; reports Moved and Resized to the client before it
    // returns, as far as position or surface size changed.
    virtual void SetBounds(const Rect& outer) = 0;
    virtual Rect Bounds() const = 0;
    // Sizes the frame so the surface gets this size; the top-left corner stays.
    virtual void SetSurfaceSize(Size surface) = 0;
    virtual Size SurfaceSize() const = 0;

    // Shows the window and makes it the active window (the client is told Activated).
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;

    // Marks part of the surface for painting; the backend calls Paint later.
    virtual void Invalidate(const Rect& surfaceRect) = 0;
    // Paints what is marked, now, before returning.
    virtual void Update() = 0;

    // While captured, mouse input goes to this window even outside it.
    virtual void SetMouseCapture(bool capture) = 0;

    // The window system's handle (HWND on Windows, an X window id, an id in memory on
    // headless).
    virtual std::uintptr_t Handle() const = 0;
};

}  // namespace scholing
