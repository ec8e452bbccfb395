// A form of the toolkit on the Windows backend: a real window whose keyboard and mouse input
// reach the same handlers in the same order as on the headless backend, whose screenshot is
// what the window shows, and whose message boxes a playback script answers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "environment/Scaffolding.h"
#include "forms/Application.h"
#include "forms/Edit.h"
#include "forms/Form.h"
#include "forms/Panel.h"
#include "forms/Playback.h"
#include "forms/PngWriter.h"
#include "forms/Transcript.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/win32/Win32TestSupport.h"
#include "platform/win32/Win32Window.h"

namespace scholing {
namespace {

using test::KeyboardInput;
using test::MessageBoxUser;
using test::PumpUntilIdle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Two edits on a panel and one beside it, key preview on, every handler writing down what it
// sees. The modifier keys themselves are left out: only a real keyboard sends them.
class TestForm {
public:
    explicit TestForm(Backend& backend)
        : application(backend),
          form(application.CreateForm<Form>("TestForm")),
          panel(form.Make<Panel>(&form, "Panel1")),
          first(form.Make<Edit>(&panel, "Edit1")),
          second(form.Make<Edit>(&panel, "Edit2")),
          third(form.Make<Edit>(&form, "Edit3"))
    {
        form.SetCaption("Testvenster");
        form.SetBounds(120, 100, 400, 240);
        form.SetClientSize(360, 160);
        panel.SetBounds(0, 0, 150, 100);
        first.SetBounds(10, 10, 100, 21);
        second.SetBounds(10, 40, 100, 21);
        third.SetBounds(200, 10, 100, 21);
        form.SetKeyPreview(true);
        form.OnKeyDown = [this](Control&, int& key, ShiftState shift) {
            if (!IsModifier(key)) Log("form down " + std::to_string(key) + test::Describe(shift));
        };
        form.OnKeyPress = [this](Control&, unsigned char& key) { Log("form press " + std::to_string(key)); };
        for (Edit* edit : {&first, &second, &third}) {
            edit->OnEnter = [this](Control& c) { Log("enter " + c.Name()); };
            edit->OnExit = [this](Control& c) { Log("exit " + c.Name()); };
            edit->OnChange = [this](Control& c) { Log("change " + c.Name() + " " + static_cast<Edit&>(c).Text()); };
            edit->OnKeyDown = [this](Control& c, int& key, ShiftState) {
                if (!IsModifier(key)) Log("down " + c.Name() + " " + std::to_string(key));
            };
            edit->OnKeyPress = [this](Control& c, unsigned char& key) {
                Log("press " + c.Name() + " " + std::to_string(key));
            };
        }
    }

    static bool IsModifier(int key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }
    void Log(std::string line) { events.push_back(std::move(line)); }
    // Where a click on the named control lands on the window's surface.
    Point SurfacePoint(const std::string& name) const
    {
        const auto& control = dynamic_cast<const Control&>(*form.FindComponent(name));
        return control.FormRect().Center() + Point{0, form.MenuBarHeight()};
    }

    Application application;
    Form& form;
    Panel& panel;
    Edit& first;
    Edit& second;
    Edit& third;
    std::vector<std::string> events;
};

// One piece of input: a key with its modifiers, or a click on a control.
struct Input {
    int key = 0;
    ShiftState shift;
    const char* click = nullptr;  // the name of the control
};

const Input Session[] = {
    {VK_TAB, {}},
    {'A', {}},
    {'B', {}},
    {'B', {true, false, false}},
    {VK_BACK, {}},
    {VK_TAB, {true, false, false}},
    {'7', {}},
    {VK_LEFT, {}},
    {VK_DELETE, {}},
    {0, {}, "Edit3"},
    {'Z', {}},
    {VK_RETURN, {}},
    {VK_ESCAPE, {}},
};

TEST(Win32FormTest, RealKeysAndClicksReachTheSameHandlersInTheSameOrderAsHeadless)
{
    HeadlessBackend headlessBackend;
    TestForm headless(headlessBackend);
    headless.form.ShowForm();
    HeadlessWindow& headlessWindow = *headlessBackend.Windows().front();
    for (const Input& input : Session) {
        if (input.click) {
            headlessWindow.Click(headless.SurfacePoint(input.click));
        } else {
            headlessWindow.SendKey(input.key, input.shift);
        }
    }

    Win32Backend backend;
    TestForm real(backend);
    real.form.ShowForm();
    ASSERT_TRUE(PumpUntilIdle(backend));
    const auto hwnd = reinterpret_cast<HWND>(real.form.Native().Handle());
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

    EXPECT_GT(headless.events.size(), 30u);
    EXPECT_EQ(real.events, headless.events);
    EXPECT_EQ(real.first.Text(), "");
    EXPECT_EQ(real.second.Text(), "ab");
    EXPECT_EQ(real.third.Text(), "z");
    EXPECT_EQ(real.form.ActiveControl(), &real.third);
}

TEST(Win32FormTest, TheScreenshotIsWhatTheWindowShows)
{
    Win32Backend backend;
    TestForm real(backend);
    real.first.SetText("Cursus");
    real.form.ShowForm();
    ASSERT_TRUE(KeyboardInput().Press(VK_TAB).Press('X').Send());
    ASSERT_TRUE(PumpUntilIdle(backend));

    test::TemporaryFolder folder("screenshot");
    const std::string path = folder.File("form.png");
    real.application.SaveScreenshot(real.form, path);
    const auto& window = dynamic_cast<const Win32Window&>(real.form.Native());
    const Image shown = window.BackBuffer().Pixels();
    EXPECT_EQ(shown.width, 360);
    EXPECT_EQ(shown.height, 160);
    EXPECT_EQ(ReadFile(path), EncodePng(shown));
    // And the back buffer is what the screen holds.
    const HWND hwnd = reinterpret_cast<HWND>(window.Handle());
    const HDC dc = GetDC(hwnd);
    for (const Point p : {Point{5, 5}, real.first.FormRect().Center(), Point{359, 159}})
        EXPECT_EQ(GetPixel(dc, p.x, p.y), ToCOLORREF(Image::ColorOf(shown.At(p.x, p.y)))) << p.x << "," << p.y;
    ReleaseDC(hwnd, dc);
}

TEST(Win32FormTest, PlaybackAnswersTheMessageBoxesOfARealWindow)
{
    test::TemporaryFolder folder("playback");
    Win32Backend backend;
    TestForm real(backend);
    const HWND hwnd = reinterpret_cast<HWND>(real.form.Native().Handle());
    std::vector<std::string> seen;
    real.form.OnKeyDown = [&](Control&, int& key, ShiftState) {
        if (key != VK_F5) return;
        seen.push_back(IsWindowVisible(hwnd) && GetForegroundWindow() == hwnd ? "window shown" : "window hidden");
        const MessageAnswer answer =
            real.application.Show("Doorgaan met\nde berekening?", MessageIcon::Question, MessageButtons::OkCancel);
        seen.push_back(answer == MessageAnswer::Ok ? "OK" : "Cancel");
    };
    real.application.SetPlayback(std::make_unique<Playback>(Playback::FromText(
        "answer Cancel\nkey F5\nkey F5\ntype q\nscreenshot " + folder.File("playback.png") + "\n")));
    real.application.SetTranscript(std::make_unique<Transcript>(folder.File("transcript.txt")));
    // Should a box of the system open after all, it is answered, and seen here.
    MessageBoxUser user({IDOK, IDOK});

    real.application.ShowModal(real.form);

    EXPECT_THAT(seen, ElementsAre("window shown", "Cancel", "window shown", "OK"));
    EXPECT_THAT(user.Seen(), IsEmpty()) << "the script answered, not a box of the system";
    EXPECT_EQ(real.first.Text(), "q");
    EXPECT_FALSE(real.form.IsShown()) << "the end of the script pressed the close box";
    EXPECT_EQ(ReadFile(folder.File("transcript.txt")),
              "messagebox question OKCancel Doorgaan met\\nde berekening?\nanswer Cancel\n"
              "messagebox question OKCancel Doorgaan met\\nde berekening?\nanswer OK\n");
    const std::string png = ReadFile(folder.File("playback.png"));
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x68\0\0\0\xA0", 8)) << "360 by 160";
}

}  // namespace
}  // namespace scholing
