/*
 * Builds, draws and runs a modal message box on a plain X window. The constructor does the
 * preparation in order: the layout fixes the size, the size places the window, and the whole
 * picture is painted once into a buffer that each exposure merely copies. Run then maps the window
 * and holds its own event loop, handling the box's events itself and passing others to the
 * backend. Keyboard, mouse, close box and accessibility action all finish the same way, by setting
 * answer_ and answered_, which ends that loop. Destruction removes the window and hands the focus
 * back to the owner.
 */
#include "platform/x11/X11MessageBox.h"

#include <algorithm>
#include <cmath>

#include "base/Errors.h"
#include "forms/Font.h"
#include "platform/x11/AtkApplication.h"
#include "platform/x11/X11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo.h>

namespace scholing {

namespace {

constexpr int Margin = 12;
constexpr int IconSize = 32;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int ButtonGap = 6;
constexpr Color Face{240, 240, 240};
constexpr Color ButtonFace{225, 225, 225};
constexpr Color ButtonBorder{173, 173, 173};
constexpr Color DefaultBorder{0, 120, 215};

Font TextFont()
{
    return Font{};
}

// Format 32 makes Xlib read the data as an array of longs, which is what Atom is, even where a
// long has 64 bits.
void SetProperty(Display* display, Window window, Atom property, Atom type, const std::vector<Atom>& values)
{
    XChangeProperty(display, window, property, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
}

}  // namespace

// Splits at each line feed and drops carriage returns wherever they stand, so "a\r\nb" and
// "a\n\rb" both give "a" and "b". There is at least one line: empty text gives one empty line, and
// a line feed at the end adds an empty last line.
std::vector<std::string> MessageBoxLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

X11MessageBox::X11MessageBox(X11Backend& backend, unsigned long owner, const std::string& caption,
                             const std::string& text, MessageIcon icon, MessageButtons buttons)
    : backend_(backend), owner_(owner), icon_(icon), buttons_(buttons), caption_(caption)
{
    // Must come first: the placement, the size hints and the buffer below all use size_.
    Layout(text);
    Display* display = backend_.XDisplay();
    const Window root = DefaultRootWindow(display);

    // Over the middle of the owner, else of the screen.
    Point centre{backend_.ScreenSize().width / 2, backend_.ScreenSize().height / 2};
    if (owner_) {
        XWindowAttributes attributes{};
        int x = 0, y = 0;
        Window child = None;
        // The owner belongs to the caller and may be gone by now, so the questions about it run
        // under Checked. If they fail, or the owner is not viewable, the centre stays that of the
        // screen.
        if (backend_.Checked([&] {
                XGetWindowAttributes(display, owner_, &attributes);
                XTranslateCoordinates(display, owner_, root, 0, 0, &x, &y, &child);
            }) &&
            attributes.map_state == IsViewable)
            centre = {x + attributes.width / 2, y + attributes.height / 2};
    }
    // Keeps the top left corner on the screen: a centre at x = 50 with a box 200 wide would give
    // -50 and becomes 0.
    const Point topLeft{std::max(0, centre.x - size_.width / 2), std::max(0, centre.y - size_.height / 2)};

    XSetWindowAttributes attributes{};
    // Without a background the server does not clear the exposed area before the buffer is copied
    // onto it, which avoids a flash.
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            StructureNotifyMask | FocusChangeMask;
    window_ = XCreateWindow(display, root, topLeft.x, topLeft.y, static_cast<unsigned>(size_.width),
                            static_cast<unsigned>(size_.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixmap | CWEventMask, &attributes);
    if (!window_) throw Error("Venster kan niet worden aangemaakt");

    backend_.SetTitle(window_, caption);
    if (owner_) XSetTransientForHint(display, window_, owner_);
    SetProperty(display, window_, backend_.AtomNamed("_NET_WM_WINDOW_TYPE"), XA_ATOM,
                {backend_.AtomNamed("_NET_WM_WINDOW_TYPE_DIALOG")});
    // Set before the window is mapped, because a window manager reads this property as the initial
    // state at mapping.
    SetProperty(display, window_, backend_.AtomNamed("_NET_WM_STATE"), XA_ATOM, {backend_.AtomNamed("_NET_WM_STATE_MODAL")});
    ::Atom protocols[] = {backend_.AtomNamed("WM_DELETE_WINDOW")};
    // Announces that the box takes the close request as a message, which OnEvent answers. Without
    // it a window manager may end the client's connection instead.
    XSetWMProtocols(display, window_, protocols, 1);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, window_, &hints);
    if (XSizeHints* sizeHints = XAllocSizeHints()) {
        sizeHints->flags = USPosition | PPosition | PMinSize | PMaxSize;
        sizeHints->x = topLeft.x;
        sizeHints->y = topLeft.y;
        // Equal minimum and maximum sizes ask the window manager for a box that cannot be resized,
        // which suits a layout and buffer made once.
        sizeHints->min_width = sizeHints->max_width = size_.width;
        sizeHints->min_height = sizeHints->max_height = size_.height;
        XSetWMNormalHints(display, window_, sizeHints);
        XFree(sizeHints);
    }
    buffer_ = std::make_unique<CairoSurface>(size_, Face);
    Paint();
    if (AtkApplication* application = backend_.Accessibility())
        accessible_ = std::make_unique<X11Accessible>(
            *application, [this] { return Describe(); }, [this] { return OnScreen(); },
            [this](int id) {
                // Nothing runs from here: the answer ends the box's loop once the request is done.
                if (id >= 2 && id < 2 + static_cast<int>(buttonAreas_.size())) {
                    answer_ = buttonAreas_[static_cast<std::size_t>(id - 2)].answer;
                    answered_ = true;
                }
            });
}

X11MessageBox::~X11MessageBox()
{
    // Taken off the accessibility bus while window_ still exists, since the OnScreen callback asks
    // the server about that window.
    if (accessible_) {
        accessible_->Activated(false);
        accessible_->Shown(false);
    }
    Display* display = backend_.XDisplay();
    XDestroyWindow(display, window_);
    // The owner takes the keyboard back, as it would from a box of the system; an owner that
    // is gone or hidden refuses, and that is all.
    if (owner_) backend_.Checked([&] { XSetInputFocus(display, owner_, RevertToParent, CurrentTime); });
}

// Places text and buttons and derives the size. With OK and Annuleren and text 100 wide, the text
// needs 56 + 100 + 12 = 168 and the buttons 156 + 24 = 180, so the minimum of 200 wins; the
// buttons then start at 22 and 103. Button areas are appended, so this is meant to run once per
// box.
void X11MessageBox::Layout(const std::string& text)
{
    const Font font = TextFont();
    lines_ = MessageBoxLines(text);
    // One height measured from a sample serves all lines, so empty lines take up room too.
    lineHeight_ = backend_.MeasureText("Ag", font).height;
    int textWidth = 0;
    for (const auto& line : lines_) textWidth = std::max(textWidth, backend_.MeasureText(line, font).width);
    const int textHeight = lineHeight_ * static_cast<int>(lines_.size());
    const int contentHeight = std::max(IconSize, textHeight);
    const int textLeft = Margin + IconSize + Margin;
    const int textTop = Margin + (contentHeight - textHeight) / 2;
    textArea_ = Rect::FromBounds(textLeft, textTop, textWidth, textHeight);

    // OK must stay first: Paint gives the first button the default border and Describe marks it
    // focused.
    std::vector<std::pair<std::string, MessageAnswer>> buttons{{"OK", MessageAnswer::Ok}};
    if (buttons_ == MessageButtons::OkCancel) buttons.emplace_back("Annuleren", MessageAnswer::Cancel);
    const int count = static_cast<int>(buttons.size());
    const int buttonsWidth = count * ButtonWidth + (count - 1) * ButtonGap;
    size_.width = std::max({textLeft + textWidth + Margin, buttonsWidth + 2 * Margin, 200});
    const int buttonsTop = Margin + contentHeight + 16;
    size_.height = buttonsTop + ButtonHeight + Margin;
    int left = (size_.width - buttonsWidth) / 2;
    for (const auto& [caption, answer] : buttons) {
        buttonAreas_.push_back({Rect::FromBounds(left, buttonsTop, ButtonWidth, ButtonHeight), caption, answer});
        left += ButtonWidth + ButtonGap;
    }
}

void X11MessageBox::Paint()
{
    CairoSurface& surface = *buffer_;
    const Font font = TextFont();
    surface.SetClip({0, 0, size_.width, size_.height});
    surface.FillRect({0, 0, size_.width, size_.height}, Face);
    PaintIcon();
    for (std::size_t i = 0; i < lines_.size(); ++i)
        surface.DrawText({textArea_.left, textArea_.top + static_cast<int>(i) * lineHeight_}, lines_[i], font, {});
    for (std::size_t i = 0; i < buttonAreas_.size(); ++i) {
        const Rect& area = buttonAreas_[i].area;
        // OK is the default button, as Enter says.
        const Color border = i == 0 ? DefaultBorder : ButtonBorder;
        // The border is what remains of this fill after the face is laid over it one pixel smaller
        // on every side.
        surface.FillRect(area, border);
        surface.FillRect(area.Inflate(-1, -1), ButtonFace);
        const Size caption = surface.MeasureText(buttonAreas_[i].caption, font);
        surface.DrawText({area.left + (area.Width() - caption.width) / 2, area.top + (area.Height() - caption.height) / 2},
                         buttonAreas_[i].caption, font, {});
    }
}

void X11MessageBox::PaintIcon()
{
    cairo_surface_t* target = buffer_->NativeSurface();
    // The shape is drawn through a separate cairo context on the buffer's surface. The flush here
    // completes earlier drawing, and marking the surface dirty afterwards makes cairo drop what it
    // had cached of it.
    cairo_surface_flush(target);
    cairo_t* cairo = cairo_create(target);
    const double x = Margin, y = Margin, size = IconSize;
    const char* mark = "i";
    // Blue with an "i" is the starting choice; a question changes only the mark, an error or
    // warning both.
    Color fill{0, 90, 190};
    switch (icon_) {
    case MessageIcon::Error:
        fill = {200, 30, 30};
        mark = "X";
        break;
    case MessageIcon::Warning:
        fill = {240, 190, 0};
        mark = "!";
        break;
    case MessageIcon::Question:
        mark = "?";
        break;
    case MessageIcon::Information: break;
    }
    cairo_set_source_rgb(cairo, fill.red / 255.0, fill.green / 255.0, fill.blue / 255.0);
    if (icon_ == MessageIcon::Warning) {
        cairo_move_to(cairo, x + size / 2, y);
        cairo_line_to(cairo, x + size, y + size);
        cairo_line_to(cairo, x, y + size);
        cairo_close_path(cairo);
    } else {
        cairo_arc(cairo, x + size / 2, y + size / 2, size / 2, 0, 2 * M_PI);
    }
    cairo_fill(cairo);
    cairo_destroy(cairo);
    cairo_surface_mark_dirty(target);

    Font markFont = TextFont();
    markFont.height = 20;
    markFont.bold = true;
    markFont.color = icon_ == MessageIcon::Warning ? Color{0, 0, 0} : Color{255, 255, 255};
    const Size extent = buffer_->MeasureText(mark, markFont);
    // Centres the mark in the icon: one 8 wide starts at 12 + (32 - 8) / 2 = 24. In the warning
    // triangle it sits 4 pixels lower, where the shape is wider.
    buffer_->DrawText({Margin + (IconSize - extent.width) / 2, Margin + (IconSize - extent.height) / 2 +
                                                                   (icon_ == MessageIcon::Warning ? 4 : 0)},
                      mark, markFont, {});
}

void X11MessageBox::PutOnScreen()
{
    backend_.PutOnScreen(window_, *buffer_, {0, 0, size_.width, size_.height});
    XFlush(backend_.XDisplay());
}

MessageAnswer X11MessageBox::EscapeAnswer() const
{
    return buttons_ == MessageButtons::OkCancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
}

// The box as a tree of nodes: the alert, its text and its buttons, OK the one Enter presses.
WindowNode X11MessageBox::Describe() const
{
    WindowNode root;
    root.role = NodeRole::Dialog;
    root.label = caption_;
    root.bounds = {0, 0, size_.width, size_.height};
    WindowNode text;
    text.id = 1;
    text.role = NodeRole::Label;
    // Joins the drawn lines again, so assistive programs get the text without carriage returns.
    for (std::size_t i = 0; i < lines_.size(); ++i) text.label += (i ? "\n" : "") + lines_[i];
    text.bounds = textArea_;
    root.children.push_back(std::move(text));
    for (std::size_t i = 0; i < buttonAreas_.size(); ++i) {
        WindowNode button;
        button.id = 2 + static_cast<int>(i);
        button.role = NodeRole::Button;
        button.action = NodeAction::Press;
        button.label = buttonAreas_[i].caption;
        button.bounds = buttonAreas_[i].area;
        button.states.focusable = true;
        // Focus does not move between the buttons; the first is reported as focused because Enter
        // answers OK.
        button.states.focused = i == 0;
        root.children.push_back(std::move(button));
    }
    return root;
}

// Asked of the server on each call, since a window manager may move the box or put it inside a
// frame. Translating to the root gives screen coordinates in either case.
Rect X11MessageBox::OnScreen() const
{
    Display* display = backend_.XDisplay();
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display, window_, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return Rect::FromBounds(x, y, size_.width, size_.height);
}

MessageAnswer X11MessageBox::Run()
{
    Display* display = backend_.XDisplay();
    XMapRaised(display, window_);
    if (accessible_) accessible_->Shown(true);
    while (!answered_) {
        backend_.PaintPending();
        backend_.WaitForEvent(false);
        // Empties the queue before waiting again, as events already read from the connection would
        // not wake a wait on it. Once the box is answered, the remaining events stay queued for
        // the loop that called this one.
        while (!answered_ && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.xany.window == window_) {
                OnEvent(event);
            } else {
                backend_.Deliver(event, false);
            }
        }
    }
    return answer_;
}

void X11MessageBox::OnEvent(const XEvent& event)
{
    Display* display = backend_.XDisplay();
    const auto answer = [&](MessageAnswer given) {
        answer_ = given;
        answered_ = true;
    };
    switch (event.type) {
    case MapNotify:
        // Done only once the window is mapped, as X refuses the focus to a window that is not
        // viewable. It may have been hidden again since, hence Checked.
        backend_.Checked([&] { XSetInputFocus(display, window_, RevertToParent, CurrentTime); });
        break;
    case Expose:
        // The count tells how many exposures of the series still follow. As the whole buffer is
        // copied, once at the last is enough.
        if (event.xexpose.count == 0) PutOnScreen();
        break;
    case FocusIn:
        // Focus changes caused by keyboard grabs have another mode and are not reported as the box
        // becoming active.
        if (accessible_ && event.xfocus.mode == NotifyNormal) accessible_->Activated(true);
        break;
    case KeyPress: {
        // A copy, because XLookupKeysym takes a pointer to a key event that is not const. Index 0
        // asks for the unshifted keysym, so Shift+Enter answers like Enter.
        XKeyEvent key = event.xkey;
        const KeySym keysym = XLookupKeysym(&key, 0);
        if (keysym == XK_Return || keysym == XK_KP_Enter) answer(MessageAnswer::Ok);
        if (keysym == XK_Escape) answer(EscapeAnswer());
        break;
    }
    case ButtonPress:
    case ButtonRelease: {
        if (event.xbutton.button != Button1) break;
        const Point p{event.xbutton.x, event.xbutton.y};
        int hit = -1;
        for (std::size_t i = 0; i < buttonAreas_.size(); ++i)
            if (buttonAreas_[i].area.Contains(p)) hit = static_cast<int>(i);
        // A click counts only when pressed and released on the same button: pressing on OK and
        // letting go over Annuleren or beside the buttons answers nothing. The release clears
        // pressed_, so each click starts afresh.
        if (event.type == ButtonPress) {
            pressed_ = hit;
        } else {
            if (hit >= 0 && hit == pressed_) answer(buttonAreas_[static_cast<std::size_t>(hit)].answer);
            pressed_ = -1;
        }
        break;
    }
    case ClientMessage:
        if (event.xclient.message_type == backend_.AtomNamed("WM_PROTOCOLS") &&
            static_cast<unsigned long>(event.xclient.data.l[0]) == backend_.AtomNamed("WM_DELETE_WINDOW"))
            answer(EscapeAnswer());
        break;
    default: break;
    }
}

}  // namespace scholing
