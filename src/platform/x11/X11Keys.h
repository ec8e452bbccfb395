#pragma once
// Keys of the X keyboard as the Windows backend reports them: virtual-key codes, the shift
// state and the Windows-1252 character a key types.

namespace scholing {

// The virtual-key code of a key (0: none the toolkit knows). base is the key's unshifted
// keysym, the one that names the key cap; typed is the keysym the modifiers and Num Lock made
// of it.
int VirtualKeyForKeysym(unsigned long base, unsigned long typed);

// The character a key press types, as one Windows-1252 byte (0: none, as Windows sends no
// WM_CHAR for it). Code points the code page cannot hold arrive as '?', as in an ANSI window.
unsigned char TypedCharacterForKeysym(unsigned long typed, bool ctrl, bool alt);

}  // namespace scholing
