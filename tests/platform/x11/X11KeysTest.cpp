// Keysyms as the Windows backend reports keys: the codes of the key caps, the characters they
// type, nothing for what Windows types nothing for.

#include <gtest/gtest.h>

#include "forms/Keys.h"
#include "platform/x11/X11Keys.h"

#include <X11/keysym.h>

namespace scholing {
namespace {

TEST(X11KeysTest, KeysymsGiveTheVirtualKeysOfWindows)
{
    struct Case {
        unsigned long base;
        unsigned long typed;
        int key;
    };
    const Case cases[] = {
        {XK_a, XK_A, 'A'},
        {XK_z, XK_z, 'Z'},
        {XK_0, XK_parenright, '0'},
        {XK_F1, XK_F1, Key::F1},
        {XK_F12, XK_F12, Key::F12},
        {XK_ISO_Left_Tab, XK_ISO_Left_Tab, Key::Tab},
        {XK_Next, XK_Next, Key::Next},
        {XK_KP_Home, XK_KP_7, 0x67},
        {XK_KP_Home, XK_KP_Home, Key::Home},
        {XK_KP_Enter, XK_KP_Enter, Key::Return},
        {XK_Control_R, XK_Control_R, Key::Control},
        {XK_comma, XK_less, 0xBC},
        {XK_dead_acute, XK_dead_acute, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyForKeysym(c.base, c.typed), c.key) << std::hex << c.base;
}

TEST(X11KeysTest, TypedKeysymsGiveTheirCharacters)
{
    struct Case {
        unsigned long typed;
        bool ctrl;
        bool alt;
        char32_t codePoint;
    };
    const Case cases[] = {
        {XK_a, false, false, 'a'},
        {XK_A, true, false, 1},
        {XK_c, true, false, 3},
        {XK_Return, true, false, '\n'},
        {XK_Tab, true, false, 0},
        {XK_a, false, true, 0},
        {XK_eacute, false, false, 0xE9},
        {XK_EuroSign, false, false, 0x20AC},
        {0x100017E, false, false, 0x17E},  // z with caron, as a Unicode keysym
        {0x1000430, false, false, 0x430},  // Cyrillic a, which the window refuses
        {XK_Greek_OMEGA, false, false, 0xFFFD},
        {XK_OE, false, false, 0x152},
        {0xAD3, false, false, 0x201D},  // the right double quotation mark of the publishing block
        {XK_KP_3, false, false, '3'},
        {XK_KP_Separator, false, false, ','},
        {XK_ISO_Left_Tab, false, false, '\t'},
        {XK_Escape, false, false, 0x1B},
        {XK_Delete, false, false, 0},
        {XK_F5, false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedCodePointForKeysym(c.typed, c.ctrl, c.alt), c.codePoint) << std::hex << c.typed;
}

}  // namespace
}  // namespace scholing
