#include "platform/x11/X11Window.h"

#include <algorithm>

#include "base/Errors.h"
#include "base/Windows1252.h"
#include "forms/Canvas.h"
#include "forms/Keys.h"
#include "platform/x11/AtkApplication.h"
#include "platform/x11/X11Backend.h"
#include "platform/x11/X11Keys.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace scholing {

namespace {

constexpr long EventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                           PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                           StructureNotifyMask | PropertyChangeMask;

ShiftState StateOf(unsigned int state)
{
    return {(state & ShiftMask) != 0, (state & ControlMask) != 0, (state & Mod1Mask) != 0};
}

// The Motif hints' bits: what the frame lets the user do, and what it draws for that.
enum MotifHint : long {
    MotifFunctions = 1,
    MotifDecorations = 2,
    FunctionResize = 2,
    FunctionMove = 4,
    FunctionMinimize = 8,
    FunctionMaximize = 16,
    FunctionClose = 32,
    DecorBorder = 2,
    DecorResizeHandle = 4,
    DecorTitle = 8,
    DecorMenu = 16,
    DecorMinimize = 32,
    DecorMaximize = 64,
};

}  // namespace

X11Window::X11Window(X11Backend& backend, WindowClient& client, const WindowStyle& style)
    : backend_(backend), client_(client), style_(style), surface_{0, 0}
{
    Display* display = backend_.XDisplay();
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;  // the back buffer covers every pixel
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = EventMask;
    window_ = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
    if (!window_) throw Error("Venster kan niet worden aangemaakt");

    ::Atom protocols[] = {backend_.AtomNamed("WM_DELETE_WINDOW")};
    XSetWMProtocols(display, window_, protocols, 1);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(display, window_, &hints);
    char resourceName[] = "scholing";
    char resourceClass[] = "Scholing";
    XClassHint classHint{resourceName, resourceClass};
    XSetClassHint(display, window_, &classHint);
    // The frame offers what the form's border does: moving and closing, resizing and the
    // boxes only when asked.
    long motif[5] = {MotifFunctions | MotifDecorations, FunctionMove | FunctionClose, DecorBorder | DecorTitle | DecorMenu,
                     0, 0};
    if (style_.sizeable) {
        motif[1] |= FunctionResize;
        motif[2] |= DecorResizeHandle;
    }
    if (style_.minimizeBox) {
        motif[1] |= FunctionMinimize;
        motif[2] |= DecorMinimize;
    }
    if (style_.maximizeBox) {
        motif[1] |= FunctionMaximize;
        motif[2] |= DecorMaximize;
    }
    const ::Atom motifAtom = backend_.AtomNamed("_MOTIF_WM_HINTS");
    XChangeProperty(display, window_, motifAtom, motifAtom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(motif), 5);
    // A dialog: managers give it no minimise and maximise of their own.
    const ::Atom dialog = backend_.AtomNamed("_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(display, window_, backend_.AtomNamed("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialog), 1);
    if (backend_.HostWindow()) SetTransientFor(backend_.HostWindow());
    SizeHints(surfaceTopLeft_, surface_);
    buffer_ = std::make_unique<CairoSurface>(surface_);
    // The manager tells its frame before the window shows, so that the first placement
    // already keeps the frame on the screen.
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window_;
    request.xclient.message_type = backend_.AtomNamed("_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    if (AtkApplication* application = backend_.Accessibility())
        accessible_ = std::make_unique<X11Accessible>(
            *application, [this] { return client_.DescribeTree(); },
            [this] { return Rect::FromBounds(surfaceTopLeft_.x, surfaceTopLeft_.y, surface_.width, surface_.height); },
            [this](int id) {
                requestedActions_.push_back(id);
                backend_.Wake();
            });
    // Events reach this object only from here on, when it is complete.
    backend_.Register(window_, this);
}

X11Window::~X11Window()
{
    // The client hears nothing of the window's going away, as with every backend.
    Display* display = backend_.XDisplay();
    if (captured_) XUngrabPointer(display, CurrentTime);
    accessible_.reset();
    backend_.Unregister(window_);
    XDestroyWindow(display, window_);
    XFlush(display);
}

void X11Window::SetCaption(const std::string& caption)
{
    backend_.SetTitle(window_, caption);
    if (accessible_) accessible_->Stale();
}

void X11Window::SetTransientFor(unsigned long owner)
{
    XSetTransientForHint(backend_.XDisplay(), window_, owner);
}

void X11Window::SetIcon(const Image& icon)
{
    Display* display = backend_.XDisplay();
    const ::Atom property = backend_.AtomNamed("_NET_WM_ICON");
    if (icon.width <= 0 || icon.height <= 0) {
        XDeleteProperty(display, window_, property);
        return;
    }
    // Format 32 properties travel as longs, whatever their width.
    std::vector<unsigned long> data;
    data.reserve(2 + icon.pixels.size());
    data.push_back(static_cast<unsigned long>(icon.width));
    data.push_back(static_cast<unsigned long>(icon.height));
    for (const std::uint32_t pixel : icon.pixels)
        data.push_back(Image::IsOpaque(pixel) ? (pixel | 0xFF000000u) : 0u);
    XChangeProperty(display, window_, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    XFlush(display);
}

void X11Window::SizeHints(Point surfaceTopLeft, Size surface)
{
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    // The position is the surface's own, so the frame goes around it wherever the manager puts
    // its decorations.
    hints->flags = USPosition | PPosition | PWinGravity;
    hints->x = surfaceTopLeft.x;
    hints->y = surfaceTopLeft.y;
    hints->win_gravity = StaticGravity;
    if (!style_.sizeable) {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = std::max(1, surface.width);
        hints->min_height = hints->max_height = std::max(1, surface.height);
    }
    XSetWMNormalHints(backend_.XDisplay(), window_, hints);
    XFree(hints);
}

void X11Window::Place(Point surfaceTopLeft, Size surface)
{
    surface = {std::max(0, surface.width), std::max(0, surface.height)};
    SizeHints(surfaceTopLeft, surface);
    placedSerial_ = NextRequest(backend_.XDisplay());
    placedSize_ = {std::max(1, surface.width), std::max(1, surface.height)};
    placementPending_ = true;
    XMoveResizeWindow(backend_.XDisplay(), window_, surfaceTopLeft.x, surfaceTopLeft.y,
                      static_cast<unsigned>(placedSize_.width), static_cast<unsigned>(placedSize_.height));
    XFlush(backend_.XDisplay());
    Reconfigured(surfaceTopLeft, surface);
}

void X11Window::Reconfigured(Point surfaceTopLeft, Size surface)
{
    const Point outerBefore = Bounds().TopLeft();
    surfaceTopLeft_ = surfaceTopLeft;
    if (surface != surface_) {
        surface_ = surface;
        buffer_ = std::make_unique<CairoSurface>(surface_);
        dirty_ = {0, 0, surface_.width, surface_.height};
        shown_ = {};
        client_.Resized(surface_);
    }
    if (Bounds().TopLeft() != outerBefore) client_.Moved(Bounds().TopLeft());
}

// The frame's caption and close box on the screen: moved back onto it where it fits, else to
// its top-left corner.
Rect X11Window::OnScreen(const Rect& outer) const
{
    const Size screen = backend_.ScreenSize();
    const auto inside = [](int position, int extent, int room) {
        return extent >= room ? 0 : std::clamp(position, 0, room - extent);
    };
    return Rect::FromBounds(inside(outer.left, outer.Width(), screen.width), inside(outer.top, outer.Height(), screen.height),
                            outer.Width(), outer.Height());
}

void X11Window::SetBounds(const Rect& asked)
{
    const Rect outer = OnScreen(asked);
    Place(outer.TopLeft() + Point{frame_.left, frame_.top},
          {outer.Width() - frame_.left - frame_.right, outer.Height() - frame_.top - frame_.bottom});
}

Rect X11Window::Bounds() const
{
    return Rect::FromBounds(surfaceTopLeft_.x - frame_.left, surfaceTopLeft_.y - frame_.top,
                            surface_.width + frame_.left + frame_.right, surface_.height + frame_.top + frame_.bottom);
}

void X11Window::SetSurfaceSize(Size surface)
{
    Place(surfaceTopLeft_, surface);
}

void X11Window::ReadFrame()
{
    Display* display = backend_.XDisplay();
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window_, backend_.AtomNamed("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &remaining, &data) == Success &&
        data && format == 32 && count == 4) {
        const auto* extents = reinterpret_cast<const long*>(data);
        const Frame frame{static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
                          static_cast<int>(extents[3])};
        if (frame.left != frame_.left || frame.right != frame_.right || frame.top != frame_.top ||
            frame.bottom != frame_.bottom) {
            // The outer bounds asked for stay; the surface inside them makes room for the frame.
            const Rect outer = Bounds();
            frame_ = frame;
            if (placedSerial_ != 0 && surface_.width > 0 && surface_.height > 0) SetBounds(outer);
        }
    }
    if (data) XFree(data);
}

void X11Window::Show()
{
    if (!visible_) {
        visible_ = true;
        dirty_ = {0, 0, surface_.width, surface_.height};
    }
    XMapRaised(backend_.XDisplay(), window_);
    XFlush(backend_.XDisplay());
    if (accessible_) accessible_->Shown(true);
    // The focus follows once the server has mapped the window.
    SetActive(true);
    if (mapped_) TakeFocus();
}

void X11Window::Hide()
{
    Display* display = backend_.XDisplay();
    if (captured_) SetMouseCapture(false);
    visible_ = false;
    XWithdrawWindow(display, window_, DefaultScreen(display));
    XFlush(display);
    SetActive(false);
    if (accessible_) accessible_->Shown(false);
}

void X11Window::TakeFocus()
{
    Display* display = backend_.XDisplay();
    // A window manager is asked; without one the focus is ours to set.
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window_;
    message.xclient.message_type = backend_.AtomNamed("_NET_ACTIVE_WINDOW");
    message.xclient.format = 32;
    message.xclient.data.l[0] = 1;
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    backend_.Checked([&] { XSetInputFocus(display, window_, RevertToParent, CurrentTime); });
}

void X11Window::SetActive(bool active)
{
    if (active == active_) return;
    active_ = active;
    if (active_) {
        client_.Activated();
    } else {
        client_.Deactivated();
    }
    if (accessible_) accessible_->Activated(active_);
}

void X11Window::Invalidate(const Rect& surfaceRect)
{
    dirty_ = dirty_.Union(surfaceRect.Intersect({0, 0, surface_.width, surface_.height}));
    if (accessible_) accessible_->Stale();
}

void X11Window::Update()
{
    if (!visible_) return;
    PaintPending();
    XFlush(backend_.XDisplay());
}

void X11Window::PaintPending()
{
    if (!visible_) return;
    if (!dirty_.IsEmpty()) {
        const Rect dirty = dirty_;
        dirty_ = {};
        Canvas canvas(*buffer_, dirty);
        client_.Paint(canvas, dirty);
        shown_ = shown_.Union(dirty);
        if (accessible_) accessible_->Painted();
    }
    if (mapped_ && !shown_.IsEmpty()) {
        backend_.PutOnScreen(window_, *buffer_, shown_);
        shown_ = {};
    }
}

void X11Window::RunRequestedActions()
{
    const std::vector<int> requested = std::move(requestedActions_);
    requestedActions_.clear();
    for (const int id : requested) client_.DoDefaultAction(id);
}

void X11Window::SetMouseCapture(bool capture)
{
    Display* display = backend_.XDisplay();
    if (capture && !captured_) {
        captured_ = XGrabPointer(display, window_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    } else if (!capture && captured_) {
        XUngrabPointer(display, CurrentTime);
        XFlush(display);
        captured_ = false;
    }
}

void X11Window::OnKey(const XEvent& event, bool down)
{
    XKeyEvent key = event.xkey;
    const KeySym base = XLookupKeysym(&key, 0);
    KeySym typed = NoSymbol;
    char text[16];
    XLookupString(&key, text, sizeof text, &typed, nullptr);
    const int virtualKey = VirtualKeyForKeysym(base, typed);
    ShiftState shift = StateOf(key.state);
    // The state is the one before the event; Windows counts a modifier's own key in already.
    if (virtualKey == Key::Shift) shift.shift = down;
    if (virtualKey == Key::Control) shift.ctrl = down;
    if (virtualKey == Key::Menu) shift.alt = down;
    if (!down) {
        if (virtualKey != 0) client_.KeyUp(virtualKey, shift);
        return;
    }
    if (virtualKey != 0) client_.KeyDown(virtualKey, shift);
    // As the system does on Windows; a window manager that takes Alt+F4 sends the close box's
    // message instead.
    if (virtualKey == Key::F1 + 3 && shift.alt && !shift.ctrl) client_.SystemCommandRequested(SystemCommand::Close);
    if (const char32_t codePoint = TypedCodePointForKeysym(typed, shift.ctrl, shift.alt)) {
        // What the toolkit's code page cannot hold goes no further than a beep.
        if (const unsigned char character = CodePointToWindows1252(codePoint)) {
            client_.Char(character);
        } else {
            backend_.Beep();
        }
    }
}

void X11Window::OnEvent(const XEvent& event)
{
    Display* display = backend_.XDisplay();
    switch (event.type) {
    case Expose:
        mapped_ = true;
        shown_ = shown_.Union(Rect::FromBounds(event.xexpose.x, event.xexpose.y, event.xexpose.width,
                                               event.xexpose.height));
        if (event.xexpose.count == 0) PaintPending();
        break;
    case KeyPress: OnKey(event, true); break;
    case KeyRelease: OnKey(event, false); break;
    case ButtonPress:
    case ButtonRelease: {
        MouseButton button;
        switch (event.xbutton.button) {
        case Button1: button = MouseButton::Left; break;
        case Button2: button = MouseButton::Middle; break;
        case Button3: button = MouseButton::Right; break;
        default: return;  // the wheel
        }
        const Point p{event.xbutton.x, event.xbutton.y};
        if (event.type == ButtonPress) {
            client_.MouseDown(p, button, StateOf(event.xbutton.state));
        } else {
            client_.MouseUp(p, button, StateOf(event.xbutton.state));
        }
        break;
    }
    case MotionNotify: client_.MouseMove({event.xmotion.x, event.xmotion.y}, StateOf(event.xmotion.state)); break;
    case LeaveNotify:
        if (event.xcrossing.mode == NotifyNormal) client_.MouseLeave();
        break;
    case FocusIn:
    case FocusOut:
        // Grabs lend the keyboard for a moment; the pointer's focus is none of the window's.
        if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab) break;
        if (event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior) break;
        SetActive(event.type == FocusIn && visible_);
        break;
    case MapNotify:
        mapped_ = true;
        if (visible_) TakeFocus();
        break;
    case UnmapNotify:
        mapped_ = false;
        // The form has no minimise box; a manager that iconifies it all the same gets it back.
        if (visible_) XMapRaised(display, window_);
        break;
    case ConfigureNotify: {
        // What the server did before our last placement is history already told.
        if (!event.xconfigure.send_event && event.xconfigure.serial < placedSerial_) break;
        Point topLeft{event.xconfigure.x, event.xconfigure.y};
        // A real event inside a manager's frame counts from the frame; a sent one from the root.
        if (!event.xconfigure.send_event) {
            Window child = None;
            XTranslateCoordinates(display, window_, DefaultRootWindow(display), 0, 0, &topLeft.x, &topLeft.y, &child);
        }
        // A window has at least one pixel; an empty surface stays empty. A manager carries out
        // our requests later, one after the other, and its own event only tells where its frame
        // put the window: until the size we asked last arrives, a size is history.
        Size surface{event.xconfigure.width, event.xconfigure.height};
        if (event.xconfigure.send_event || (placementPending_ && surface != placedSize_)) {
            surface = surface_;
        } else {
            placementPending_ = false;
        }
        if (surface_.width == 0 && surface.width == 1) surface.width = 0;
        if (surface_.height == 0 && surface.height == 1) surface.height = 0;
        Reconfigured(topLeft, surface);
        break;
    }
    case PropertyNotify:
        if (event.xproperty.atom == backend_.AtomNamed("_NET_FRAME_EXTENTS")) ReadFrame();
        break;
    case ClientMessage:
        if (event.xclient.message_type == backend_.AtomNamed("WM_PROTOCOLS") &&
            static_cast<unsigned long>(event.xclient.data.l[0]) == backend_.AtomNamed("WM_DELETE_WINDOW"))
            client_.SystemCommandRequested(SystemCommand::Close);
        break;
    default: break;
    }
}

}  // namespace scholing
