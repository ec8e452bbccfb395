// What the Windows backend offers besides its windows: the system's message boxes owned by a
// form, another program's window hidden and restored, screen metrics and text measurement.

#include "platform/win32/Win32Backend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/win32/GdiSurface.h"
#include "platform/win32/Win32TestSupport.h"
#include "platform/win32/Win32Window.h"

namespace scholing {
namespace {

using test::MessageBoxUser;
using test::PumpUntilIdle;
using test::RecordingClient;
using ::testing::ElementsAre;

TEST(Win32BackendTest, AMessageBoxIsTheSystemsOwnOwnedByTheFormAndAnsweredByTheUser)
{
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        int pressed;
        MessageAnswer answer;
    };
    // Both answers of a box with two buttons are covered, and the box with OK alone. Each case has
    // another icon.
    const Case cases[] = {
        {MessageIcon::Question, MessageButtons::OkCancel, IDCANCEL, MessageAnswer::Cancel},
        {MessageIcon::Warning, MessageButtons::OkCancel, IDOK, MessageAnswer::Ok},
        {MessageIcon::Error, MessageButtons::Ok, IDOK, MessageAnswer::Ok},
    };
    Win32Backend backend;
    RecordingClient client;
    Win32Window window(backend, client, WindowStyle{});
    window.SetBounds(Rect::FromBounds(100, 100, 300, 200));
    window.Show();
    ASSERT_TRUE(PumpUntilIdle(backend));
    const auto hwnd = reinterpret_cast<HWND>(window.Handle());
    for (const Case& c : cases) {
        // Drops what showing the form or the previous box logged, so that the activations counted
        // below belong to this box.
        client.log.clear();
        // Must exist before the box opens: ShowMessageBox returns only once the box is answered,
        // so nothing after that call could press its button.
        MessageBoxUser user({c.pressed});
        EXPECT_EQ(backend.ShowMessageBox(&window, "Scholing", "Regel één\nRegel twee", c.icon, c.buttons), c.answer);
        // Stops the test here if no box was seen, since front() of an empty list is undefined.
        ASSERT_EQ(user.Seen().size(), 1u);
        const auto& seen = user.Seen().front();
        EXPECT_EQ(seen.caption, "Scholing");
        EXPECT_EQ(seen.text, "Regel één\nRegel twee");
        EXPECT_EQ(seen.owner, hwnd);
        EXPECT_FALSE(seen.ownerEnabled) << "the form takes no input while the box is open";
        EXPECT_EQ(seen.cancelButton, c.buttons == MessageButtons::OkCancel);
        // The owner is disabled only while the box is open. If it stayed disabled, the form would
        // take no more input.
        EXPECT_TRUE(IsWindowEnabled(hwnd));
        // The form hears it became the active window again, as after a box of the classic library.
        std::vector<std::string> activation;
        // The log may hold other events too. Only the two about activation are kept, in the order
        // in which they came.
        for (const auto& line : client.log)
            if (line == "Activated" || line == "Deactivated") activation.push_back(line);
        EXPECT_THAT(activation, ElementsAre("Deactivated", "Activated"));
    }
}

TEST(Win32BackendTest, AMessageBoxWithoutAnOwnerIsShownAllTheSame)
{
    Win32Backend backend;
    MessageBoxUser user({IDCANCEL});
    // Without a form to own it, the box gets a null owner and still returns the button that was
    // pressed.
    EXPECT_EQ(backend.ShowMessageBox(nullptr, "Scholing", "Zonder venster", MessageIcon::Information,
                                     MessageButtons::OkCancel),
              MessageAnswer::Cancel);
    ASSERT_EQ(user.Seen().size(), 1u);
    EXPECT_EQ(user.Seen().front().owner, nullptr);
}

TEST(Win32BackendTest, AnotherProgramsWindowIsHiddenAndRestoredByItsHandle)
{
    Win32Backend backend;
    // A plain window made by the test takes the part of the other program's. It starts visible, so
    // that hiding it is a real change.
    const HWND host = CreateWindowExW(0, L"STATIC", L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(host);
    // The backend takes the handle as a plain integer, so the test converts it once and keeps
    // using that number after the window is gone.
    const auto handle = reinterpret_cast<std::uintptr_t>(host);
    backend.SetForeignWindowVisible(handle, false);
    EXPECT_FALSE(IsWindowVisible(host));
    backend.SetForeignWindowVisible(handle, true);
    EXPECT_TRUE(IsWindowVisible(host));
    DestroyWindow(host);
    // Nothing to do, and nothing goes wrong, for no window and for one that is gone.
    backend.SetForeignWindowVisible(0, false);
    backend.SetForeignWindowVisible(handle, true);
    EXPECT_FALSE(IsWindow(host));
}

TEST(Win32BackendTest, ScreenMetricsAreTheSystemsOwn)
{
    Win32Backend backend;
    // The device context of the whole screen, asked directly so that the expected size doesn't
    // come from the backend. It has to be released again.
    const HDC screen = GetDC(nullptr);
    EXPECT_EQ(backend.ScreenSize(), (Size{GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES)}));
    ReleaseDC(nullptr, screen);
    // The width depends on the settings of the machine, so only a plausible range is checked: 1 to
    // 63 pixels.
    EXPECT_GT(backend.VerticalScrollBarWidth(), 0);
    EXPECT_LT(backend.VerticalScrollBarWidth(), 64);
}

TEST(Win32BackendTest, TextMeasuresAsGdiDrawsIt)
{
    Win32Backend backend;
    const Font plain;
    Font bold = plain;
    bold.bold = true;
    Font large = plain;
    large.SetPoints(14);
    // The measure that the comparisons below start from. They are relative because exact sizes
    // depend on the fonts installed.
    const Size word = backend.MeasureText("Scholingskosten", plain);
    EXPECT_GE(word.height, plain.height) << "the cell holds the character height";
    EXPECT_GT(backend.MeasureText("Scholingskosten 2008", plain).width, word.width);
    // Bold may be just as wide, so equal is allowed here. The longer text and the larger font must
    // give strictly more.
    EXPECT_GE(backend.MeasureText("Scholingskosten", bold).width, word.width);
    EXPECT_GT(backend.MeasureText("Scholingskosten", large).height, word.height);
    EXPECT_EQ(backend.MeasureText("", plain).width, 0);

    auto surface = backend.CreateRasterSurface({200, 40});
    EXPECT_EQ(surface->MeasureText("Scholingskosten", plain), word) << "a surface measures as the backend";
    // Without a background only the glyphs leave a mark, so every pixel that isn't white belongs
    // to the text.
    surface->DrawText({5, 5}, "Scholingskosten", plain, std::nullopt);
    const Rect cell = Rect::FromBounds(5, 5, word.width, word.height);
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (surface->PixelAt({x, y}) != Color{255, 255, 255}) {
                ++inked;
                EXPECT_TRUE(cell.Contains({x, y})) << x << "," << y << " lies outside the measured cell";
            }
    // The loop checks only pixels that have ink. If nothing were drawn it would check nothing and
    // pass, which this count rules out.
    EXPECT_GT(inked, 20) << "the text was drawn";
}

}  // namespace
}  // namespace scholing
