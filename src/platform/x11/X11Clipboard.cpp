/*
 * Exchanges UTF-8 text with other X clients through the CLIPBOARD selection. Copying only stores
 * the text and claims the selection; the bytes move when another client asks, so events must keep
 * reaching OnEvent for a copy to be pasted elsewhere. Pasting is the other side of that exchange:
 * it asks the owner to convert, waits for the notice and reads the result from a property on the
 * clipboard's own window. Both directions share that window, and owned_ and text_ decide whether a
 * request is granted and whether a paste needs the server's help at all.
 */
#include "platform/x11/X11Clipboard.h"

#include <sys/select.h>

#include <chrono>

#include "platform/x11/X11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace scholing {

namespace {

// Long enough for a busy owner, short enough that a hung one does not seem to hang us.
constexpr std::chrono::milliseconds OwnerWait{2000};

}  // namespace

unsigned long X11Clipboard::Window()
{
    if (window_ == 0) {
        Display* display = backend_.XDisplay();
        XSetWindowAttributes attributes{};
        // An InputOnly window must have depth 0 and border width 0, or the server refuses it. It
        // is not mapped here; it serves as an address for selection events and a place for
        // properties.
        window_ = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                                &attributes);
    }
    return window_;
}

void X11Clipboard::SetText(const std::string& text)
{
    Display* display = backend_.XDisplay();
    text_ = text;
    owned_ = true;
    XSetSelectionOwner(display, backend_.AtomNamed("CLIPBOARD"), Window(), CurrentTime);
    XFlush(display);
}

std::string X11Clipboard::Text()
{
    Display* display = backend_.XDisplay();
    const ::Atom clipboard = backend_.AtomNamed("CLIPBOARD");
    const ::Window owner = XGetSelectionOwner(display, clipboard);
    if (owner == None) return {};
    // Our own text is returned directly. Asking the server would send a SelectionRequest to
    // ourselves, which the loop below leaves in the queue, so the wait would run out and give
    // nothing.
    if (owned_ && owner == window_) return text_;
    const ::Atom utf8 = backend_.AtomNamed("UTF8_STRING");
    const ::Atom property = backend_.AtomNamed("SCHOLING_CLIPBOARD");
    XConvertSelection(display, clipboard, utf8, property, Window(), CurrentTime);
    XFlush(display);
    // The answer alone is taken from the connection; everything else waits its turn.
    XEvent answer;
    const auto deadline = std::chrono::steady_clock::now() + OwnerWait;
    while (!XCheckTypedWindowEvent(display, window_, SelectionNotify, &answer)) {
        // The time left is worked out again on each turn, so unrelated events that wake select
        // cannot stretch the wait. With 1.5 s left, the timeout becomes 1 s and 500000 µs.
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return {};
        const int connection = ConnectionNumber(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(connection, &readable);
        timeval timeout{static_cast<time_t>(left.count() / 1000000), static_cast<suseconds_t>(left.count() % 1000000)};
        select(connection + 1, &readable, nullptr, nullptr, &timeout);
    }
    // The owner reports a refused conversion by naming no property.
    if (answer.xselection.property == None) return {};
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length counts 32-bit units, so up to 64 MiB is read. True deletes the property once it
    // is read to the end. An incremental transfer arrives with another type than UTF8_STRING and
    // so gives empty text.
    if (XGetWindowProperty(display, window_, answer.xselection.property, 0, 1L << 24, True, AnyPropertyType, &type,
                           &format, &count, &remaining, &data) == Success &&
        data && type == utf8 && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return text;
}

bool X11Clipboard::OnEvent(const XEvent& event)
{
    // Selection requests and notices name the clipboard's window where other events name theirs.
    if (window_ == 0 || event.xany.window != window_) return false;
    if (event.type == SelectionRequest) AnswerRequest(event);
    if (event.type == SelectionClear) {
        owned_ = false;
        text_.clear();
    }
    return true;
}

void X11Clipboard::AnswerRequest(const XEvent& event)
{
    Display* display = backend_.XDisplay();
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;  // refused, unless we have what is asked for
    // A requestor of the old kind names no property; the target stands for it then.
    const ::Atom property = request.property != None ? request.property : request.target;
    const ::Atom targets = backend_.AtomNamed("TARGETS");
    const ::Atom utf8 = backend_.AtomNamed("UTF8_STRING");
    if (owned_ && request.selection == backend_.AtomNamed("CLIPBOARD")) {
        if (request.target == targets) {
            const ::Atom offered[] = {targets, utf8};
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
            reply.xselection.property = property;
        } else if (request.target == utf8) {
            // The property is written before the notice goes out, since the requestor reads it as
            // soon as the notice arrives.
            XChangeProperty(display, request.requestor, property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
            reply.xselection.property = property;
        }
    }
    // Sent for a refusal too, so that the requestor is not left waiting. With no event mask it
    // goes to the client that created the requestor's window.
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

}  // namespace scholing
