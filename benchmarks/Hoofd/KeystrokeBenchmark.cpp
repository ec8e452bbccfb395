// A key typed in the expense grid's cell editor, routed, painted and told to assistive
// technology as the platform's window does it. Under Wine, which reports a WinEvent hook
// whether one is installed or not, every painting tells what changed in the window's tree.
// Goal: at most 1 ms a key there.
//
//   cmake --build build/win32-release --target hoofd_keystroke_benchmark
//   scripts/wine start build/win32/wine
//   scripts/wine run build/win32/wine build/win32-release/bin/hoofd_keystroke_benchmark.exe
//   scripts/wine stop build/win32/wine
//
// Natively the window is the headless backend's, where nothing listens; KeyTypedAndTreeAsked
// asks for the window's tree after each key as a backend with a listener does.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DataModule/HouseholdDatabase.h"
#include "DataModule/TDataModule1.h"
#include "Hoofd/TFrm_Hoofd.h"
#include "base/CallValues.h"
#include "environment/EnvironmentDoubles.h"
#include "forms/Application.h"
#include "forms/Keys.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/Win32BackendFactory.h"
#else
#include "platform/headless/HeadlessBackend.h"
#endif

namespace scholing {

namespace {

std::vector<std::uint8_t> ReadIcon(const std::string& name)
{
    if (name != "PIJL") return {};
    std::ifstream file(SCHOLING_PIJL_ICON, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::unique_ptr<Backend> PlatformBackend()
{
#ifdef _WIN32
    return MakeWin32Backend();
#else
    return std::make_unique<HeadlessBackend>();
#endif
}

// The window of a call for a household of ten lines, shown, with its grid on the description
// of the last line.
class TypingWindow {
public:
    TypingWindow()
        : backend_(PlatformBackend()), application_(*backend_), dataModule_(application_, session_)
    {
        database_.AddTaxpayer(1, "J");
        database_.AddTotals(1);
        for (int line = 0; line < 10; ++line) database_.AddLine(1, "1", 100 + line, "1");
        window_ = std::make_unique<TFrm_Hoofd>(application_, dataModule_, surroundings_);
        window_->Created();
        window_->SetCallValues(CallValues{1, 1, 0, 0, 0});
        window_->ShowForm();
        Settle();
        window_->DBGrid_Scholing.SetSelectedIndex(1);
        Settle();
    }
    ~TypingWindow() { window_->HideForm(); }

    // One key, down, its character and up, then the painting it asked for.
    void Type(int key, unsigned char character)
    {
#ifdef _WIN32
        const auto window = reinterpret_cast<HWND>(window_->Native().Handle());
        SendMessageW(window, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
        SendMessageW(window, WM_CHAR, character, 1);
        SendMessageW(window, WM_KEYUP, static_cast<WPARAM>(key), 0xC0000001);
#else
        window_->Input().KeyDown(key, {});
        window_->Input().Char(character);
        window_->Input().KeyUp(key, {});
#endif
        window_->Native().Update();
    }

    // A letter, then the Backspace that takes it away again, so every run types alike.
    void TypeInTurn(long run)
    {
        if (run % 2 == 0) {
            Type('X', 'x');
        } else {
            Type(Key::Back, 8);
        }
    }

    TFrm_Hoofd& Window() { return *window_; }

private:
    void Settle()
    {
        for (int round = 0; round < 3; ++round) backend_->ProcessEvents(false);
        window_->Native().Update();
    }

    HouseholdDatabase database_;
    std::unique_ptr<Backend> backend_;
    Application application_;
    Session session_;
    TDataModule1 dataModule_;
    test::FakeSettingsStore settings_;
    test::RecordingShell shell_;
    HoofdSurroundings surroundings_{settings_, shell_, ReadIcon};
    std::unique_ptr<TFrm_Hoofd> window_;
};

void BM_KeyTypedInTheGrid(benchmark::State& state)
{
    TypingWindow typing;
    long run = 0;
    for (auto _ : state) typing.TypeInTurn(run++);
}

void BM_KeyTypedAndTreeAsked(benchmark::State& state)
{
    TypingWindow typing;
    long run = 0;
    for (auto _ : state) {
        typing.TypeInTurn(run++);
        benchmark::DoNotOptimize(typing.Window().Input().DescribeTree());
    }
}

BENCHMARK(BM_KeyTypedInTheGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyTypedAndTreeAsked)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace scholing

BENCHMARK_MAIN();
