/*
 * Turns X keysyms into the two things a key press yields on Windows: a virtual-key code and a
 * typed character. The two are worked out independently, so a key may give a code without a
 * character, such as an arrow, or a character without a code. The code rests mostly on the
 * unshifted keysym, so that Shift does not change which key it is, while the character rests on
 * the keysym the modifiers made. The functions keep no state; 0 means there is nothing to report.
 */
#include "platform/x11/X11Keys.h"

#include "forms/Keys.h"

// Blocks that keysym.h leaves out unless asked for.
#define XK_TECHNICAL
#define XK_PUBLISHING
#define XK_APL
#include <X11/keysym.h>

namespace scholing {

namespace {

// The code point a keysym stands for (0: none).
char32_t CodePointOf(unsigned long keysym)
{
    // Printable ASCII and the upper half of Latin-1 have keysyms equal to their code points; the
    // control ranges between them are left out.
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return static_cast<char32_t>(keysym);
    // Keysyms with 0x01 in the top byte carry the code point in the lower 24 bits: 0x010020AC
    // gives U+20AC.
    if ((keysym & 0xFF000000ul) == 0x01000000ul) return static_cast<char32_t>(keysym & 0x00FFFFFFul);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<char32_t>('0' + (keysym - XK_KP_0));
    // These cases must come before the range test below. XK_EuroSign, for one, is 0x20AC and lies
    // within that range, so it would otherwise come out as U+FFFD.
    switch (keysym) {
    case XK_EuroSign: return 0x20AC;
    case XK_KP_Space: return ' ';
    case XK_KP_Decimal: return '.';
    case XK_KP_Separator: return ',';
    case XK_KP_Add: return '+';
    case XK_KP_Subtract: return '-';
    case XK_KP_Multiply: return '*';
    case XK_KP_Divide: return '/';
    case XK_KP_Equal: return '=';
    // The characters of the older keysym blocks that the code page holds.
    case XK_Scaron: return 0x160;
    case XK_Zcaron: return 0x17D;
    case XK_scaron: return 0x161;
    case XK_zcaron: return 0x17E;
    case XK_function: return 0x192;
    case XK_emdash: return 0x2014;
    case XK_endash: return 0x2013;
    case XK_ellipsis: return 0x2026;
    case XK_decimalpoint: return '.';
    case XK_trademark: return 0x2122;
    case XK_leftsinglequotemark: return 0x2018;
    case XK_rightsinglequotemark: return 0x2019;
    case XK_leftdoublequotemark: return 0x201C;
    case XK_rightdoublequotemark: return 0x201D;
    case XK_permille: return 0x2030;
    case XK_enfilledcircbullet: return 0x2022;
    case XK_dagger: return 0x2020;
    case XK_doubledagger: return 0x2021;
    case XK_singlelowquotemark: return 0x201A;
    case XK_doublelowquotemark: return 0x201E;
    case XK_leftcaret: return '<';
    case XK_rightcaret: return '>';
    case XK_overbar: return 0xAF;
    case XK_underbar: return '_';
    case XK_OE: return 0x152;
    case XK_oe: return 0x153;
    case XK_Ydiaeresis: return 0x178;
    default: break;
    }
    // Any other character of those blocks (Greek, Cyrillic, the other Latin sets, ...) is one
    // the code page cannot hold; it stands as the replacement character, which it cannot either.
    if (keysym >= 0x100 && keysym <= 0x20FF) return 0xFFFD;
    // Function, cursor and modifier keys have keysyms from 0xFF00 up and end here, typing nothing.
    return 0;
}

}  // namespace

// The order matters: main-block letters, digits and F-keys go by base, then the keypad by typed,
// then the remaining keys by base. An unknown key falls through all three to 0.
int VirtualKeyForKeysym(unsigned long base, unsigned long typed)
{
    // Letters share one code whatever their case: XK_a is 0x61 and gives 0x41, the code of 'A'.
    if (base >= XK_a && base <= XK_z) return static_cast<int>('A' + (base - XK_a));
    if (base >= XK_A && base <= XK_Z) return static_cast<int>(base);
    if (base >= XK_0 && base <= XK_9) return static_cast<int>(base);
    // Relies on the codes from Key::F1 on being consecutive: XK_F3 gives Key::F1 + 2.
    if (base >= XK_F1 && base <= XK_F12) return Key::F1 + static_cast<int>(base - XK_F1);
    // The keypad: digits while Num Lock is on, else the movement keys printed beside them.
    if (typed >= XK_KP_0 && typed <= XK_KP_9) return 0x60 + static_cast<int>(typed - XK_KP_0);
    // Only typed shows what Num Lock made of a keypad key, so the same key gives 0x67 as XK_KP_7
    // and Key::Home as XK_KP_Home.
    switch (typed) {
    case XK_KP_Home: return Key::Home;
    case XK_KP_End: return Key::End;
    case XK_KP_Prior: return Key::Prior;
    case XK_KP_Next: return Key::Next;
    case XK_KP_Left: return Key::Left;
    case XK_KP_Up: return Key::Up;
    case XK_KP_Right: return Key::Right;
    case XK_KP_Down: return Key::Down;
    case XK_KP_Insert: return Key::Insert;
    case XK_KP_Delete: return Key::Delete;
    case XK_KP_Decimal: return 0x6E;
    case XK_KP_Separator: return 0x6C;
    case XK_KP_Enter: return Key::Return;
    case XK_KP_Add: return 0x6B;
    case XK_KP_Subtract: return 0x6D;
    case XK_KP_Multiply: return 0x6A;
    case XK_KP_Divide: return 0x6F;
    default: break;
    }
    // Going by base keeps a shifted key the same key: a colon typed with Shift on a US layout
    // still has the base XK_semicolon and gives 0xBA.
    switch (base) {
    case XK_BackSpace: return Key::Back;
    case XK_Tab:
    case XK_ISO_Left_Tab: return Key::Tab;
    case XK_Return: return Key::Return;
    case XK_Escape: return Key::Escape;
    case XK_space: return Key::Space;
    case XK_Prior: return Key::Prior;
    case XK_Next: return Key::Next;
    case XK_End: return Key::End;
    case XK_Home: return Key::Home;
    case XK_Left: return Key::Left;
    case XK_Up: return Key::Up;
    case XK_Right: return Key::Right;
    case XK_Down: return Key::Down;
    case XK_Insert: return Key::Insert;
    case XK_Delete: return Key::Delete;
    case XK_Shift_L:
    case XK_Shift_R: return Key::Shift;
    case XK_Control_L:
    case XK_Control_R: return Key::Control;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return Key::Menu;
    // The punctuation keys of a US layout, as Windows names them.
    case XK_semicolon: return 0xBA;
    case XK_equal: return 0xBB;
    case XK_comma: return 0xBC;
    case XK_minus: return 0xBD;
    case XK_period: return 0xBE;
    case XK_slash: return 0xBF;
    case XK_grave: return 0xC0;
    case XK_bracketleft: return 0xDB;
    case XK_backslash: return 0xDC;
    case XK_bracketright: return 0xDD;
    case XK_apostrophe: return 0xDE;
    default: return 0;
    }
}

char32_t TypedCodePointForKeysym(unsigned long typed, bool ctrl, bool alt)
{
    // Alt makes a system key on Windows, which types nothing into the window.
    if (alt) return 0;
    // Ctrl with a letter types a control character, the same for either case: Ctrl+C gives 'c' -
    // 'a' + 1 = 3. Ctrl+Enter gives a line feed where plain Enter gives a carriage return; other
    // keys type nothing with Ctrl.
    if (ctrl) {
        if (typed >= XK_a && typed <= XK_z) return static_cast<char32_t>(typed - XK_a + 1);
        if (typed >= XK_A && typed <= XK_Z) return static_cast<char32_t>(typed - XK_A + 1);
        if (typed == XK_Return || typed == XK_KP_Enter) return U'\n';
        return 0;
    }
    // The keys that type control characters are named here because CodePointOf gives 0 for their
    // keysyms. Delete is not among them and so types nothing.
    switch (typed) {
    case XK_BackSpace: return U'\b';
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab: return U'\t';
    case XK_Return:
    case XK_KP_Enter: return U'\r';
    case XK_Escape: return 0x1B;
    default: return CodePointOf(typed);
    }
}

}  // namespace scholing
