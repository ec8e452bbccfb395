#pragma once
// The windows a call shows on its thread, as a second thread of the host sees them.

#include <windows.h>

namespace scholing::test {

// The first visible window of the thread other than `except`; null when there is none.
HWND VisibleThreadWindow(DWORD thread, HWND except = nullptr);

// Waits for that window. A call whose window never appears would never return: the test
// program ends after a minute rather than hang.
HWND WaitForThreadWindow(DWORD thread, HWND except = nullptr);

}  // namespace scholing::test
