#pragma once
// The backend of real Windows: one system window per form, GDI painting, the system's message
// boxes and clipboard, its message queue as the event loop. Runs on the thread that creates it; every window
// it makes belongs to that thread.
//
// The event loop delivers the queue's messages in the system's order. A Wake posts a message
// of its own, so ProcessEvents returns once that is delivered: after the typed character of
// the key whose handling asked for it (posted before it), before the input still waiting.

#include <exception>
#include <memory>
#include <optional>

#include "forms/Backend.h"
#include "platform/win32/GdiFonts.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/WindowClassRegistration.h"

namespace scholing {

class Win32Backend final : public Backend {
public:
    Win32Backend();
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;
    ~Win32Backend() override;

    std::unique_ptr<NativeWindow> CreateNativeWindow(WindowClient& client, const WindowStyle& style) override;
    MessageAnswer ShowMessageBox(NativeWindow* owner, const std::string& caption, const std::string& text,
                                 MessageIcon icon, MessageButtons buttons) override;
    bool ProcessEvents(bool wait) override;
    void Wake() override;
    Size ScreenSize() const override;
    int VerticalScrollBarWidth() const override;
    void Beep() override;
    void SetForeignWindowVisible(std::uintptr_t handle, bool visible) override;
    Size MeasureText(const std::string& text, const Font& font) const override;
    std::unique_ptr<RasterSurface> CreateRasterSurface(Size size) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;

    // For the windows of this backend.
    const WindowClassRegistration& FormClass() const { return formClass_; }
    const GdiFonts& Fonts() const { return fonts_; }
    // An error caught in a window procedure; the first one waits to be raised again.
    void KeepError(std::exception_ptr error) noexcept;
    // Raises the kept error, if any, now that the system's frames are behind us.
    void RaiseKeptError();

private:
    static LRESULT CALLBACK WakeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

    GdiFonts fonts_;
    HDC measureDc_ = nullptr;
    WindowClassRegistration formClass_;
    WindowClassRegistration wakeClass_;
    HWND wakeWindow_ = nullptr;  // also the owner of what we put on the clipboard
    bool wakePosted_ = false;
    bool woken_ = false;  // the wake message has been delivered since ProcessEvents last returned
    std::exception_ptr keptError_;
};

}  // namespace scholing
