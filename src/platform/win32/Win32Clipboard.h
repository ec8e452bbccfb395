#pragma once
// The system clipboard's Unicode text (CF_UNICODETEXT), opened for one window of ours. The
// clipboard is shared with every program: when another one holds it open, a read finds no text
// and a write leaves it as it was.

#include <string>

#include "platform/win32/Win32Api.h"

namespace scholing {

std::string ReadClipboardText(HWND window);
// The clipboard holds only text afterwards; window becomes its owner.
void WriteClipboardText(HWND window, const std::string& text);

}  // namespace scholing
