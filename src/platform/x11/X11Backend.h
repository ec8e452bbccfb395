#pragma once
// The backend of an X server: one connection, one top-level window per form painted by cairo,
// message boxes of our own, the CLIPBOARD selection as the clipboard, the connection and a wake
// pipe as the event loop, which also serves the accessibility bridge's main context where an
// accessibility bus runs (AtkApplication.h).
//
// Errors the server reports for our requests are recorded, never fatal: a plug-in must not take
// its host down over a window id it was handed. Runs on the thread that creates it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/Environment.h"
#include "forms/Backend.h"
#include "platform/cairo/CairoSurface.h"
#include "platform/x11/X11Clipboard.h"

struct _XDisplay;
union _XEvent;

namespace scholing {

class AtkApplication;
class X11Window;

class X11Backend final : public Backend {
public:
    // Opens the display of that name ($DISPLAY when empty); raises Error when it cannot. The
    // environment tells whether an accessibility bus runs (AtkApplication.h).
    explicit X11Backend(const std::string& displayName = {}, const Environment& environment = {});
    X11Backend(const X11Backend&) = delete;
    X11Backend& operator=(const X11Backend&) = delete;
    ~X11Backend() override;

    std::unique_ptr<NativeWindow> CreateNativeWindow(WindowClient& client, const WindowStyle& style) override;
    MessageAnswer ShowMessageBox(NativeWindow* owner, const std::string& caption, const std::string& text,
                                 MessageIcon icon, MessageButtons buttons) override;
    bool ProcessEvents(bool wait) override;
    void Wake() override;
    // The X screen's size, or the one set in its place.
    Size ScreenSize() const override;
    void SetScreenSize(std::optional<Size> screen) { screen_ = screen; }
    int VerticalScrollBarWidth() const override { return 16; }
    void Beep() override;
    void SetForeignWindowVisible(std::uintptr_t handle, bool visible) override;
    Size MeasureText(const std::string& text, const Font& font) const override;
    std::unique_ptr<RasterSurface> CreateRasterSurface(Size size) override;
    std::string ClipboardText() override { return clipboard_.Text(); }
    void SetClipboardText(const std::string& text) override { clipboard_.SetText(text); }

    // For the windows and boxes of this backend, and for tests.
    _XDisplay* XDisplay() const { return display_; }
    // Null where no accessibility bus runs.
    AtkApplication* Accessibility() const { return accessibility_; }
    // The host's window, which our windows are transient for: the last one hidden (0: none).
    unsigned long HostWindow() const { return hostWindow_; }
    unsigned long AtomNamed(const std::string& name);
    // The title bar's text of one of our windows.
    void SetTitle(unsigned long window, const std::string& caption);
    // Runs the requests and waits for the server; false when it refused any of them.
    bool Checked(const std::function<void()>& requests);
    void Register(unsigned long window, X11Window* owner) { windows_[window] = owner; }
    void Unregister(unsigned long window) { windows_.erase(window); }
    // Hands an event to the window of ours it concerns. A modal box passes only what is not
    // input, so the other windows keep painting but take no keys or clicks.
    void Deliver(_XEvent& event, bool inputToo);
    // Puts an area of an image on one of our windows, at the same place.
    void PutOnScreen(unsigned long window, const CairoSurface& image, const Rect& area);
    // Paints what the windows have marked and puts it on the screen.
    void PaintPending();
    // Runs the actions assistive technology asked of the windows.
    void RunRequestedActions();
    // Blocks until the connection has an event (or, with the wake pipe, a Wake came), or
    // assistive technology's requests were served.
    void WaitForEvent(bool orWake);

private:
    _XDisplay* display_ = nullptr;
    AtkApplication* accessibility_ = nullptr;
    unsigned long hostWindow_ = 0;
    std::optional<Size> screen_;
    int wakePipe_[2] = {-1, -1};
    bool wakePending_ = false;
    unsigned wakes_ = 0;
    int refusedRequests_ = 0;
    std::map<unsigned long, X11Window*> windows_;
    std::map<std::string, unsigned long> atoms_;
    mutable std::unique_ptr<CairoSurface> measuringSurface_;
    X11Clipboard clipboard_{*this};
};

}  // namespace scholing
