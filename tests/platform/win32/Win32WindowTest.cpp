// One real window of the system per form: its frame, its input decoded into the client's calls
// in the order the system delivers it, its painting, and errors kept out of the system's frames.

#include "platform/win32/Win32Window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "platform/win32/Win32TestSupport.h"

namespace scholing {
namespace {

using test::KeyboardInput;
using test::PumpUntil;
using test::PumpUntilIdle;
using test::RecordingClient;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Gives each test a hidden window with a drawing surface of 300 by 200 at 100,80, whose events end
// up as lines in client.log. Tests with real input call ShowAndSettle first; the others work on
// the hidden window or show it themselves.
class Win32WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<Win32Window>(backend, client, WindowStyle{});
        window->SetBounds(Rect::FromBounds(100, 80, 300, 200));
        // SetBounds sizes the window with its frame, SetSurfaceSize the area inside it. Coming
        // second, this call makes the surface exactly 300 by 200 and the outer window larger than
        // that.
        window->SetSurfaceSize({300, 200});
        // Drops the lines that the set-up itself caused, so a test's log starts with its own
        // actions.
        client.log.clear();
    }

    HWND Hwnd() const { return reinterpret_cast<HWND>(window->Handle()); }
    void ShowAndSettle()
    {
        window->Show();
        // Activation and the first painting must be over before the log is cleared, or their lines
        // would mix with those of the test.
        ASSERT_TRUE(PumpUntilIdle(backend));
        ASSERT_EQ(GetForegroundWindow(), Hwnd()) << "real input goes to the foreground window";
        client.log.clear();
    }
    // The keyboard's calls and the commands, without those of the modifier keys themselves.
    std::vector<std::string> KeyCalls() const
    {
        std::vector<std::string> calls;
        for (const auto& line : client.log) {
            std::istringstream words(line);
            std::string call;
            int key = 0;
            // "KeyDown 16 Shift" gives the call KeyDown and key 16, which is VK_SHIFT, and is left
            // out. In "Command Close" no number follows, so key stays 0, which does no harm
            // because key counts for KeyDown and KeyUp alone.
            words >> call >> key;
            // Tied to the key calls because character codes overlap with key codes: Ctrl+P types
            // character 16, the value of VK_SHIFT, and "Char 16" must stay in the list.
            const bool modifier = (call == "KeyDown" || call == "KeyUp") &&
                                  (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU);
            if ((call == "KeyDown" || call == "KeyUp" || call == "Char" || call == "Command") && !modifier)
                calls.push_back(line);
        }
        return calls;
    }

    // Members are destroyed in reverse order, so the window goes first, while the backend and the
    // client it was made with still exist.
    Win32Backend backend;
    RecordingClient client;
    std::unique_ptr<Win32Window> window;
};

TEST(Win32WindowFrameTest, TheFrameIsTheOneTheFormAskedFor)
{
    // The bits in present must all be set and those in absent all clear; a style bit in neither
    // mask is left unchecked, such as the minimize box in the third case.
    struct Case {
        WindowStyle style;
        DWORD present;
        DWORD absent;
        bool contextHelp;
    };
    const Case cases[] = {
        {{}, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, true},
        {{true, true, false, true, true}, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
         0, false},
        {{false, false, false, false, false}, WS_CAPTION, WS_SYSMENU | WS_THICKFRAME, false},
    };
    Win32Backend backend;
    RecordingClient client;
    for (const Case& c : cases) {
        Win32Window window(backend, client, c.style);
        const auto hwnd = reinterpret_cast<HWND>(window.Handle());
        ASSERT_TRUE(IsWindow(hwnd));
        EXPECT_EQ(GetParent(hwnd), nullptr) << "a top-level window";
        const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
        // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole
        // mask demands both, where a test for nonzero would accept a bare border.
        EXPECT_EQ(style & c.present, c.present);
        EXPECT_EQ(style & c.absent, 0u);
        EXPECT_EQ((GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP) != 0, c.contextHelp);
        EXPECT_FALSE(window.Visible()) << "made hidden";
    }
}

TEST_F(Win32WindowTest, CaptionAndIconAreTheWindowsOwn)
{
    // The dash and the accented letters take several bytes in UTF-8, so a caption handed to
    // Windows without conversion to wide text would come back garbled.
    window->SetCaption("Scholingskosten – één");
    wchar_t text[64]{};
    GetWindowTextW(Hwnd(), text, 64);
    EXPECT_EQ(Utf8FromWide(text), "Scholingskosten – één");

    Image icon(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) icon.Set(x, y, Image::Opaque({0, 128, 0}));
    window->SetIcon(icon);
    // WM_GETICON returns the icon set for that size, or 0 when there is none. The small one
    // belongs to the caption, the big one to the task switcher, and one image must supply both.
    EXPECT_NE(SendMessageW(Hwnd(), WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_NE(SendMessageW(Hwnd(), WM_GETICON, ICON_BIG, 0), 0);
    // An empty image takes the icon away again.
    window->SetIcon(Image{});
    EXPECT_EQ(SendMessageW(Hwnd(), WM_GETICON, ICON_SMALL, 0), 0);
}

TEST_F(Win32WindowTest, BoundsAndSurfaceSizeAreReportedWhenTheyChange)
{
    RECT clientArea{};
    GetClientRect(Hwnd(), &clientArea);
    EXPECT_EQ(window->SurfaceSize(), (Size{300, 200}));
    EXPECT_EQ(FromRECT(clientArea).GetSize(), (Size{300, 200}));
    EXPECT_EQ(window->Bounds().TopLeft(), (Point{100, 80}));

    window->SetSurfaceSize({320, 240});
    EXPECT_EQ(window->Bounds().TopLeft(), (Point{100, 80})) << "the top-left corner stays";
    const Rect outer = window->Bounds();
    // From 100,80 this moves the window to 130,90. The second call asks for the same bounds and
    // must add no line, so the log below holds "Moved 130,90" once.
    window->SetBounds(outer.Offset(30, 10));
    window->SetBounds(outer.Offset(30, 10));
    // Another program (or the user's drag) moves it.
    SetWindowPos(Hwnd(), nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // No queue is pumped here: the calls reach the client while the window is being changed. A new
    // surface size gives no "Moved", and a move gives no "Resized".
    EXPECT_THAT(client.log, ElementsAre("Resized 320x240", "Moved 130,90", "Moved 50,60"));
    EXPECT_EQ(window->SurfaceSize(), (Size{320, 240}));
    // The back buffer follows the surface size, so painting after a resize covers the new area.
    EXPECT_EQ(window->BackBuffer().GetSize(), (Size{320, 240}));
}

TEST_F(Win32WindowTest, ShowActivatesAndPaintsTheWholeSurfaceHideDeactivates)
{
    window->Show();
    EXPECT_TRUE(window->Visible());
    EXPECT_TRUE(client.Has("Activated")) << "told before Show returns";
    ASSERT_TRUE(PumpUntilIdle(backend));
    EXPECT_EQ(GetForegroundWindow(), Hwnd());
    EXPECT_THAT(client.Calls("Paint"), ElementsAre("Paint 0,0,300,200"));
    client.log.clear();
    window->Hide();
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    // Hiding the active window tells the client right away, and hiding causes no painting or other
    // call.
    EXPECT_THAT(client.log, ElementsAre("Deactivated"));
}

TEST_F(Win32WindowTest, KeysFromTheKeyboardArriveAsKeyDownCharacterKeyUp)
{
    struct Case {
        int key;
        ShiftState shift;
        std::vector<std::string> calls;
    };
    // The fields of ShiftState come in the order shift, ctrl, alt.
    const ShiftState shift{true, false, false};
    const ShiftState ctrl{false, true, false};
    const ShiftState alt{false, false, true};
    // Ctrl with a letter types a control code, the letter's place in the alphabet: C gives 3.
    // Delete, Insert and F5 have no character, so their lists have two lines. The modifier also
    // stands in the KeyUp lines because Press releases it after the key.
    const Case cases[] = {
        {'A', {}, {"KeyDown 65", "Char 97", "KeyUp 65"}},
        {'A', shift, {"KeyDown 65 Shift", "Char 65", "KeyUp 65 Shift"}},
        {'7', {}, {"KeyDown 55", "Char 55", "KeyUp 55"}},
        {VK_RETURN, {}, {"KeyDown 13", "Char 13", "KeyUp 13"}},
        {VK_TAB, shift, {"KeyDown 9 Shift", "Char 9", "KeyUp 9 Shift"}},
        {VK_ESCAPE, {}, {"KeyDown 27", "Char 27", "KeyUp 27"}},
        {VK_BACK, {}, {"KeyDown 8", "Char 8", "KeyUp 8"}},
        {'C', ctrl, {"KeyDown 67 Ctrl", "Char 3", "KeyUp 67 Ctrl"}},
        {VK_DELETE, ctrl, {"KeyDown 46 Ctrl", "KeyUp 46 Ctrl"}},
        {VK_INSERT, {}, {"KeyDown 45", "KeyUp 45"}},
        {VK_F5, {}, {"KeyDown 116", "KeyUp 116"}},
        // Alt with a letter is a key for the menu's shortcuts, neither a character nor a command.
        {'X', alt, {"KeyDown 88 Alt", "KeyUp 88 Alt"}},
    };
    ShowAndSettle();
    for (const Case& c : cases) {
        client.log.clear();
        ASSERT_TRUE(KeyboardInput().Press(c.key, c.shift).Send());
        ASSERT_TRUE(PumpUntilIdle(backend));
        EXPECT_THAT(KeyCalls(), ElementsAreArray(c.calls)) << "key " << c.key;
        // The same as a key of the headless backend and of playback.
        if (const unsigned char typed = CharacterForKey(c.key, c.shift)) {
            // For a key that types something the character is the second of the three lines,
            // between KeyDown and KeyUp.
            EXPECT_EQ(c.calls[1], "Char " + std::to_string(typed));
        }
    }
}

TEST_F(Win32WindowTest, TypedCharactersArriveAsWindows1252OrNotAtAll)
{
    ShowAndSettle();
    ASSERT_TRUE(KeyboardInput().Type("é€ß").Send());
    ASSERT_TRUE(PumpUntilIdle(backend));
    // The euro sign shows the conversion: it is U+20AC in Unicode but 128 in Windows-1252, while é
    // and ß have the same number in both.
    EXPECT_THAT(client.Calls("Char"), ElementsAre("Char 233", "Char 128", "Char 223"));
    client.log.clear();
    // Outside the code page nothing arrives (the backend beeps); a surrogate pair is one
    // character, and the one after it still arrives.
    ASSERT_TRUE(KeyboardInput().Type("ā\U0001F600x").Send());
    ASSERT_TRUE(PumpUntilIdle(backend));
    // Keeping just the low byte of ā, U+0101, would give "Char 1", and the two halves of the
    // surrogate pair would give two more lines. The x alone is 120.
    EXPECT_THAT(client.Calls("Char"), ElementsAre("Char 120"));
    client.log.clear();
    // Ctrl+Backspace on Windows: DEL, which no control takes as text.
    PostMessageW(Hwnd(), WM_CHAR, 0x7F, 0);
    // The x shows that characters still come through, so the absence of DEL is not a queue that
    // delivers nothing.
    PostMessageW(Hwnd(), WM_CHAR, 'x', 0);
    ASSERT_TRUE(PumpUntilIdle(backend));
    EXPECT_THAT(client.Calls("Char"), ElementsAre("Char 120"));
}

TEST_F(Win32WindowTest, MouseInputArrivesInSurfaceCoordinates)
{
    // From outside the window, so the click's own move reaches it.
    SetCursorPos(0, 0);
    ShowAndSettle();
    ASSERT_TRUE(test::ClickAt(Hwnd(), {40, 30}));
    // Waits for the release itself, the last of the three inputs that ClickAt sends, so that the
    // comparison below sees the whole click.
    ASSERT_TRUE(PumpUntil(backend, [&] { return client.Has("MouseUp 40,30 Left"); }));
    // The press and the release carry the move flag as well, but at the same point, so one
    // MouseMove is expected.
    EXPECT_THAT(client.Calls("Mouse"), ElementsAre("MouseMove 40,30", "MouseDown 40,30 Left", "MouseUp 40,30 Left"));
    client.log.clear();
    // Posted messages need no real button or key: the second parameter holds the modifiers and the
    // third packs x and y, here 5 and 6. MK_RBUTTON is no modifier and must not show up in the
    // line.
    PostMessageW(Hwnd(), WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MAKELPARAM(5, 6));
    PostMessageW(Hwnd(), WM_MBUTTONUP, MK_CONTROL, MAKELPARAM(7, 8));
    ASSERT_TRUE(PumpUntilIdle(backend));
    EXPECT_THAT(client.Calls("Mouse"), ElementsAre("MouseDown 5,6 Right Shift", "MouseUp 7,8 Middle Ctrl"));
}

TEST_F(Win32WindowTest, EveryWayOfClosingAsksTheClientAndLeavesTheWindowAlone)
{
    ShowAndSettle();
    // Three routes into the window: the close command of the system menu, a plain close message
    // such as another program sends, and Alt+F4.
    const std::function<void()> closes[] = {
        [&] { PostMessageW(Hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); },
        [&] { PostMessageW(Hwnd(), WM_CLOSE, 0, 0); },
        [&] { KeyboardInput().Press(VK_F4, {false, false, true}).Send(); },
    };
    for (const auto& close : closes) {
        client.log.clear();
        close();
        ASSERT_TRUE(PumpUntilIdle(backend));
        // Windows by default turns Alt+F4 into the close command and that command into WM_CLOSE. A
        // window that asked at more than one of these stages and let the request pass would log
        // the question twice.
        EXPECT_THAT(client.Calls("Command"), ElementsAre("Command Close"));
        // The default handling of WM_CLOSE destroys the window, so a living window shows that the
        // message did not get that far.
        EXPECT_TRUE(IsWindow(Hwnd()));
        EXPECT_TRUE(window->Visible()) << "closing is the form's business";
    }
}

TEST_F(Win32WindowTest, SystemCommandsAreAskedFirstAndRefusedOnesDropped)
{
    struct Case {
        WPARAM command;
        LPARAM parameter;
        std::vector<std::string> calls;
    };
    // With SC_KEYMENU the parameter is the character pressed with Alt: a space asks for the system
    // menu and 0 means the menu key by itself. A letter such as x is dropped without asking the
    // client, in line with Alt+X arriving as a plain key.
    const Case cases[] = {
        {SC_CONTEXTHELP, 0, {"Command ContextHelp"}},
        {SC_MOVE, 0, {"Command Move"}},
        {SC_MOUSEMENU, 0, {"Command SystemMenu"}},
        {SC_KEYMENU, ' ', {"Command SystemMenu"}},
        {SC_KEYMENU, 0, {"Command MenuKey"}},
        {SC_KEYMENU, 'x', {}},
    };
    ShowAndSettle();
    for (const Case& c : cases) {
        client.log.clear();
        // Refused: none of them starts the system's own loop, which would wait for the user.
        EXPECT_EQ(SendMessageW(Hwnd(), WM_SYSCOMMAND, c.command, c.parameter), 0);
        // The client refuses because allowCommands is false unless a test sets it.
        EXPECT_THAT(client.Calls("Command"), ElementsAreArray(c.calls)) << "command " << c.command;
    }
}

TEST_F(Win32WindowTest, PaintingGoesIntoTheBackBufferAndOntoTheScreen)
{
    client.painter = [](Canvas& canvas, const Rect&) {
        canvas.FillRect({0, 0, 300, 200}, {255, 255, 255});
        canvas.FillRect({10, 10, 50, 40}, {200, 0, 0});
    };
    ShowAndSettle();
    EXPECT_EQ(window->BackBuffer().PixelAt({20, 20}), (Color{200, 0, 0}));
    EXPECT_EQ(window->BackBuffer().PixelAt({5, 5}), (Color{255, 255, 255}));
    // Reads back what is on the window itself, since a correct back buffer does not prove that it
    // was copied. The point 60,50 lies outside the red rectangle, which ends at 50,40.
    const HDC dc = GetDC(Hwnd());
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(dc, 60, 50), RGB(255, 255, 255));
    ReleaseDC(Hwnd(), dc);

    window->Invalidate({0, 0, 10, 10});
    // Reaches beyond the surface and is cut off at 300,200. Together with the corner at 0,0 the
    // smallest rectangle around both parts is the whole surface, hence the single line expected
    // below.
    window->Invalidate({280, 190, 400, 400});
    window->Update();
    EXPECT_THAT(client.Calls("Paint"), ElementsAre("Paint 0,0,300,200")) << "the marked parts together, now";
}

TEST_F(Win32WindowTest, WhatAPaintingMarksDirtyIsPaintedToo)
{
    // As the grid's cell drawing writes the help memo below it, after the memo was drawn.
    bool memoWritten = false;
    window->Invalidate({0, 0, 300, 200});
    client.painter = [&](Canvas& canvas, const Rect& dirty) {
        canvas.FillRect(dirty, memoWritten ? Color{0, 0, 200} : Color{255, 255, 255});
        if (!memoWritten) {
            // Set before marking, so the second painting marks nothing. Otherwise every painting
            // would ask for another and the queue would not become idle.
            memoWritten = true;
            // This mark must outlive the painting in progress. Were the dirty area cleared after
            // the painter returns, the lower half would stay white and the check at 150,150 would
            // fail.
            window->Invalidate({0, 100, 300, 200});
        }
    };
    ShowAndSettle();
    const HDC dc = GetDC(Hwnd());
    EXPECT_EQ(GetPixel(dc, 150, 150), RGB(0, 0, 200)) << "the part marked while painting";
    EXPECT_EQ(GetPixel(dc, 150, 50), RGB(255, 255, 255));
    ReleaseDC(Hwnd(), dc);
}

// The dark pixels the system drew in the close box, in window coordinates.
std::vector<Point> CloseBoxMarks(HWND hwnd)
{
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    // The width of a frame that cannot be resized, which fits the fixture's window: the default
    // style has no WS_THICKFRAME.
    const int frame = GetSystemMetrics(SM_CXFIXEDFRAME);
    // Window coordinates start at the outer top-left corner, so the right edge is the width less
    // the frame. With a width of 306, a frame of 3 and a button of 18, the columns searched are
    // 285 up to, but not including, 303.
    const int right = outer.right - outer.left - frame;
    const int left = right - GetSystemMetrics(SM_CXSIZE);
    const int bottom = frame + GetSystemMetrics(SM_CYCAPTION);
    std::vector<Point> marks;
    // GetWindowDC covers the frame and the caption; GetDC would start at the client area, below
    // the close box.
    const HDC dc = GetWindowDC(hwnd);
    for (int y = frame; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            // Dark means that red, green and blue are all below 100, so a strong caption colour
            // such as 0,0,200 is no mark.
            if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) marks.push_back({x, y});
        }
    }
    ReleaseDC(hwnd, dc);
    return marks;
}

// The share of marks whose mirror image, across the middle of all marks, is a mark too.
double MirroredShare(const std::vector<Point>& marks, bool acrossVertical)
{
    // Without marks there is no box to mirror in, and the share would be zero divided by zero.
    if (marks.empty()) return 0;
    Rect box{marks[0].x, marks[0].y, marks[0].x, marks[0].y};  // inclusive
    for (Point p : marks)
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    int mirrored = 0;
    for (Point p : marks) {
        // With columns 10 to 16, a mark at 11 has its image at 10 + 16 - 11 = 15. The sum needs no
        // correction of one because both edges belong to the box.
        const Point image =
            acrossVertical ? Point{box.left + box.right - p.x, p.y} : Point{p.x, box.top + box.bottom - p.y};
        if (std::find(marks.begin(), marks.end(), image) != marks.end()) ++mirrored;
    }
    return static_cast<double>(mirrored) / static_cast<double>(marks.size());
}

// Lists the marks as " x,y" pairs, so that a failed check tells which pixels were found.
std::string Picture(const std::vector<Point>& marks)
{
    std::string picture;
    for (Point p : marks) picture += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    return picture;
}

TEST_F(Win32WindowTest, TheCloseBoxShowsACrossAndNoLetter)
{
    ShowAndSettle();
    const std::vector<Point> marks = CloseBoxMarks(Hwnd());
    ASSERT_GE(marks.size(), 6u) << "a symbol in the close box";
    // A cross is its own mirror image both ways; the letter the symbol font stands for, "r", is not.
    EXPECT_GE(MirroredShare(marks, true), 0.8) << Picture(marks);
    // At 0.8 one mark in five may lack its image. With the smallest accepted number of 6, five
    // matches pass at 0.83 and four fail at 0.67.
    EXPECT_GE(MirroredShare(marks, false), 0.8) << Picture(marks);
}

TEST_F(Win32WindowTest, AnErrorOfAHandlerIsRaisedOnceTheSystemHasReturned)
{
    ShowAndSettle();
    // The handler runs inside a window procedure called by the system, and a C++ exception must
    // not travel through the system's frames. It is therefore expected from the pumping call
    // instead.
    client.onKeyDown = [](int key) {
        if (key == 'Q') throw Error("Toets Q mislukt");
    };
    ASSERT_TRUE(KeyboardInput().Press('Q').Send());
    try {
        PumpUntilIdle(backend);
        FAIL() << "the error was lost";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Toets Q mislukt");
    }
    client.log.clear();
    // An error that was kept after being raised would come out again here, so this second round
    // also shows that it is raised once.
    ASSERT_TRUE(KeyboardInput().Press('W').Send());
    ASSERT_TRUE(PumpUntilIdle(backend));
    EXPECT_TRUE(client.Has("KeyDown 87")) << "the window goes on taking input";
}

// A timer callback receives no pointer of the caller's, so it reports through this variable, which
// the test resets before use.
bool safetyTimerFired = false;

void CALLBACK SafetyTimer(HWND, UINT, UINT_PTR, DWORD)
{
    safetyTimerFired = true;
}

TEST_F(Win32WindowTest, AWakeEndsTheWaitAfterTheCharacterOfTheKeyThatAskedForIt)
{
    ShowAndSettle();
    // Ends the wait should the wake get lost, so the test fails instead of hanging.
    safetyTimerFired = false;
    // The timer has no window: its message comes through this thread's queue, which ends a
    // blocking ProcessEvents, and the callback then runs from there.
    const UINT_PTR timer = SetTimer(nullptr, 0, 3000, &SafetyTimer);
    client.onKeyDown = [&](int key) {
        if (key == 'A') backend.Wake();
    };
    // Both keys are sent in one go, so B already waits in the queue when the handler of A asks for
    // the wake.
    ASSERT_TRUE(KeyboardInput().Press('A').Press('B').Send());
    while (!client.Has("KeyDown 65") && !safetyTimerFired) backend.ProcessEvents(true);
    EXPECT_FALSE(safetyTimerFired);
    ASSERT_FALSE(KeyCalls().empty());
    // The character follows the key press as a message of its own and still belongs to the same
    // key. With it as the last call, the release of A has not been delivered yet either.
    EXPECT_EQ(KeyCalls().back(), "Char 97");
    EXPECT_FALSE(client.Has("KeyDown 66")) << "later input waits for the next round";

    client.log.clear();
    // No wait is in progress now, so the wake has to be remembered until the next call.
    backend.Wake();
    backend.ProcessEvents(true);
    EXPECT_FALSE(safetyTimerFired) << "a wake before the wait ends it at once";
    // A timer left running would go on firing into the queues of later tests.
    KillTimer(nullptr, timer);
    ASSERT_TRUE(PumpUntilIdle(backend));
    // The B held back earlier was not lost: it arrives in one of the two rounds since the log was
    // cleared.
    EXPECT_TRUE(client.Has("KeyDown 66"));
}

}  // namespace
}  // namespace scholing
