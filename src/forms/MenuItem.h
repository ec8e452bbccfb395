#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/Component.h"
#include "forms/Keys.h"

namespace scholing {

// An item of a main menu: on the bar, or in the drop-down of a bar item.
class MenuItem : public Component {
public:
    explicit MenuItem(std::string name, std::string caption = {});

    MenuItem* AsMenuItem() override { return this; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    // A key that runs the item from anywhere in the form, before any other key handling.
    void SetShortcut(int virtualKey, ShiftState shift = {});
    bool MatchesShortcut(int virtualKey, ShiftState shift) const;
    // "Ins", "F12", "Ctrl+Del": the shortcut as the menu shows it.
    std::string ShortcutText() const;

    void Add(MenuItem& item);
    const std::vector<MenuItem*>& Items() const { return items_; }

    std::function<void(MenuItem&)> OnClick;
    // Runs OnClick when the item is enabled.
    void Click();

private:
    std::string caption_;
    bool enabled_ = true;
    bool visible_ = true;
    int shortcutKey_ = 0;
    ShiftState shortcutShift_;
    std::vector<MenuItem*> items_;
};

}  // namespace scholing
