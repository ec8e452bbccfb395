#include "platform/win32/Win32Window.h"

#include <optional>

#include "base/Errors.h"
#include "base/Windows1252.h"
#include "forms/Canvas.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/WideText.h"

namespace scholing {

namespace {

ShiftState KeyboardShiftState()
{
    // One look at the thread's keys: under Wine every look asks its server.
    BYTE keys[256]{};
    if (!GetKeyboardState(keys)) return {};
    const auto down = [&](int key) { return (keys[key] & 0x80) != 0; };
    return {down(VK_SHIFT), down(VK_CONTROL), down(VK_MENU)};
}

ShiftState MouseShiftState(WPARAM keys)
{
    return {(keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, GetKeyState(VK_MENU) < 0};
}

Point MousePoint(LPARAM lParam)
{
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// A typed UTF-16 unit as the Windows-1252 byte the toolkit takes: nothing when there is
// nothing to deliver, 0 for a character the code page cannot hold.
std::optional<unsigned char> TypedCharacter(WPARAM unit)
{
    const auto codePoint = static_cast<char32_t>(unit & 0xFFFF);
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF) return std::nullopt;  // its second half stands for the pair
    if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) return 0;
    // Ctrl+Backspace types DEL, which no control takes as text and no script can type.
    if (codePoint == 0 || codePoint == 0x7F) return std::nullopt;
    return CodePointToWindows1252(codePoint);
}

DWORD WindowStyleBits(const WindowStyle& style)
{
    DWORD bits = WS_OVERLAPPED | WS_CAPTION;
    if (style.systemMenu) bits |= WS_SYSMENU;
    if (style.sizeable) bits |= WS_THICKFRAME;
    if (style.minimizeBox) bits |= WS_MINIMIZEBOX;
    if (style.maximizeBox) bits |= WS_MAXIMIZEBOX;
    return bits;
}

}  // namespace

Win32Window::Win32Window(Win32Backend& backend, WindowClient& client, const WindowStyle& style)
    : backend_(backend), client_(client)
{
    const DWORD bits = WindowStyleBits(style);
    const DWORD extendedBits = style.helpButton ? WS_EX_CONTEXTHELP : 0;
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, bits, FALSE, extendedBits);
    window_ = CreateWindowExW(extendedBits, backend_.FormClass().Name(), L"", bits, 0, 0, frame.right - frame.left,
                              frame.bottom - frame.top, nullptr, nullptr, backend_.FormClass().Instance(), nullptr);
    if (!window_) throw Error("Venster kan niet worden aangemaakt");
    accessible_ = std::make_unique<Win32Accessible>(window_, [this] { return client_.DescribeTree(); });
    // Messages reach this object only from here on, when it is complete.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    reportedTopLeft_ = Bounds().TopLeft();
    reportedSurface_ = SurfaceSize();
    buffer_ = std::make_unique<GdiSurface>(reportedSurface_, backend_.Fonts());
    dirty_ = {0, 0, reportedSurface_.width, reportedSurface_.height};
}

Win32Window::~Win32Window()
{
    // The client hears nothing of the window's going away, as with every backend.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    accessible_.reset();
}

LRESULT CALLBACK Win32Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        // No exception unwinds through the system's frames; the backend raises it again once
        // the system has returned to our own code. The message counts as handled, so a failed
        // close never falls back to destroying the window.
        self->backend_.KeepError(std::current_exception());
        if (message == WM_PAINT) ValidateRect(window, nullptr);
        return 0;
    }
}

LRESULT Win32Window::Default(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT Win32Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the back buffer covers every pixel
    case WM_KEYDOWN:
        client_.KeyDown(static_cast<int>(wParam), KeyboardShiftState());
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4, Alt+Space and F10 go on to the system, which turns them into commands.
        client_.KeyDown(static_cast<int>(wParam), KeyboardShiftState());
        return Default(message, wParam, lParam);
    case WM_KEYUP:
        client_.KeyUp(static_cast<int>(wParam), KeyboardShiftState());
        return 0;
    case WM_SYSKEYUP:
        client_.KeyUp(static_cast<int>(wParam), KeyboardShiftState());
        return Default(message, wParam, lParam);
    case WM_CHAR:
        if (const std::optional<unsigned char> character = TypedCharacter(wParam)) {
            // What the toolkit's code page cannot hold goes no further than a beep.
            if (*character != 0) {
                client_.Char(*character);
            } else {
                backend_.Beep();
            }
        }
        return 0;
    case WM_LBUTTONDOWN:
        client_.MouseDown(MousePoint(lParam), MouseButton::Left, MouseShiftState(wParam));
        return 0;
    case WM_RBUTTONDOWN:
        client_.MouseDown(MousePoint(lParam), MouseButton::Right, MouseShiftState(wParam));
        return 0;
    case WM_MBUTTONDOWN:
        client_.MouseDown(MousePoint(lParam), MouseButton::Middle, MouseShiftState(wParam));
        return 0;
    case WM_LBUTTONUP:
        client_.MouseUp(MousePoint(lParam), MouseButton::Left, MouseShiftState(wParam));
        return 0;
    case WM_RBUTTONUP:
        client_.MouseUp(MousePoint(lParam), MouseButton::Right, MouseShiftState(wParam));
        return 0;
    case WM_MBUTTONUP:
        client_.MouseUp(MousePoint(lParam), MouseButton::Middle, MouseShiftState(wParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(MousePoint(lParam), MouseShiftState(wParam));
        return 0;
    case WM_MOUSELEAVE:
        trackingMouse_ = false;
        client_.MouseLeave();
        return 0;
    case WM_ACTIVATE: {
        // The default gives the window the keyboard focus first.
        const LRESULT result = Default(message, wParam, lParam);
        if (LOWORD(wParam) == WA_INACTIVE) {
            client_.Deactivated();
        } else {
            client_.Activated();
        }
        return result;
    }
    case WM_WINDOWPOSCHANGED:
        OnPositionChanged();
        return Default(message, wParam, lParam);
    case WM_SYSCOMMAND:
        return OnSystemCommand(wParam, lParam);
    case WM_CLOSE:
        client_.SystemCommandRequested(SystemCommand::Close);
        return 0;
    case WM_GETOBJECT:
        if (const std::optional<LRESULT> answer = accessible_->Answer(wParam, lParam)) return *answer;
        return Default(message, wParam, lParam);
    case Win32Accessible::DefaultActionMessage:
        client_.DoDefaultAction(static_cast<int>(wParam));
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

void Win32Window::OnPaint()
{
    PaintDirty();
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window_, &paint);
    buffer_->CopyTo(dc, FromRECT(paint.rcPaint));
    EndPaint(window_, &paint);
    // A control whose content another's drawing sets (the help memo under the grid) was marked
    // dirty during the painting, and BeginPaint has just validated it: ask for it again.
    if (!dirty_.IsEmpty()) {
        const RECT rect = ToRECT(dirty_);
        InvalidateRect(window_, &rect, FALSE);
    }
}

void Win32Window::PaintDirty()
{
    if (dirty_.IsEmpty()) return;
    const Rect dirty = dirty_;
    dirty_ = {};
    Canvas canvas(*buffer_, dirty);
    client_.Paint(canvas, dirty);
    accessible_->Painted();
}

void Win32Window::OnPositionChanged()
{
    const Size surface = SurfaceSize();
    if (surface != reportedSurface_) {
        reportedSurface_ = surface;
        buffer_ = std::make_unique<GdiSurface>(surface, backend_.Fonts());
        dirty_ = {0, 0, surface.width, surface.height};
        InvalidateRect(window_, nullptr, FALSE);
        client_.Resized(surface);
    }
    const Point topLeft = Bounds().TopLeft();
    if (topLeft != reportedTopLeft_) {
        reportedTopLeft_ = topLeft;
        client_.Moved(topLeft);
    }
}

LRESULT Win32Window::OnSystemCommand(WPARAM wParam, LPARAM lParam)
{
    SystemCommand command;
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        // Its default only sends WM_CLOSE, which would ask the client the same again.
        client_.SystemCommandRequested(SystemCommand::Close);
        return 0;
    case SC_MOVE: command = SystemCommand::Move; break;
    case SC_CONTEXTHELP: command = SystemCommand::ContextHelp; break;
    case SC_MOUSEMENU: command = SystemCommand::SystemMenu; break;
    case SC_KEYMENU:
        // Alt with a letter reached the toolkit's shortcuts as a key already; the system would
        // only look for it in a native menu this window does not have, and beep.
        if (lParam != 0 && lParam != ' ') return 0;
        command = lParam == ' ' ? SystemCommand::SystemMenu : SystemCommand::MenuKey;
        break;
    default: return Default(WM_SYSCOMMAND, wParam, lParam);
    }
    if (!client_.SystemCommandRequested(command)) return 0;
    return Default(WM_SYSCOMMAND, wParam, lParam);
}

void Win32Window::OnMouseMove(Point p, ShiftState shift)
{
    if (!trackingMouse_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, 0};
        trackingMouse_ = TrackMouseEvent(&track) != FALSE;
    }
    client_.MouseMove(p, shift);
}

void Win32Window::SetCaption(const std::string& caption)
{
    SetWindowTextW(window_, WideFromUtf8(caption).c_str());
    accessible_->Stale();
}

void Win32Window::SetIcon(const Image& icon)
{
    std::unique_ptr<Win32Icon> replacement;
    if (icon.width > 0 && icon.height > 0) replacement = std::make_unique<Win32Icon>(icon);
    const auto handle = reinterpret_cast<LPARAM>(replacement ? replacement->Handle() : nullptr);
    SendMessageW(window_, WM_SETICON, ICON_SMALL, handle);
    SendMessageW(window_, WM_SETICON, ICON_BIG, handle);
    icon_ = std::move(replacement);  // the old icon goes once the window no longer shows it
}

void Win32Window::SetBounds(const Rect& outer)
{
    SetWindowPos(window_, nullptr, outer.left, outer.top, outer.Width(), outer.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    backend_.RaiseKeptError();
}

Rect Win32Window::Bounds() const
{
    RECT rect{};
    GetWindowRect(window_, &rect);
    return FromRECT(rect);
}

Size Win32Window::FrameSize() const
{
    RECT client{};
    GetClientRect(window_, &client);
    const Rect outer = Bounds();
    return {outer.Width() - client.right, outer.Height() - client.bottom};
}

void Win32Window::SetSurfaceSize(Size surface)
{
    const Size frame = FrameSize();
    SetWindowPos(window_, nullptr, 0, 0, surface.width + frame.width, surface.height + frame.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    backend_.RaiseKeptError();
}

Size Win32Window::SurfaceSize() const
{
    RECT client{};
    GetClientRect(window_, &client);
    return {client.right, client.bottom};
}

void Win32Window::Show()
{
    if (!Visible()) Invalidate({0, 0, reportedSurface_.width, reportedSurface_.height});
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    backend_.RaiseKeptError();
}

void Win32Window::Hide()
{
    ShowWindow(window_, SW_HIDE);
    backend_.RaiseKeptError();
}

bool Win32Window::Visible() const
{
    return IsWindowVisible(window_) != FALSE;
}

void Win32Window::Invalidate(const Rect& surfaceRect)
{
    const Rect area = surfaceRect.Intersect({0, 0, reportedSurface_.width, reportedSurface_.height});
    if (area.IsEmpty()) return;
    accessible_->Stale();
    // The system is asked for all that is dirty each time it grows, so a part of it is asked
    // for already; under Wine every asking goes to its server.
    const Rect dirty = dirty_.Union(area);
    if (dirty == dirty_) return;
    dirty_ = dirty;
    const RECT rect = ToRECT(dirty_);
    InvalidateRect(window_, &rect, FALSE);
}

void Win32Window::Update()
{
    if (!Visible()) return;
    PaintDirty();
    UpdateWindow(window_);
    backend_.RaiseKeptError();
}

void Win32Window::SetMouseCapture(bool capture)
{
    if (capture) {
        SetCapture(window_);
    } else if (GetCapture() == window_) {
        ReleaseCapture();
    }
}

}  // namespace scholing
