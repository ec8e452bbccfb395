// A form's window on a real X server: its caption and fixed size, real keys and clicks decoded
// as the Windows backend decodes them, the close box asking the client, and hiding.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/x11/X11TestSupport.h"
#include "platform/x11/X11Window.h"

#include <X11/XKBlib.h>

namespace scholing {
namespace {

using test::Peer;
using test::PumpUntilIdle;
using test::RecordingClient;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Drives real windows through an X server and checks what the client is told and what the server
// then holds. A backend owns one connection and its window reports to a RecordingClient, whose log
// is read back as strings. A Peer is a second connection that plays the window manager, the user
// or the host. As the two connections are not ordered against each other, a request has to reach
// the server (XSync) and the backend has to be pumped before its effect can be expected in the
// log. Tests that act on a window already shown clear the log first where the calls made while
// showing would mix with the expected ones.
constexpr ShiftState WithShift{true, false, false};
// Ctrl is the second member and Alt the third; the key cases below rely on this order of Shift,
// Ctrl, Alt.
constexpr ShiftState WithCtrl{false, true, false};
constexpr ShiftState WithAlt{false, false, true};

// A shown window of its own with the keyboard focus.
struct ShownWindow {
    // Pumping before returning lets the events that follow Show arrive, so a test starts from a
    // settled window. The surface's top left lies at 40,30 on the screen, and id is the handle by
    // which a Peer addresses the window.
    explicit ShownWindow(Size surface = {200, 120})
    {
        window = backend.CreateNativeWindow(client, {});
        window->SetBounds(Rect::FromBounds(40, 30, surface.width, surface.height));
        window->Show();
        PumpUntilIdle(backend);
        id = static_cast<Window>(window->Handle());
    }
    // The order of these members matters: they are destroyed in reverse, so the window goes first,
    // while the client it reports to and the backend that created it still exist.
    X11Backend backend;
    RecordingClient client;
    std::unique_ptr<NativeWindow> window;
    Window id = None;
};

TEST(X11WindowTest, TheCaptionAndAFixedSizeReachTheWindowManager)
{
    struct Case {
        const char* caption;
        const char* latin1;
        Size surface;
    };
    // The caption is UTF-8. In the second case the euro sign has no place in Latin-1 and becomes a
    // question mark in WM_NAME, while the e with acute becomes the single byte E9; _NET_WM_NAME
    // keeps the UTF-8 as given.
    const Case cases[] = {
        {"Scholingsuitgaven", "Scholingsuitgaven", {630, 479}},
        {"Aandeel in % \xE2\x82\xAC \xC3\xA9", "Aandeel in % ? \xE9", {300, 200}},
    };
    for (const Case& c : cases) {
        X11Backend backend;
        RecordingClient client;
        auto window = backend.CreateNativeWindow(client, {});
        window->SetCaption(c.caption);
        window->SetBounds(Rect::FromBounds(25, 35, c.surface.width, c.surface.height));
        // Nothing has been pumped yet, so these calls must come from SetBounds itself and not from
        // the server's events. The size is reported before the position.
        EXPECT_THAT(client.Calls({"Resized", "Moved"}),
                    ElementsAre("Resized " + std::to_string(c.surface.width) + "x" + std::to_string(c.surface.height),
                                "Moved 25,35"))
            << "told before SetBounds returns";
        window->Show();
        PumpUntilIdle(backend);

        Peer manager;
        const auto id = static_cast<Window>(window->Handle());
        EXPECT_EQ(manager.TextProperty(id, "_NET_WM_NAME"), c.caption);
        EXPECT_EQ(manager.TextProperty(id, "WM_NAME"), c.latin1);
        XWindowAttributes attributes{};
        XGetWindowAttributes(manager.XDisplay(), id, &attributes);
        EXPECT_EQ((Size{attributes.width, attributes.height}), c.surface);
        EXPECT_EQ(manager.OnRoot(id, {0, 0}), (Point{25, 35}));
        XSizeHints hints{};
        long supplied = 0;
        // A fixed size is told to a manager as a minimum equal to the maximum. Both flags must be
        // set, or the size fields compared below would carry no meaning.
        ASSERT_TRUE(XGetWMNormalHints(manager.XDisplay(), id, &hints, &supplied));
        ASSERT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize) << "not resizable";
        EXPECT_EQ((Size{hints.min_width, hints.min_height}), c.surface);
        EXPECT_EQ((Size{hints.max_width, hints.max_height}), c.surface);
        EXPECT_EQ(window->Bounds(), Rect::FromBounds(25, 35, c.surface.width, c.surface.height)) << "no frame here";
        EXPECT_EQ(window->SurfaceSize(), c.surface);
    }
}

// Reads a property of 32-bit items, at most 16 of them; what lies beyond is not returned. Xlib
// hands such items over as an array of long, even where long has 64 bits, hence the cast. A
// property that is absent or of another format gives an empty vector, so a comparison with
// expected values fails instead of reading wrong memory.
std::vector<long> Longs(Display* display, Window window, const char* property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 16, False, AnyPropertyType, &type,
                           &format, &count, &remaining, &data) == Success &&
        data && format == 32)
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    // Xlib allocates the buffer and the caller frees it, also when the format was not the one
    // wanted and nothing was copied.
    if (data) XFree(data);
    return values;
}

TEST(X11WindowTest, ToAWindowManagerItIsADialogOfTheHostsWindowWithTheBoxesItsStyleAsks)
{
    Peer host;
    Display* display = host.XDisplay();
    const Window hostWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
    XMapWindow(display, hostWindow);
    // The backend refers to this window by its id from another connection, so the server must have
    // created it before the backend is told of it.
    XSync(display, False);
    struct Case {
        WindowStyle style;
        std::vector<long> motif;  // flags, functions, decorations
    };
    // In the Motif hints, flags 3 says that both functions and decorations are given. The default
    // style gets move (4) and close (32), with border (2), title (8) and menu (16). With all style
    // members set, resize, minimize and maximize are added to both masks, and their decoration
    // bits are 4, 32 and 64.
    const Case cases[] = {
        {{}, {3, 4 | 32, 2 | 8 | 16, 0, 0}},
        {{true, true, true, true, true}, {3, 2 | 4 | 8 | 16 | 32, 2 | 4 | 8 | 16 | 32 | 64, 0, 0}},
    };
    for (const Case& c : cases) {
        X11Backend backend;
        // This call is where the backend learns of the host's window; the transient-for check at
        // the end of the loop depends on it.
        backend.SetForeignWindowVisible(hostWindow, false);
        RecordingClient client;
        auto window = backend.CreateNativeWindow(client, c.style);
        const auto id = static_cast<Window>(window->Handle());
        // The window is neither shown nor pumped here, so this round trip makes sure its
        // properties are on the server before the host's connection reads them.
        XSync(backend.XDisplay(), False);
        EXPECT_EQ(Longs(display, id, "_MOTIF_WM_HINTS"), c.motif);
        EXPECT_EQ(Longs(display, id, "_NET_WM_WINDOW_TYPE"),
                  std::vector<long>{static_cast<long>(XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False))});
        Window owner = None;
        EXPECT_TRUE(XGetTransientForHint(display, id, &owner));
        EXPECT_EQ(owner, hostWindow);
    }
}

TEST(X11WindowTest, WithoutAManagerTheFrameIsKeptOnTheScreen)
{
    struct Case {
        Rect asked;
        Rect placed;
    };
    // The third case counts on a screen of 1280 by 1024: the right edge would be at 1200 + 300 =
    // 1500, so left becomes 1280 - 300 = 980, and top becomes 1024 - 200 = 824. Negative positions
    // become 0. A window larger than the screen keeps its size and stands at 0,0, so that its top
    // left stays in view.
    const Case cases[] = {
        {Rect::FromBounds(25, 35, 300, 200), Rect::FromBounds(25, 35, 300, 200)},
        {Rect::FromBounds(-20, -20, 300, 200), Rect::FromBounds(0, 0, 300, 200)},
        {Rect::FromBounds(1200, 900, 300, 200), Rect::FromBounds(980, 824, 300, 200)},
        {Rect::FromBounds(40, 30, 1400, 1100), Rect::FromBounds(0, 0, 1400, 1100)},
    };
    for (const Case& c : cases) {
        X11Backend backend;
        RecordingClient client;
        auto window = backend.CreateNativeWindow(client, {});
        window->SetBounds(c.asked);
        // Bounds already gives the corrected place right after SetBounds, without showing the
        // window or pumping events.
        EXPECT_EQ(window->Bounds(), c.placed) << c.asked.left << "," << c.asked.top;
    }
}

TEST(X11WindowTest, OnlyASizeableFormLetsTheWindowManagerResizeIt)
{
    for (const bool sizeable : {false, true}) {
        X11Backend backend;
        RecordingClient client;
        WindowStyle style;
        style.sizeable = sizeable;
        auto window = backend.CreateNativeWindow(client, style);
        window->SetSurfaceSize({320, 240});
        window->Show();
        PumpUntilIdle(backend);
        Peer manager;
        XSizeHints hints{};
        long supplied = 0;
        ASSERT_TRUE(XGetWMNormalHints(manager.XDisplay(), static_cast<Window>(window->Handle()), &hints, &supplied));
        // For a sizeable window neither limit may be set, as one of the two flags is enough to
        // make the left side true. The exact limits of a fixed window are checked in the caption
        // test.
        EXPECT_EQ((hints.flags & (PMinSize | PMaxSize)) != 0, !sizeable) << sizeable;
    }
}

TEST(X11WindowTest, AMoveOrResizeFromOutsideIsReported)
{
    ShownWindow shown;
    Peer manager;
    shown.client.log.clear();
    // The request comes from another connection, so the window can learn of it only through the
    // server's events. One request changes both size and place, and the client hears of the size
    // first.
    XMoveResizeWindow(manager.XDisplay(), shown.id, 300, 200, 250, 150);
    XSync(manager.XDisplay(), False);
    PumpUntilIdle(shown.backend);
    EXPECT_THAT(shown.client.Calls({"Resized", "Moved"}), ElementsAre("Resized 250x150", "Moved 300,200"));
    EXPECT_EQ(shown.window->Bounds(), Rect::FromBounds(300, 200, 250, 150));
    EXPECT_EQ(shown.window->SurfaceSize(), (Size{250, 150}));
}

TEST(X11WindowTest, TheIconIsOfferedToTheWindowManager)
{
    X11Backend backend;
    RecordingClient client;
    auto window = backend.CreateNativeWindow(client, {});
    Image icon(2, 1);
    icon.Set(0, 0, 0xFF102030u);
    icon.Set(1, 0, 0x00FFFFFFu);  // transparent
    window->SetIcon(icon);
    PumpUntilIdle(backend);

    Peer manager;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(manager.XDisplay(), static_cast<Window>(window->Handle()),
                                 XInternAtom(manager.XDisplay(), "_NET_WM_ICON", False), 0, 16, False, AnyPropertyType,
                                 &type, &format, &count, &remaining, &data),
              Success);
    ASSERT_NE(data, nullptr);
    // Format 32 arrives as longs; the 32 bits are what the manager reads.
    std::vector<std::uint32_t> values;
    // The cast keeps the low 32 bits, so a pixel such as FF102030 compares equal whether or not it
    // was sign-extended into a 64-bit long.
    for (unsigned long i = 0; i < count; ++i) values.push_back(static_cast<std::uint32_t>(reinterpret_cast<const long*>(data)[i]));
    // The property holds width, height and then the pixels row by row as ARGB. The second pixel
    // was set as white with alpha 0 and must arrive as 0, its colour dropped too.
    EXPECT_EQ(values, (std::vector<std::uint32_t>{2, 1, 0xFF102030u, 0}));
    XFree(data);
}

TEST(X11WindowTest, RealKeysArriveAsTheWindowsBackendReportsThem)
{
    struct Case {
        KeySym keysym;
        ShiftState shift;
        std::vector<std::string> calls;
    };
    // The key numbers are Windows virtual key codes, so the letter a is 65 with or without Shift
    // and only Char tells the case. A modifier's own KeyDown already includes it and its KeyUp no
    // longer does, whereas the state in an X key event is the one before that event. Ctrl+C types
    // character 3, but Ctrl+Tab and the function and navigation keys type none.
    const Case cases[] = {
        {XK_a, {}, {"KeyDown 65", "Char 97", "KeyUp 65"}},
        {XK_a, WithShift, {"KeyDown 16 Shift", "KeyDown 65 Shift", "Char 65", "KeyUp 65 Shift", "KeyUp 16"}},
        {XK_c, WithCtrl, {"KeyDown 17 Ctrl", "KeyDown 67 Ctrl", "Char 3", "KeyUp 67 Ctrl", "KeyUp 17"}},
        {XK_7, {}, {"KeyDown 55", "Char 55", "KeyUp 55"}},
        {XK_F12, {}, {"KeyDown 123", "KeyUp 123"}},
        {XK_Return, {}, {"KeyDown 13", "Char 13", "KeyUp 13"}},
        {XK_Escape, {}, {"KeyDown 27", "Char 27", "KeyUp 27"}},
        {XK_BackSpace, {}, {"KeyDown 8", "Char 8", "KeyUp 8"}},
        {XK_Tab, WithShift, {"KeyDown 16 Shift", "KeyDown 9 Shift", "Char 9", "KeyUp 9 Shift", "KeyUp 16"}},
        {XK_Tab, WithCtrl, {"KeyDown 17 Ctrl", "KeyDown 9 Ctrl", "KeyUp 9 Ctrl", "KeyUp 17"}},
        {XK_Delete, {}, {"KeyDown 46", "KeyUp 46"}},
        {XK_Insert, {}, {"KeyDown 45", "KeyUp 45"}},
        {XK_Home, {}, {"KeyDown 36", "KeyUp 36"}},
        {XK_End, {}, {"KeyDown 35", "KeyUp 35"}},
        {XK_Prior, {}, {"KeyDown 33", "KeyUp 33"}},
        {XK_Next, {}, {"KeyDown 34", "KeyUp 34"}},
        {XK_Left, {}, {"KeyDown 37", "KeyUp 37"}},
        {XK_Down, {}, {"KeyDown 40", "KeyUp 40"}},
        // What the system makes of Alt+F4 on Windows, where no window manager takes it first.
        {XK_F4, WithAlt, {"KeyDown 18 Alt", "KeyDown 115 Alt", "Command Close", "KeyUp 115 Alt", "KeyUp 18"}},
        {XK_F4, {}, {"KeyDown 115", "KeyUp 115"}},
    };
    ShownWindow shown;
    Peer user;
    // Simulated keys go to whichever window has the focus, so without it the cases would all fail
    // for a reason unrelated to decoding.
    ASSERT_EQ(user.Focus(), shown.id);
    for (const Case& c : cases) {
        shown.client.log.clear();
        user.Press(c.keysym, c.shift);
        PumpUntilIdle(shown.backend);
        EXPECT_THAT(shown.client.Calls({"Key", "Char", "Command"}), ElementsAreArray(c.calls)) << XKeysymToString(c.keysym);
    }
}

TEST(X11WindowTest, AKeyTypingACharacterOutsideTheCodePageOnlyRingsTheBell)
{
    Peer user;
    Display* display = user.XDisplay();
    // A key of no symbol gets the Greek capital omega, before the window's connection first
    // reads the keyboard; the bell's notices come to the user's connection.
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(display, &first, &last);
    KeySym* symbols = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perKey);
    int spare = 0;
    for (int code = last; code >= first && spare == 0; --code) {
        bool empty = true;
        // Each key code has perKey symbols in a row, and the row of a code starts at (code -
        // first) * perKey. The key counts as spare when all of them are NoSymbol.
        for (int k = 0; k < perKey; ++k) empty = empty && symbols[(code - first) * perKey + k] == NoSymbol;
        if (empty) spare = code;
    }
    XFree(symbols);
    ASSERT_NE(spare, 0);
    KeySym omega = XK_Greek_OMEGA;
    // The mapping belongs to the server and is shared by its connections, which is why the end of
    // the test sets the key back to NoSymbol.
    XChangeKeyboardMapping(display, spare, 1, &omega, 1);
    int opcode = 0, bellEvent = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    // The version goes in and the extension's event code comes out in bellEvent; it is assigned at
    // run time, so it cannot be a constant.
    ASSERT_TRUE(XkbQueryExtension(display, &opcode, &bellEvent, &error, &major, &minor));
    XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(display, False);

    ShownWindow shown;
    ASSERT_EQ(user.Focus(), shown.id);
    XTestFakeKeyEvent(display, static_cast<unsigned>(spare), True, CurrentTime);
    XTestFakeKeyEvent(display, static_cast<unsigned>(spare), False, CurrentTime);
    XSync(display, False);
    PumpUntilIdle(shown.backend);
    // The loop below does not wait for events, so this round trip first brings in the bell notices
    // the server has already sent.
    XSync(display, False);
    EXPECT_THAT(shown.client.Calls({"Char"}), IsEmpty());
    int bells = 0;
    XEvent event;
    // Xkb events share one event code and are told apart by xkb_type, so a match on the code alone
    // would not prove a bell. Pressing and releasing the key must ring once, not twice.
    while (XCheckTypedEvent(display, bellEvent, &event))
        bells += reinterpret_cast<const XkbEvent&>(event).any.xkb_type == XkbBellNotify;
    EXPECT_EQ(bells, 1);

    KeySym none = NoSymbol;
    XChangeKeyboardMapping(display, spare, 1, &none, 1);
    XSync(display, False);
}

TEST(X11WindowTest, ClicksArriveInSurfaceCoordinates)
{
    ShownWindow shown;
    Peer user;
    // The first and last points are opposite corner pixels of the 200 by 120 surface. OnRoot turns
    // a surface point into a screen point: with the window at 40,30 the point 150,90 is clicked at
    // 190,120 and must be reported as 150,90 again.
    for (const Point p : {Point{0, 0}, Point{150, 90}, Point{199, 119}}) {
        shown.client.log.clear();
        user.Click(user.OnRoot(shown.id, p));
        PumpUntilIdle(shown.backend);
        const std::string at = std::to_string(p.x) + "," + std::to_string(p.y);
        EXPECT_THAT(shown.client.Calls({"Mouse"}), ElementsAre("MouseMove " + at, "MouseDown " + at + " Left",
                                                               "MouseUp " + at + " Left"));
    }
}

TEST(X11WindowTest, TheCloseBoxAsksTheClientAndTheWindowStays)
{
    // The window must stay whichever answer the client gives to the command, so both are tried.
    for (const bool allow : {false, true}) {
        ShownWindow shown;
        shown.client.allowCommands = allow;
        Peer manager;
        manager.Close(shown.id);
        PumpUntilIdle(shown.backend);
        EXPECT_THAT(shown.client.Calls({"Command"}), ElementsAre("Command Close"));
        EXPECT_TRUE(shown.window->Visible());
        XWindowAttributes attributes{};
        XGetWindowAttributes(manager.XDisplay(), shown.id, &attributes);
        // Visible is the window's own view; the map state asks the server whether it is really
        // still on the screen.
        EXPECT_EQ(attributes.map_state, IsViewable) << "closing is the form's business";
    }
}

TEST(X11WindowTest, ShowActivatesHideDeactivatesAndWithdraws)
{
    ShownWindow shown;
    Peer manager;
    EXPECT_THAT(shown.client.Calls({"Activated", "Deactivated"}), ElementsAre("Activated"));
    EXPECT_EQ(manager.Focus(), shown.id);

    shown.window->Hide();
    PumpUntilIdle(shown.backend);
    EXPECT_FALSE(shown.window->Visible());
    XWindowAttributes attributes{};
    XGetWindowAttributes(manager.XDisplay(), shown.id, &attributes);
    EXPECT_EQ(attributes.map_state, IsUnmapped);

    shown.window->Show();
    PumpUntilIdle(shown.backend);
    // The log is not cleared in this test, so the list is the whole history: shown by the
    // constructor, hidden, shown again.
    EXPECT_THAT(shown.client.Calls({"Activated", "Deactivated"}), ElementsAre("Activated", "Deactivated", "Activated"));
    EXPECT_EQ(manager.Focus(), shown.id);
}

}  // namespace
}  // namespace scholing
