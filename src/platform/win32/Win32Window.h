#pragma once
// One top-level window of the system per form. Its window procedure decodes the messages into
// calls of the form's WindowClient; nothing is routed, focused or drawn here. Painting goes
// into a memory bitmap (the back buffer) that the window copies to the screen.
//
// The window never destroys or hides itself: a close box, Alt+F4 or WM_CLOSE from elsewhere
// all reach the client as SystemCommand::Close, and closing is the form's business.
//
// Assistive technology reads the form's tree of nodes through Win32Accessible.

#include <memory>
#include <string>

#include "forms/NativeWindow.h"
#include "forms/WindowClient.h"
#include "platform/win32/GdiSurface.h"
#include "platform/win32/Win32Accessible.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Icon.h"

namespace scholing {

class Win32Backend;

class Win32Window final : public NativeWindow {
public:
    Win32Window(Win32Backend& backend, WindowClient& client, const WindowStyle& style);
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;
    ~Win32Window() override;

    void SetCaption(const std::string& caption) override;
    void SetIcon(const Image& icon) override;
    void SetBounds(const Rect& outer) override;
    Rect Bounds() const override;
    void SetSurfaceSize(Size surface) override;
    Size SurfaceSize() const override;
    void Show() override;
    void Hide() override;
    bool Visible() const override;
    void Invalidate(const Rect& surfaceRect) override;
    void Update() override;
    void SetMouseCapture(bool capture) override;
    std::uintptr_t Handle() const override { return reinterpret_cast<std::uintptr_t>(window_); }

    // What the window shows, as painted so far.
    const GdiSurface& BackBuffer() const { return *buffer_; }

    // The procedure of the form windows' class.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void PaintDirty();
    void OnPositionChanged();
    LRESULT OnSystemCommand(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(Point p, ShiftState shift);
    Size FrameSize() const;

    Win32Backend& backend_;
    WindowClient& client_;
    HWND window_ = nullptr;
    std::unique_ptr<GdiSurface> buffer_;
    Rect dirty_;  // surface pixels the client has yet to paint into the buffer
    std::unique_ptr<Win32Icon> icon_;
    Point reportedTopLeft_;
    Size reportedSurface_;
    bool trackingMouse_ = false;
    std::unique_ptr<Win32Accessible> accessible_;
};

}  // namespace scholing
