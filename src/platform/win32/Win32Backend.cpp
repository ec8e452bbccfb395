/*
 * Runs the toolkit on the Windows message queue: ProcessEvents dispatches to the window
 * procedures, and a message-only window turns Wake into an ordinary queued message. Two flags
 * carry that request: wakePosted_ from posting to delivery, woken_ from delivery until
 * ProcessEvents returns. Errors kept by window procedures are rethrown only after DispatchMessageW
 * or the message box has returned, since an exception must not unwind through the system's frames.
 * Text measuring and the clipboard use the memory DC and the wake window, which live as long as
 * the backend.
 */
#include "platform/win32/Win32Backend.h"

#include <utility>

#include "base/Errors.h"
#include "platform/win32/GdiSurface.h"
#include "platform/win32/Win32Clipboard.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Window.h"

namespace scholing {

namespace {
constexpr UINT WakeMessage = WM_APP;
}  // namespace

Win32Backend::Win32Backend()
    : formClass_(L"Form", &Win32Window::Procedure), wakeClass_(L"Wake", &Win32Backend::WakeProcedure)
{
    measureDc_ = CreateCompatibleDC(nullptr);
    wakeWindow_ = CreateWindowExW(0, wakeClass_.Name(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  wakeClass_.Instance(), nullptr);
    // No destructor runs for a constructor that throws, so whichever of the two was made is
    // released here.
    if (!wakeWindow_ || !measureDc_) {
        if (wakeWindow_) DestroyWindow(wakeWindow_);
        if (measureDc_) DeleteDC(measureDc_);
        throw Error("Venster kan niet worden aangemaakt");
    }
    // Messages sent during CreateWindowExW came before this pointer was set; WakeProcedure passes
    // those to DefWindowProcW.
    SetWindowLongPtrW(wakeWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Backend::~Win32Backend()
{
    DestroyWindow(wakeWindow_);
    DeleteDC(measureDc_);
}

std::unique_ptr<NativeWindow> Win32Backend::CreateNativeWindow(WindowClient& client, const WindowStyle& style)
{
    return std::make_unique<Win32Window>(*this, client, style);
}

MessageAnswer Win32Backend::ShowMessageBox(NativeWindow* owner, const std::string& caption, const std::string& text,
                                           MessageIcon icon, MessageButtons buttons)
{
    const HWND ownerWindow = owner ? reinterpret_cast<HWND>(owner->Handle()) : nullptr;
    const MessageAnswer answer = ShowWin32MessageBox(ownerWindow, caption, text, icon, buttons);
    // The box's own loop painted our windows meanwhile.
    RaiseKeptError();
    return answer;
}

bool Win32Backend::ProcessEvents(bool wait)
{
    // MWMO_INPUTAVAILABLE also returns for messages already seen but still queued, such as those
    // left behind when a wake ended the previous loop. A wake already delivered skips the wait.
    if (wait && !woken_) MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message{};
    // woken_ is tested before each peek, so the messages behind a wake stay queued for the next
    // call.
    while (!woken_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        RaiseKeptError();
    }
    woken_ = false;
    return true;
}

void Win32Backend::Wake()
{
    // One queued message serves all calls made until it is delivered.
    if (wakePosted_) return;
    // Stays false when posting fails, so a later Wake tries again.
    wakePosted_ = PostMessageW(wakeWindow_, WakeMessage, 0, 0) != FALSE;
}

LRESULT CALLBACK Win32Backend::WakeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    auto* self = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WakeMessage) {
        // Also when a message box's loop delivers it: the next ProcessEvents must not wait.
        self->wakePosted_ = false;
        self->woken_ = true;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

Size Win32Backend::ScreenSize() const
{
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int Win32Backend::VerticalScrollBarWidth() const
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

void Win32Backend::Beep()
{
    MessageBeep(MB_OK);
}

void Win32Backend::SetForeignWindowVisible(std::uintptr_t handle, bool visible)
{
    const auto window = reinterpret_cast<HWND>(handle);
    if (!window || !IsWindow(window)) return;
    ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
}

Size Win32Backend::MeasureText(const std::string& text, const Font& font) const
{
    return fonts_.MeasureText(measureDc_, text, font);
}

std::unique_ptr<RasterSurface> Win32Backend::CreateRasterSurface(Size size)
{
    return std::make_unique<GdiSurface>(size, fonts_);
}

std::string Win32Backend::ClipboardText()
{
    return ReadClipboardText(wakeWindow_);
}

void Win32Backend::SetClipboardText(const std::string& text)
{
    WriteClipboardText(wakeWindow_, text);
}

void Win32Backend::KeepError(std::exception_ptr error) noexcept
{
    if (!keptError_) keptError_ = std::move(error);
}

void Win32Backend::RaiseKeptError()
{
    if (!keptError_) return;
    // The slot is emptied before the throw, so an error is raised once and the next one can be
    // kept.
    std::rethrow_exception(std::exchange(keptError_, nullptr));
}

}  // namespace scholing
