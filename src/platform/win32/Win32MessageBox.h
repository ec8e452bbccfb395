#pragma once
// The system's own message box, modal to its owner window.

#include <string>

#include "base/MessageBoxService.h"
#include "platform/win32/Win32Api.h"

namespace scholing {

// Shows the box over owner (may be null) and waits for the answer. A box the system cannot
// show answers Cancel when Cancel was offered, so a failure never confirms anything.
MessageAnswer ShowWin32MessageBox(HWND owner, const std::string& caption, const std::string& text, MessageIcon icon,
                                  MessageButtons buttons);

}  // namespace scholing
