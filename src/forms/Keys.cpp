/*
 * Maps a virtual key and its modifiers to the character it types, 0 for none.
 */
#include "forms/Keys.h"

namespace scholing {

unsigned char CharacterForKey(int virtualKey, ShiftState shift)
{
    if (shift.alt) return 0;
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        // Tested before Shift, so Ctrl+C and Ctrl+Shift+C both give 3.
        if (shift.ctrl) return static_cast<unsigned char>(virtualKey - 'A' + 1);
        return static_cast<unsigned char>(shift.shift ? virtualKey : virtualKey - 'A' + 'a');
    }
    // From here on Ctrl types nothing, so Ctrl+Return gives 0.
    if (shift.ctrl) return 0;
    if (virtualKey >= '0' && virtualKey <= '9' && !shift.shift) return static_cast<unsigned char>(virtualKey);
    switch (virtualKey) {
    case Key::Back: return 8;
    case Key::Tab: return 9;
    case Key::Return: return 13;
    case Key::Escape: return 27;
    case Key::Space: return ' ';
    default: return 0;
    }
}

}  // namespace scholing
