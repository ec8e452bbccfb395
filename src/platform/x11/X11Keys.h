#pragma once
// Keys of the X keyboard as the Windows backend reports them: virtual-key codes, the shift
// state and the character a key types.

namespace scholing {

// The virtual-key code of a key (0: none the toolkit knows). base is the key's unshifted
// keysym, the one that names the key cap; typed is the keysym the modifiers and Num Lock made
// of it.
int VirtualKeyForKeysym(unsigned long base, unsigned long typed);

// The character a key press types, as a code point (0: none, as Windows sends no WM_CHAR for
// it). A character of the older keysym blocks that Windows-1252 cannot hold comes as U+FFFD.
// Whether the toolkit's code page holds it is the window's to tell.
char32_t TypedCodePointForKeysym(unsigned long typed, bool ctrl, bool alt);

}  // namespace scholing
