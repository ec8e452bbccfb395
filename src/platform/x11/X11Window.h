#pragma once
// One top-level X window per form. Its events are decoded into calls of the form's
// WindowClient; nothing is routed, focused or drawn here. Painting goes into a cairo image
// (the back buffer) that is put on the window.
//
// The server applies geometry later than we ask for it, so the window keeps the geometry it
// asked for and reports it at once, as Windows does; what the window manager makes of it
// arrives as a configure event and is reported then. The window never destroys or hides
// itself: the close box reaches the client as SystemCommand::Close, and so does Alt+F4 where
// no window manager takes it first.
//
// To a window manager it is a dialog, transient for the host's window when the backend knows
// one, with the boxes its style asks for. Its frame is asked for before it shows and kept on
// the screen: the outer bounds asked for stay what they were when the frame becomes known.
// Where an accessibility bus runs, its tree is served over AT-SPI (X11Accessible.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/NativeWindow.h"
#include "forms/WindowClient.h"
#include "platform/cairo/CairoSurface.h"
#include "platform/x11/X11Accessible.h"

union _XEvent;

namespace scholing {

class X11Backend;

class X11Window final : public NativeWindow {
public:
    X11Window(X11Backend& backend, WindowClient& client, const WindowStyle& style);
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;
    ~X11Window() override;

    void SetCaption(const std::string& caption) override;
    void SetIcon(const Image& icon) override;
    void SetBounds(const Rect& outer) override;
    Rect Bounds() const override;
    void SetSurfaceSize(Size surface) override;
    Size SurfaceSize() const override { return surface_; }
    void Show() override;
    void Hide() override;
    bool Visible() const override { return visible_; }
    void Invalidate(const Rect& surfaceRect) override;
    void Update() override;
    void SetMouseCapture(bool capture) override;
    std::uintptr_t Handle() const override { return window_; }

    // What the window shows, as painted so far.
    const CairoSurface& BackBuffer() const { return *buffer_; }

    // For the backend.
    void OnEvent(const _XEvent& event);
    void PaintPending();
    // Runs the actions assistive technology asked for since the last call.
    void RunRequestedActions();
    void SetTransientFor(unsigned long owner);

private:
    // The window manager's frame around the surface.
    struct Frame {
        int left = 0, right = 0, top = 0, bottom = 0;
    };

    void Place(Point surfaceTopLeft, Size surface);
    void SizeHints(Point surfaceTopLeft, Size surface);
    void Reconfigured(Point surfaceTopLeft, Size surface);
    void ReadFrame();
    Rect OnScreen(const Rect& outer) const;
    void SetActive(bool active);
    void OnKey(const _XEvent& event, bool down);
    void TakeFocus();

    X11Backend& backend_;
    WindowClient& client_;
    WindowStyle style_;
    unsigned long window_ = 0;
    std::unique_ptr<CairoSurface> buffer_;
    Rect dirty_;  // surface pixels the client has yet to paint into the buffer
    Rect shown_;  // buffer pixels yet to be put on the window
    Point surfaceTopLeft_;
    Size surface_{1, 1};
    Frame frame_;
    unsigned long placedSerial_ = 0;  // the request of our last placement
    Size placedSize_;                 // the size it asked of the server
    bool placementPending_ = false;   // that size has not come back yet
    bool visible_ = false;
    bool mapped_ = false;
    bool active_ = false;
    bool captured_ = false;
    std::unique_ptr<X11Accessible> accessible_;  // null without an accessibility bus
    std::vector<int> requestedActions_;          // node ids, in the order asked
};

}  // namespace scholing
