// A real call under a window manager (openbox on Xvfb), as a new user meets it at the screen
// sizes of the demo: where the frame lies, what the frame offers, and how it closes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "end_to_end/DesktopSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace scholing::test {
namespace {

using namespace std::chrono_literals;

// The items of a window property of format 32, at most 64 of them; empty when the property is
// missing or has another format. AnyPropertyType lets the same function read numbers and, for
// AtomNames, lists of atoms.
std::vector<long> Cardinals(Display* display, Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, AnyPropertyType, &type,
                           &format, &count, &remaining, &data) == Success &&
        data && format == 32)
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data) XFree(data);
    return values;
}

std::vector<std::string> AtomNames(Display* display, Window window, const char* name)
{
    std::vector<std::string> names;
    // An atom list is a format 32 property too, so each value read is an atom to be turned into
    // its name. A property that is missing gives an empty list.
    for (const long atom : Cardinals(display, window, name)) {
        char* text = XGetAtomName(display, static_cast<Atom>(atom));
        names.emplace_back(text ? text : "");
        if (text) XFree(text);
    }
    return names;
}

// The frame around the call's window on the screen, from the window's place and the extents
// the manager gives it.
Rect FrameOf(Display* display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child = None;
    // A window manager may put the window inside a frame window of its own, and the attributes
    // then give a place relative to that frame. Translating the window's origin to the root gives
    // its place on the screen.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    const std::vector<long> extents = Cardinals(display, window, "_NET_FRAME_EXTENTS");
    // Until the manager has set the extents there is no frame to work out; the empty Rect then
    // differs from the whole screen, so Settled keeps waiting.
    if (extents.size() != 4) return {};
    // The extents come in the order left, right, top, bottom. With extents 1, 1, 20, 5, a window
    // of 1022 x 743 at (1, 20) gives a frame at (0, 0) of 1022 + 2 = 1024 by 743 + 25 = 768.
    return Rect::FromBounds(x - static_cast<int>(extents[0]), y - static_cast<int>(extents[2]),
                            attributes.width + static_cast<int>(extents[0] + extents[1]),
                            attributes.height + static_cast<int>(extents[2] + extents[3]));
}

bool Viewable(Display* display, Window window)
{
    XWindowAttributes attributes{};
    // IsViewable asks more than being mapped: every ancestor, such as the manager's frame, must be
    // mapped as well.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

class WindowManagerTest : public testing::TestWithParam<Size> {
protected:
    void SetUp() override
    {
        // The manager has to run before the call starts, so that it is there to frame the window
        // when the window first appears.
        desktop_ = std::make_unique<DesktopSession>(GetParam());
        desktop_->StartWindowManager();
        desktop_->StartCall();
        Settled();
    }

    // The call's window framed where it goes, with the keyboard focus the manager gave it.
    void Settled()
    {
        Display* display = desktop_->XDisplay();
        const Size screen = desktop_->Screen();
        const Rect whole = Rect::FromBounds(0, 0, screen.width, screen.height);
        const auto focused = [&] {
            Window focus = None;
            int revert = 0;
            XGetInputFocus(display, &focus, &revert);
            return focus == desktop_->CallWindow();
        };
        // Both conditions are polled together, since framing and focus come from the manager at
        // moments of its own. After 10 s the wait ends either way, and the tests' own expectations
        // then show what is wrong.
        WaitUntil([&] { return FrameOf(display, desktop_->CallWindow()) == whole && focused(); }, 10s);
    }

    std::unique_ptr<DesktopSession> desktop_;
};

TEST_P(WindowManagerTest, TheWholeFrameWithItsCaptionIsOnTheScreenAndNothingLetsTheWindowShrinkOrGrow)
{
    Display* display = desktop_->XDisplay();
    const Window window = desktop_->CallWindow();
    const Size screen = desktop_->Screen();
    EXPECT_EQ(FrameOf(display, window), Rect::FromBounds(0, 0, screen.width, screen.height))
        << "a new user's window fills the screen, frame and caption included";
    EXPECT_EQ(AtomNames(display, window, "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
    const std::vector<std::string> actions = AtomNames(display, window, "_NET_WM_ALLOWED_ACTIONS");
    for (const char* absent : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
        EXPECT_EQ(std::count(actions.begin(), actions.end(), absent), 0) << absent;
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "_NET_WM_ACTION_CLOSE"), 1);
    // Openbox offers minimising to every dialog whatever its hints say; the window takes itself
    // back at once, as it has no minimise box.
    XSelectInput(display, window, StructureNotifyMask);
    // The structure events must be selected before this request: the server does not report an
    // unmapping to a client that asks for it afterwards.
    XIconifyWindow(display, window, DefaultScreen(display));
    // Sends the requests out and waits until the server has handled them; False keeps events that
    // have already arrived in the queue, where seen looks for them.
    XSync(display, False);
    XEvent event;
    // Takes the first event of that type out of the queue and leaves those of other types, so
    // waiting for UnmapNotify does not lose a MapNotify that is already there.
    const auto seen = [&](int type) {
        return WaitUntil([&] { return XCheckTypedWindowEvent(display, window, type, &event) == True; }, 10s);
    };
    EXPECT_TRUE(seen(UnmapNotify)) << "the manager minimised it";
    EXPECT_TRUE(seen(MapNotify)) << "and it came back";
    // MapNotify tells only of the window itself; this also waits for the frame around it to be
    // mapped.
    EXPECT_TRUE(WaitUntil([&] { return Viewable(display, window); }, 10s));
}

TEST_P(WindowManagerTest, TheCloseBoxAndAltF4CloseTheWindowThroughItsCloseQuery)
{
    Display* display = desktop_->XDisplay();
    // Measured before the click, as the window is gone once the call has ended.
    const Rect frame = FrameOf(display, desktop_->CallWindow());
    // Openbox's close button ends its title bar on the right.
    desktop_->Click({frame.right - 10, frame.top + 10});
    EXPECT_EQ(desktop_->WaitForCall(10s), 0) << "closed by its close box";
    EXPECT_NE(ReadFile(desktop_->Directory() + "/host-output.txt").find("result: 1"), std::string::npos)
        << "the close query let it close, and the call wrote its result";

    desktop_->StartCall();
    Settled();
    // The key press goes to whatever has the focus, so the second call's window must have settled
    // first.
    desktop_->Press("Alt+F4");
    EXPECT_EQ(desktop_->WaitForCall(10s), 0) << "closed by Alt+F4, which the manager takes";
    EXPECT_NE(ReadFile(desktop_->Directory() + "/host-output.txt").find("result: 1"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(DemoScreens, WindowManagerTest, testing::Values(Size{1024, 768}, Size{1920, 1080}),
                         [](const testing::TestParamInfo<Size>& screen) {
                             // Gives each run a readable suffix such as 1024x768 in place of an
                             // index; the x keeps to the letters and digits that GoogleTest allows
                             // in a name.
                             return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
                         });

}  // namespace
}  // namespace scholing::test
