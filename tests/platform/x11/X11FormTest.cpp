// The test form of the form library on the X backend: a real window whose keyboard and mouse
// input reach the same handlers in the same order as on the headless backend, whose
// screenshot is what the window shows, and which a playback script drives.

#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "environment/Scaffolding.h"
#include "forms/ClassicLook.h"
#include "forms/Playback.h"
#include "forms/RecordedTestForm.h"
#include "forms/Transcript.h"
#include "platform/x11/X11TestSupport.h"
#include "platform/x11/X11Window.h"
#include "TestFiles.h"

#include <cairo.h>

namespace scholing {
namespace {

using test::Peer;
using test::ExpectTheWholeSession;
using test::HeadlessSession;
using test::RecordedTestForm;
using test::PumpUntilIdle;
using ::testing::ElementsAre;
using ::testing::Not;

// One piece of input: a key with its modifiers (its virtual key and the keysym that types it),
// or a click on a component.
struct Input {
    int key = 0;
    KeySym keysym = NoSymbol;
    ShiftState shift;
    const char* click = nullptr;
};

constexpr ShiftState WithShift{true, false, false};
constexpr ShiftState WithCtrl{false, true, false};

// A user edits a line in the grid and moves off it, uses a menu shortcut, goes to the next
// page by keyboard, tabs into its edits and types there, clicks another edit and the tab of the
// last page.
const Input Session[] = {
    {Key::Down, XK_Down, {}},
    {Key::Tab, XK_Tab, {}},
    {'C', XK_c, WithShift},
    {'U', XK_u, {}},
    {'R', XK_r, {}},
    {Key::Tab, XK_Tab, {}},
    {'4', XK_4, {}},
    {'2', XK_2, {}},
    {Key::Return, XK_Return, {}},
    {Key::Up, XK_Up, {}},
    {Key::F12, XK_F12, {}},
    {Key::Tab, XK_Tab, WithCtrl},
    {Key::Tab, XK_Tab, {}},
    {'7', XK_7, {}},
    {Key::Tab, XK_Tab, {}},
    {'J', XK_j, WithShift},
    {0, NoSymbol, {}, "Edit_Notitie"},
    {'Z', XK_z, {}},
    {0, NoSymbol, {}, "TabSheet_Overzicht"},
    {Key::Escape, XK_Escape, {}},
};

TEST(X11FormTest, RealKeysAndClicksReachTheSameHandlersInTheSameOrderAsHeadless)
{
    const std::vector<std::string> expected = HeadlessSession(Session);

    X11Backend backend;
    RecordedTestForm real(backend);
    real.ui.form.ShowForm();
    PumpUntilIdle(backend);
    const auto id = static_cast<Window>(real.ui.form.Native().Handle());
    Peer user;
    ASSERT_EQ(user.Focus(), id);
    for (const Input& input : Session) {
        if (input.click) {
            user.Click(user.OnRoot(id, real.SurfacePoint(input.click)));
        } else {
            user.Press(input.keysym, input.shift);
        }
        PumpUntilIdle(backend);
    }

    EXPECT_EQ(real.Outcome(), expected);
    ExpectTheWholeSession(expected);
}

// The window's pixels as the server holds them.
Image WindowPixels(Display* display, Window window, Size size)
{
    XImage* shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(size.width),
                             static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
    Image image(size.width, size.height);
    if (!shot) return image;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            image.Set(x, y, 0xFF000000u | static_cast<std::uint32_t>(XGetPixel(shot, x, y) & 0xFFFFFF));
    XDestroyImage(shot);
    return image;
}

// A PNG file's pixels, as cairo reads them.
Image PngPixels(const std::string& path)
{
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    Image image;
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
        image = Image(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
        const unsigned char* data = cairo_image_surface_get_data(png);
        const int stride = cairo_image_surface_get_stride(png);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.Set(x, y, 0xFF000000u | (reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF));
    }
    cairo_surface_destroy(png);
    return image;
}

TEST(X11FormTest, TheScreenshotIsWhatTheWindowShows)
{
    X11Backend backend;
    RecordedTestForm real(backend);
    real.ui.form.ShowForm();
    PumpUntilIdle(backend);
    Peer user;
    user.Press(XK_Down);
    user.Press(XK_x);
    PumpUntilIdle(backend);

    test::TemporaryFolder folder("screenshot");
    const std::string path = folder.File("form.png");
    real.application.SaveScreenshot(real.ui.form, path);
    const auto id = static_cast<Window>(real.ui.form.Native().Handle());
    const Size size = real.ui.form.Native().SurfaceSize();
    EXPECT_EQ(size, (Size{630, 479 + real.ui.form.MenuBarHeight()}));
    const Image shown = WindowPixels(user.XDisplay(), id, size);
    const Image saved = PngPixels(path);
    ASSERT_EQ(saved.width, shown.width);
    ASSERT_EQ(saved.height, shown.height);
    int differing = 0;
    for (std::size_t i = 0; i < shown.pixels.size(); ++i) differing += saved.pixels[i] != shown.pixels[i];
    EXPECT_EQ(differing, 0);
    const Point memo = real.ui.memo.FormRect().Center() + Point{0, real.ui.form.MenuBarHeight()};
    EXPECT_EQ(Image::ColorOf(shown.At(memo.x, memo.y)), (Color{0, 106, 157})) << "the memo's own colour";
    const test::SurfacePixel pixel = [&](Point p) { return Image::ColorOf(shown.At(p.x, p.y)); };
    test::ExpectTheActiveTabJoinsItsPage(real.ui, pixel);
    test::ExpectTheStatusTextsStandOnOneLine(real.ui, pixel);
}

TEST(X11FormTest, PlaybackDrivesTheRealWindowAndAnswersItsMessageBoxes)
{
    test::TemporaryFolder folder("playback");
    X11Backend backend;
    RecordedTestForm real(backend);
    Form& form = real.ui.form;
    const auto id = static_cast<Window>(form.Native().Handle());
    Peer observer;
    std::vector<std::string> seen;
    form.OnKeyDown = [&](Control&, int& key, ShiftState) {
        if (key != Key::F1 + 4) return;
        XSync(backend.XDisplay(), False);
        XWindowAttributes attributes{};
        XGetWindowAttributes(observer.XDisplay(), id, &attributes);
        seen.push_back(attributes.map_state == IsViewable ? "window shown" : "window hidden");
        const MessageAnswer answer =
            real.application.Show("Doorgaan met\nde berekening?", MessageIcon::Question, MessageButtons::OkCancel);
        seen.push_back(answer == MessageAnswer::Ok ? "OK" : "Cancel");
    };
    real.application.SetPlayback(std::make_unique<Playback>(Playback::FromText(
        "answer Cancel\nkey F5\nkey F5\nclick TabSheet_Aandeel\nclick DBEdit4\ntype 25\n")));
    real.application.SetTranscript(std::make_unique<Transcript>(folder.File("transcript.txt")));

    real.application.ShowModal(form);

    EXPECT_THAT(seen, ElementsAre("window shown", "Cancel", "window shown", "OK"));
    EXPECT_FALSE(form.IsShown()) << "the end of the script pressed the close box";
    EXPECT_EQ(real.ui.shareEdit.Text(), "25");
    EXPECT_EQ(ReadFile(folder.File("transcript.txt")),
              "messagebox question OKCancel Doorgaan met\\nde berekening?\nanswer Cancel\n"
              "messagebox question OKCancel Doorgaan met\\nde berekening?\nanswer OK\npage 1\n");
}

}  // namespace
}  // namespace scholing
