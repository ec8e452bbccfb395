#pragma once
// A form's menu bar with drop-downs, drawn by its skin. Its shortcuts are the first thing every
// key going down in the form meets. A bar item without sub-items runs on a click; one with
// sub-items opens its drop-down, which then takes the keyboard (arrows, Enter, Escape) and the
// mouse until it closes.

#include <string>
#include <vector>

#include "forms/Component.h"
#include "forms/Geometry.h"
#include "forms/Keys.h"
#include "forms/MenuSkin.h"
#include "forms/WindowNode.h"

namespace scholing {

class Canvas;
class Form;
class MenuItem;

class MainMenu : public Component {
public:
    MainMenu(Form& form, std::string name);

    void Add(MenuItem& item);
    const std::vector<MenuItem*>& Items() const { return items_; }
    // The skin that draws it; without one, a default skin.
    void SetSkin(MenuSkin* skin);
    const MenuSkin& Skin() const { return skin_ ? *skin_ : defaultSkin_; }

    int BarHeight() const { return Skin().BarHeight(); }
    // In surface coordinates.
    std::vector<Rect> BarItemRects() const;
    Rect DropDownRect() const;

    // Runs the item whose shortcut this is; true when one took the key.
    bool HandleShortcut(int virtualKey, ShiftState shift);
    // A click on the item, as the mouse gives it: a bar item with sub-items opens, any other
    // item runs.
    void ClickItem(MenuItem& item);

    bool DropDownOpen() const { return open_ >= 0; }
    MenuItem* OpenItem() const { return open_ >= 0 ? VisibleItems()[open_] : nullptr; }
    void Open(int barIndex);
    void OpenFirst();
    void CloseDropDown();
    void DropDownKey(int virtualKey);

    // Mouse input in surface coordinates; true when the menu took it.
    bool MouseDown(Point p);
    void MouseMove(Point p);

    void PaintBar(Canvas& canvas, const Rect& bar) const;
    void PaintDropDown(Canvas& canvas) const;

    // The bar in the window's tree: its items, each with the items of its drop-down, which
    // are invisible while it is closed; in form client coordinates, above the client area.
    WindowNode DescribeBar() const;

private:
    std::vector<MenuItem*> VisibleItems() const;
    std::vector<MenuItem*> DropDownItems() const;
    void InvalidateMenu();
    void Run(MenuItem& item);

    Form& form_;
    std::vector<MenuItem*> items_;
    MenuSkin* skin_ = nullptr;
    MenuSkin defaultSkin_{"DefaultMenuSkin"};
    int open_ = -1;
    int selected_ = -1;  // in the open drop-down
    int hot_ = -1;       // bar item under the mouse
    Rect lastDropDown_;
};

}  // namespace scholing
