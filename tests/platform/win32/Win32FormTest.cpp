// The test form of the form library on the Windows backend: a real window whose keyboard and
// mouse input reach the same handlers in the same order as on the headless backend, whose
// screenshot is what the window shows, and whose message boxes a playback script answers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "environment/Scaffolding.h"
#include "forms/ClassicLook.h"
#include "forms/Playback.h"
#include "forms/PngWriter.h"
#include "forms/RecordedTestForm.h"
#include "forms/Transcript.h"
#include "platform/win32/Win32TestSupport.h"
#include "platform/win32/Win32Window.h"
#include "TestFiles.h"

namespace scholing {
namespace {

using test::KeyboardInput;
using test::MessageBoxUser;
using test::ExpectTheWholeSession;
using test::HeadlessSession;
using test::RecordedTestForm;
using test::PumpUntilIdle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// One piece of input: a key with its modifiers, or a click on a component.
struct Input {
    int key = 0;
    ShiftState shift;
    const char* click = nullptr;
};

constexpr ShiftState WithShift{true, false, false};
constexpr ShiftState WithCtrl{false, true, false};

// A user edits a line in the grid and moves off it, uses a menu shortcut, goes to the next
// page by keyboard, tabs into its edits and types there, clicks another edit and the tab of the
// last page.
const Input Session[] = {
    {VK_DOWN, {}},
    {VK_TAB, {}},
    {'C', WithShift},
    {'U', {}},
    {'R', {}},
    {VK_TAB, {}},
    {'4', {}},
    {'2', {}},
    {VK_RETURN, {}},
    {VK_UP, {}},
    {VK_F12, {}},
    {VK_TAB, WithCtrl},
    {VK_TAB, {}},
    {'7', {}},
    {VK_TAB, {}},
    {'J', WithShift},
    {0, {}, "Edit_Notitie"},
    {'Z', {}},
    {0, {}, "TabSheet_Overzicht"},
    {VK_ESCAPE, {}},
};

TEST(Win32FormTest, RealKeysAndClicksReachTheSameHandlersInTheSameOrderAsHeadless)
{
    const std::vector<std::string> expected = HeadlessSession(Session);

    Win32Backend backend;
    RecordedTestForm real(backend);
    real.ui.form.ShowForm();
    ASSERT_TRUE(PumpUntilIdle(backend));
    const auto hwnd = reinterpret_cast<HWND>(real.ui.form.Native().Handle());
    ASSERT_TRUE(IsWindowVisible(hwnd));
    ASSERT_EQ(GetForegroundWindow(), hwnd);
    for (const Input& input : Session) {
        if (input.click) {
            ASSERT_TRUE(test::ClickAt(hwnd, real.SurfacePoint(input.click)));
        } else {
            ASSERT_TRUE(KeyboardInput().Press(input.key, input.shift).Send());
        }
        ASSERT_TRUE(PumpUntilIdle(backend));
    }

    EXPECT_EQ(real.Outcome(), expected);
    ExpectTheWholeSession(expected);
}

TEST(Win32FormTest, TheScreenshotIsWhatTheWindowShows)
{
    Win32Backend backend;
    RecordedTestForm real(backend);
    real.ui.form.ShowForm();
    ASSERT_TRUE(KeyboardInput().Press(VK_DOWN).Press('X').Send());
    ASSERT_TRUE(PumpUntilIdle(backend));

    test::TemporaryFolder folder("screenshot");
    const std::string path = folder.File("form.png");
    real.application.SaveScreenshot(real.ui.form, path);
    const auto& window = dynamic_cast<const Win32Window&>(real.ui.form.Native());
    const Image shown = window.BackBuffer().Pixels();
    EXPECT_EQ(shown.width, 630);
    EXPECT_EQ(shown.height, 479 + real.ui.form.MenuBarHeight());
    EXPECT_EQ(ReadFile(path), EncodePng(shown));
    // And the back buffer is what the screen holds: the menu bar, the grid's current line, the
    // memo below it.
    const HWND hwnd = reinterpret_cast<HWND>(window.Handle());
    const HDC dc = GetDC(hwnd);
    const Point menuBar{300, 2};
    const Point line = real.ui.grid.FormRect().TopLeft() + Point{300, 50 + real.ui.form.MenuBarHeight()};
    const Point memo = real.ui.memo.FormRect().Center() + Point{0, real.ui.form.MenuBarHeight()};
    for (const Point p : {menuBar, line, memo})
        EXPECT_EQ(GetPixel(dc, p.x, p.y), ToCOLORREF(Image::ColorOf(shown.At(p.x, p.y)))) << p.x << "," << p.y;
    EXPECT_EQ(Image::ColorOf(shown.At(memo.x, memo.y)), (Color{0, 106, 157})) << "the memo's own colour";
    // What GDI drew on the screen.
    const test::SurfacePixel pixel = [&](Point p) {
        const COLORREF c = GetPixel(dc, p.x, p.y);
        return Color{GetRValue(c), GetGValue(c), GetBValue(c)};
    };
    test::ExpectTheActiveTabJoinsItsPage(real.ui, pixel);
    test::ExpectTheStatusTextsStandOnOneLine(real.ui, pixel);
    ReleaseDC(hwnd, dc);
}

TEST(Win32FormTest, PlaybackAnswersTheMessageBoxesOfARealWindow)
{
    test::TemporaryFolder folder("playback");
    Win32Backend backend;
    RecordedTestForm real(backend);
    Form& form = real.ui.form;
    const HWND hwnd = reinterpret_cast<HWND>(form.Native().Handle());
    std::vector<std::string> seen;
    form.OnKeyDown = [&](Control&, int& key, ShiftState) {
        if (key != VK_F5) return;
        seen.push_back(IsWindowVisible(hwnd) && GetForegroundWindow() == hwnd ? "window shown" : "window hidden");
        const MessageAnswer answer =
            real.application.Show("Doorgaan met\nde berekening?", MessageIcon::Question, MessageButtons::OkCancel);
        seen.push_back(answer == MessageAnswer::Ok ? "OK" : "Cancel");
    };
    real.application.SetPlayback(std::make_unique<Playback>(Playback::FromText(
        "answer Cancel\nkey F5\nkey F5\nclick TabSheet_Aandeel\nclick DBEdit4\ntype 25\nscreenshot " +
        folder.File("playback.png") + "\n")));
    real.application.SetTranscript(std::make_unique<Transcript>(folder.File("transcript.txt")));
    // Should a box of the system open after all, it is answered, and seen here.
    MessageBoxUser user({IDOK, IDOK});

    real.application.ShowModal(form);

    EXPECT_THAT(seen, ElementsAre("window shown", "Cancel", "window shown", "OK"));
    EXPECT_THAT(user.Seen(), IsEmpty()) << "the script answered, not a box of the system";
    EXPECT_FALSE(form.IsShown()) << "the end of the script pressed the close box";
    EXPECT_EQ(real.ui.shareEdit.Text(), "25");
    EXPECT_EQ(ReadFile(folder.File("transcript.txt")),
              "messagebox question OKCancel Doorgaan met\\nde berekening?\nanswer Cancel\n"
              "messagebox question OKCancel Doorgaan met\\nde berekening?\nanswer OK\npage 1\n");
    const std::string png = ReadFile(folder.File("playback.png"));
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto dimension = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(dimension(16), 630);
    EXPECT_EQ(dimension(20), 479 + form.MenuBarHeight());
}

}  // namespace
}  // namespace scholing
