#pragma once
// The trap around one user-level operation: an error it raises stops it and is shown as the
// trap's prefix, a line break and the error's own message, after which the caller carries on.
// A silent abort is no error to show: it goes on to the caller.

#include <functional>

#include "base/MessageBoxService.h"

namespace scholing {

struct ErrorTrap {
    const char* prefix;                   // "Fout bij afsluiten"
    MessageIcon icon = MessageIcon::Error;
    const char* lineBreak = "\n";
    bool showsError = true;               // false: the prefix alone
};

// Returns whether the action ran to its end.
bool RunTrapped(const ErrorTrap& trap, MessageBoxService& messages, const std::function<void()>& action);

}  // namespace scholing
