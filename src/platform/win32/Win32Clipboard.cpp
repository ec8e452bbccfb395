#include "platform/win32/Win32Clipboard.h"

#include <cstring>

#include "platform/win32/WideText.h"

namespace scholing {

namespace {

// Open for as long as it lives, when it could be opened.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND window) : open_(OpenClipboard(window) != FALSE) {}
    ~OpenedClipboard()
    {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool IsOpen() const { return open_; }

private:
    bool open_;
};

}  // namespace

std::string ReadClipboardText(HWND window)
{
    const OpenedClipboard clipboard(window);
    if (!clipboard.IsOpen()) return {};
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return {};
    const auto* units = static_cast<const wchar_t*>(GlobalLock(data));
    if (!units) return {};
    // The text ends at its terminator, or at the end of the memory if another program left none.
    const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < capacity && units[length] != L'\0') ++length;
    const std::wstring text(units, length);
    GlobalUnlock(data);
    return Utf8FromWide(text);
}

void WriteClipboardText(HWND window, const std::string& text)
{
    const std::wstring units = WideFromUtf8(text);
    const std::size_t bytes = (units.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return;
    if (void* target = GlobalLock(memory)) {
        std::memcpy(target, units.c_str(), bytes);
        GlobalUnlock(memory);
        const OpenedClipboard clipboard(window);
        // Once the system has it, the memory is the system's.
        if (clipboard.IsOpen() && EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory)) return;
    }
    GlobalFree(memory);
}

}  // namespace scholing
