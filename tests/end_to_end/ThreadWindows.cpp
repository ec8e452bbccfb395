/*
 * Finds a thread's first visible top-level window by enumeration, and repeats that search every 20
 * ms until a window shows or a minute has passed.
 */
#include "end_to_end/ThreadWindows.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace scholing::test {

namespace {

struct Search {
    HWND except;
    HWND found = nullptr;
};

// Returning FALSE ends the enumeration, so the first match stays in found; TRUE passes over a
// hidden or excepted window.
BOOL CALLBACK TakeVisible(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<Search*>(parameter);
    if (window == search.except || !IsWindowVisible(window)) return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

HWND VisibleThreadWindow(DWORD thread, HWND except)
{
    Search search{except};
    EnumThreadWindows(thread, TakeVisible, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForThreadWindow(DWORD thread, HWND except)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        if (const HWND window = VisibleThreadWindow(thread, except)) return window;
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "the plug-in's window never appeared\n");
            std::fflush(stderr);
            // Ends the whole process, including a thread still blocked inside the call, which a
            // join would wait for.
            ExitProcess(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace scholing::test
