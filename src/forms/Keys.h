#pragma once
// Keys as the toolkit routes them: Windows virtual-key codes and the Shift, Ctrl and Alt state.
// A typed character travels separately, as one Windows-1252 byte.

namespace scholing {

struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    constexpr bool None() const { return !shift && !ctrl && !alt; }
    constexpr bool operator==(const ShiftState&) const = default;
};

namespace Key {
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Menu = 0x12;  // Alt
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int Prior = 0x21;  // Page Up
constexpr int Next = 0x22;   // Page Down
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int F1 = 0x70;  // F1 + n - 1 is Fn, up to F12
constexpr int F2 = 0x71;
constexpr int F10 = 0x79;
constexpr int F12 = 0x7B;
// '0' to '9' and 'A' to 'Z' are their ASCII codes.
}  // namespace Key

// The character a plain key press types, as a window system would produce it (0: none).
// Letters type lower case without Shift; Ctrl+letter types its control code.
unsigned char CharacterForKey(int virtualKey, ShiftState shift);

}  // namespace scholing
