/*
 * Keeps a menu item's caption, shortcut and sub-items, matches key presses against the shortcut
 * and writes it out as text. Key code 0 stands for no shortcut in all of this. Sub-items are held
 * as plain pointers, so an added item must live as long as this one uses it.
 */
#include "forms/MenuItem.h"

namespace scholing {

MenuItem::MenuItem(std::string name, std::string caption) : Component(std::move(name)), caption_(std::move(caption)) {}

void MenuItem::SetShortcut(int virtualKey, ShiftState shift)
{
    shortcutKey_ = virtualKey;
    shortcutShift_ = shift;
}

bool MenuItem::MatchesShortcut(int virtualKey, ShiftState shift) const
{
    return shortcutKey_ != 0 && shortcutKey_ == virtualKey && shortcutShift_ == shift;
}

std::string MenuItem::ShortcutText() const
{
    if (shortcutKey_ == 0) return {};
    std::string text;
    if (shortcutShift_.shift) text += "Shift+";
    if (shortcutShift_.ctrl) text += "Ctrl+";
    if (shortcutShift_.alt) text += "Alt+";
    // Counts on F1 to F12 having consecutive key codes: the key two after F1 gives 2 + 1, so "F3".
    if (shortcutKey_ >= Key::F1 && shortcutKey_ <= Key::F12) return text + "F" + std::to_string(shortcutKey_ - Key::F1 + 1);
    switch (shortcutKey_) {
    case Key::Insert: return text + "Ins";
    case Key::Delete: return text + "Del";
    case Key::Return: return text + "Enter";
    case Key::Escape: return text + "Esc";
    default: break;
    }
    if ((shortcutKey_ >= 'A' && shortcutKey_ <= 'Z') || (shortcutKey_ >= '0' && shortcutKey_ <= '9'))
        return text + static_cast<char>(shortcutKey_);
    return text;
}

void MenuItem::Add(MenuItem& item)
{
    items_.push_back(&item);
}

void MenuItem::Click()
{
    if (enabled_ && OnClick) OnClick(*this);
}

}  // namespace scholing
