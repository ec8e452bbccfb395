// A real host window passed as argument 3: hidden while the plug-in's window is up, as seen
// from a second thread of the host, and visible again once the call has returned.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ScholingLibraryHandle.h"
#include "end_to_end/HostSession.h"
#include "end_to_end/ThreadWindows.h"

namespace scholing::test {
namespace {

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateHostWindow()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ScholingTestHost";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "ScholingTestHost", "Host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

TEST(HostWindowTest, HiddenDuringTheCallAndVisibleAfter)
{
    HostSession session;
    ASSERT_EQ(session.Init().exitCode, 0);
    SetEnvironment("SCHOLING_PLAYBACK", "");  // real input: the second thread closes the window

    const HWND host = CreateHostWindow();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(IsWindowVisible(host));
    ScholingLibraryHandle library;

    const DWORD callThread = GetCurrentThreadId();
    std::atomic<int> hostVisibleWhilePluginUp{-1};
    std::thread watcher([&] {
        const HWND plugin = WaitForThreadWindow(callThread, host);
        hostVisibleWhilePluginUp = IsWindowVisible(host) ? 1 : 0;
        // The close box; taxpayer 2 has no fiscal partner, so the close goes ahead.
        PostMessageA(plugin, WM_SYSCOMMAND, SC_CLOSE, 0);
    });

    const std::int32_t result =
        library.Call(1, 2, reinterpret_cast<std::uintptr_t>(host), HostPlacementRecord{10, 20, 0, 0});
    watcher.join();

    EXPECT_EQ(result, 1);
    EXPECT_EQ(hostVisibleWhilePluginUp.load(), 0);
    EXPECT_TRUE(IsWindowVisible(host));
    DestroyWindow(host);
}

}  // namespace
}  // namespace scholing::test
