/*
 * Runs one X connection for the windows registered with it: events, painting, text properties and
 * the wake pipe. ProcessEvents is the centre: it delivers queued events, runs requested actions,
 * paints, and only then blocks in WaitForEvent if nothing had come. Deliver offers an event to the
 * clipboard first and then to the owner of its window in windows_. Refused requests reach a
 * process-wide handler that counts them per connection, and Checked reads that count around a
 * group of requests. Pixels go from cairo's memory to the server in PutOnScreen.
 */
#include "platform/x11/X11Backend.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/Errors.h"
#include "base/Windows1252.h"
#include "platform/x11/AtkApplication.h"
#include "platform/x11/X11MessageBox.h"
#include "platform/x11/X11Window.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

namespace scholing {

namespace {

// The error handler is the process's, the counters are per connection; another connection's
// errors go to whoever handled them before us.
struct ErrorRecorder {
    std::vector<std::pair<Display*, int*>> counters;
    XErrorHandler previous = nullptr;
};

ErrorRecorder& Recorder()
{
    static ErrorRecorder recorder;
    return recorder;
}

// Returning is enough to carry on after a refused request, where Xlib's default handler would end
// the process. The counter points at the backend's refusedRequests_, so the entry must go before
// the backend does.
int RecordError(Display* display, XErrorEvent* error)
{
    for (auto& [ours, counter] : Recorder().counters) {
        if (ours == display) {
            ++*counter;
            return 0;
        }
    }
    return Recorder().previous ? Recorder().previous(display, error) : 0;
}

bool IsInput(int type)
{
    switch (type) {
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
    case EnterNotify:
    case LeaveNotify: return true;
    default: return false;
    }
}

}  // namespace

X11Backend::X11Backend(const std::string& displayName, const Environment& environment)
{
    display_ = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display_) throw Error("Kan het beeldscherm niet openen");
    // The pipe has to be non-blocking because ProcessEvents reads it until it is empty. The
    // display is closed by hand on failure, since a constructor that throws gets no destructor
    // call.
    if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        XCloseDisplay(display_);
        throw Error("Venster kan niet worden aangemaakt");
    }
    ErrorRecorder& recorder = Recorder();
    // Only the first connection installs the handler. A second installation would store
    // RecordError as its own predecessor, and an error of a foreign connection would then recurse
    // without end.
    if (recorder.counters.empty()) recorder.previous = XSetErrorHandler(RecordError);
    recorder.counters.emplace_back(display_, &refusedRequests_);
    // Held keys repeat as presses alone, as Windows repeats WM_KEYDOWN.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display_, True, &supported);
    accessibility_ = AtkApplication::Join(display_, environment);
}

X11Backend::~X11Backend()
{
    // XCloseDisplay does a last sync that can still report errors, so the counter stays registered
    // until after it. From here on display_ serves only as a key to compare.
    XCloseDisplay(display_);
    ErrorRecorder& recorder = Recorder();
    std::erase_if(recorder.counters, [&](const auto& entry) { return entry.first == display_; });
    if (recorder.counters.empty()) XSetErrorHandler(recorder.previous);
    close(wakePipe_[0]);
    close(wakePipe_[1]);
}

std::unique_ptr<NativeWindow> X11Backend::CreateNativeWindow(WindowClient& client, const WindowStyle& style)
{
    return std::make_unique<X11Window>(*this, client, style);
}

MessageAnswer X11Backend::ShowMessageBox(NativeWindow* owner, const std::string& caption, const std::string& text,
                                         MessageIcon icon, MessageButtons buttons)
{
    X11MessageBox box(*this, owner ? owner->Handle() : 0, caption, text, icon, buttons);
    return box.Run();
}

unsigned long X11Backend::AtomNamed(const std::string& name)
{
    const auto found = atoms_.find(name);
    if (found != atoms_.end()) return found->second;
    // Asking the server costs a round trip, hence the map. False makes the server create the atom
    // if it does not exist yet.
    const ::Atom atom = XInternAtom(display_, name.c_str(), False);
    atoms_.emplace(name, atom);
    return atom;
}

void X11Backend::SetTitle(unsigned long window, const std::string& caption)
{
    XChangeProperty(display_, window, AtomNamed("_NET_WM_NAME"), AtomNamed("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption.data()), static_cast<int>(caption.size()));
    // WM_NAME is Latin-1, for the window managers that read no _NET_WM_NAME.
    std::string latin1 = Utf8ToWindows1252(caption);
    // In Windows-1252 the bytes 0x80 to 0x9F are mostly printable signs, but in Latin-1 they are
    // control codes. A euro sign, 0x80, therefore becomes a question mark, while é, 0xE9, is the
    // same in both and stays.
    for (char& c : latin1)
        if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) < 0xA0) c = '?';
    XChangeProperty(display_, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
    XFlush(display_);
}

// Errors arrive some time after the request that caused them. The first sync brings in those of
// earlier requests before the count is taken, and the second brings in those of these requests.
// Both leave queued events alone.
bool X11Backend::Checked(const std::function<void()>& requests)
{
    XSync(display_, False);
    const int before = refusedRequests_;
    requests();
    XSync(display_, False);
    return refusedRequests_ == before;
}

void X11Backend::Deliver(XEvent& event, bool inputToo)
{
    if (clipboard_.OnEvent(event)) return;
    if (!inputToo && IsInput(event.type)) return;
    // Events can still be queued for a window that has been unregistered; they find no owner and
    // are dropped.
    const auto found = windows_.find(event.xany.window);
    if (found != windows_.end()) found->second->OnEvent(event);
}

void X11Backend::PutOnScreen(unsigned long window, const CairoSurface& image, const Rect& area)
{
    // Cut to the image, so that no pixel outside its memory is read below.
    const Rect region = area.Intersect({0, 0, image.GetSize().width, image.GetSize().height});
    if (region.IsEmpty()) return;
    cairo_surface_t* source = image.NativeSurface();
    // Cairo may hold back drawing; the flush brings it into memory before the pixels are read
    // directly.
    cairo_surface_flush(source);
    auto* data = reinterpret_cast<char*>(cairo_image_surface_get_data(source));
    const int stride = cairo_image_surface_get_stride(source);
    const int width = cairo_image_surface_get_width(source);
    const int height = cairo_image_surface_get_height(source);
    const int screen = DefaultScreen(display_);
    Visual* visual = DefaultVisual(display_, screen);
    const int depth = DefaultDepth(display_, screen);
    // Cairo's pixels are 32-bit words 0x00RRGGBB in the machine's byte order, which is what a
    // true-colour visual of depth 24 takes; Xlib swaps bytes for a server of the other order.
    const std::uint32_t probe = 1;
    const bool littleEndian = *reinterpret_cast<const unsigned char*>(&probe) == 1;
    if ((depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
        visual->blue_mask == 0xFF) {
        XImage* shown = XCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, 0, data,
                                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, stride);
        if (!shown) return;
        // XCreateImage fills in the server's byte order, but these pixels are in the machine's
        // own, and Xlib can only swap them rightly when the image says so.
        shown->byte_order = littleEndian ? LSBFirst : MSBFirst;
        shown->bitmap_bit_order = shown->byte_order;
        XPutImage(display_, window, DefaultGC(display_, screen), shown, region.left, region.top, region.left, region.top,
                  static_cast<unsigned>(region.Width()), static_cast<unsigned>(region.Height()));
        // XDestroyImage frees whatever data points to, and this memory belongs to the cairo
        // surface.
        shown->data = nullptr;  // cairo's
        XDestroyImage(shown);
        return;
    }
    // Any other visual: pixel by pixel through Xlib, which knows its layout.
    XImage* shown = XCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(region.Width()), static_cast<unsigned>(region.Height()), 32, 0);
    if (!shown) return;
    // Has to come from malloc, as XDestroyImage releases it with free. The row length is the one
    // Xlib worked out from the 0 passed above.
    shown->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(shown->bytes_per_line) * region.Height()));
    // Scales a value of 0 to 255 to the width of the mask, rounded, and moves it into place. For
    // mask 0xF800 the shift is 11 and top is 31, so 128 becomes 16 and then 0x8000. An empty mask
    // has to return first, since the search for its lowest bit would not end.
    const auto channel = [](std::uint32_t value, unsigned long mask) {
        if (mask == 0) return 0ul;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const unsigned long top = mask >> shift;
        return ((value * top + 127) / 255) << shift;
    };
    // Source coordinates are those of the whole image, but this XImage holds only the region, so
    // its pixels start at 0, 0. The stride counts bytes, hence the step through data before the
    // cast.
    for (int y = region.top; y < region.bottom; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = region.left; x < region.right; ++x) {
            const std::uint32_t pixel = row[x];
            XPutPixel(shown, x - region.left, y - region.top,
                      channel((pixel >> 16) & 0xFF, visual->red_mask) | channel((pixel >> 8) & 0xFF, visual->green_mask) |
                          channel(pixel & 0xFF, visual->blue_mask));
        }
    }
    XPutImage(display_, window, DefaultGC(display_, screen), shown, 0, 0, region.left, region.top,
              static_cast<unsigned>(region.Width()), static_cast<unsigned>(region.Height()));
    XDestroyImage(shown);  // frees the data as well
}

void X11Backend::RunRequestedActions()
{
    // An action may create or destroy windows; walk a copy.
    std::vector<unsigned long> windows;
    for (const auto& entry : windows_) windows.push_back(entry.first);
    for (const unsigned long window : windows) {
        // Looked up again because an earlier action may have removed the window. One created
        // during the walk waits for the next round.
        const auto found = windows_.find(window);
        if (found != windows_.end()) found->second->RunRequestedActions();
    }
}

void X11Backend::PaintPending()
{
    // A paint may create or destroy windows; walk a copy.
    std::vector<unsigned long> windows;
    for (const auto& entry : windows_) windows.push_back(entry.first);
    for (const unsigned long window : windows) {
        const auto found = windows_.find(window);
        if (found != windows_.end()) found->second->PaintPending();
    }
    // Sends what was drawn now; otherwise it could stay in Xlib's buffer while the loop sleeps.
    XFlush(display_);
}

void X11Backend::WaitForEvent(bool orWake)
{
    const int connection = ConnectionNumber(display_);
    for (;;) {
        // Xlib may already have read events into its own queue, where poll on the connection would
        // not see them, so the queue is asked before each sleep.
        if (XPending(display_) > 0) return;
        if (orWake && wakePending_) return;
        std::vector<pollfd> fds{{connection, POLLIN, 0}};
        // The pipe must stay the second entry, as fds[1] is read below; Prepare is called after
        // both are in place.
        if (orWake) fds.push_back({wakePipe_[0], POLLIN, 0});
        int timeout = -1;
        if (accessibility_) accessibility_->Prepare(fds, timeout);
        const int ready = poll(fds.data(), fds.size(), timeout);
        if (accessibility_) {
            accessibility_->Dispatch(fds);
            // What the requests did (an answered box, a requested action) is the caller's to see.
            return;
        }
        // A signal that interrupts poll only leads to another round, while another failure gives
        // control back to the caller.
        if (ready < 0 && errno != EINTR) return;
        if (orWake && ready > 0 && (fds[1].revents & POLLIN)) return;
    }
}

bool X11Backend::ProcessEvents(bool wait)
{
    // Events up to the one whose handling woke us, as the wake message would on Windows.
    const unsigned wakesBefore = wakes_;
    const auto deliverQueued = [&] {
        bool delivered = false;
        // A handler that calls Wake changes wakes_ and ends the loop after its event; the rest
        // stay queued for the next call.
        while (wakes_ == wakesBefore && XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            Deliver(event, true);
            delivered = true;
        }
        return delivered;
    };
    if (accessibility_) accessibility_->DispatchPending();
    bool delivered = deliverQueued();
    RunRequestedActions();
    PaintPending();
    // Blocks only after actions and painting are done, so the screen is up to date during the
    // wait. If a Wake ended the wait, deliverQueued stops at once and leaves the events for the
    // next call.
    if (wait && !delivered && !wakePending_) {
        WaitForEvent(true);
        deliverQueued();
        RunRequestedActions();
        PaintPending();
    }
    if (wakePending_) {
        char drained[16];
        // Reads until the pipe is empty, which a non-blocking read reports as an error. A byte
        // left behind would end the next wait at once.
        while (read(wakePipe_[0], drained, sizeof drained) > 0) {
        }
        wakePending_ = false;
    }
    return true;
}

void X11Backend::Wake()
{
    // Counted on each call, because ProcessEvents compares the number to stop delivering. The pipe
    // gets no second byte while one is pending, so repeated wakes cannot fill it.
    ++wakes_;
    if (wakePending_) return;
    const char byte = 'w';
    wakePending_ = write(wakePipe_[1], &byte, 1) == 1;
}

Size X11Backend::ScreenSize() const
{
    if (screen_) return *screen_;
    const int screen = DefaultScreen(display_);
    return {DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

void X11Backend::Beep()
{
    XBell(display_, 0);
    XFlush(display_);
}

void X11Backend::SetForeignWindowVisible(std::uintptr_t handle, bool visible)
{
    if (handle == 0) return;
    const auto window = static_cast<Window>(handle);
    // A window that is gone or was never there is refused by the server, and nothing else.
    const bool done = Checked([&] {
        if (visible) {
            XMapWindow(display_, window);
        } else {
            XUnmapWindow(display_, window);
        }
    });
    // Only a hide that the server accepted makes the window our host window; a refused one leaves
    // the former host in place. Windows that already exist are tied to it here.
    if (!done || visible) return;
    hostWindow_ = window;
    for (const auto& entry : windows_) entry.second->SetTransientFor(window);
}

Size X11Backend::MeasureText(const std::string& text, const Font& font) const
{
    // Measuring needs a cairo surface but draws nothing to keep, so one pixel will do. It is made
    // on first use and kept for later calls.
    if (!measuringSurface_) measuringSurface_ = std::make_unique<CairoSurface>(Size{1, 1});
    return measuringSurface_->MeasureText(text, font);
}

std::unique_ptr<RasterSurface> X11Backend::CreateRasterSurface(Size size)
{
    return std::make_unique<CairoSurface>(size);
}

}  // namespace scholing
