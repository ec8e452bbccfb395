/*
 * Runs a form's menu bar: layout, mouse and keyboard input, painting and description. The state is
 * open_, selected_ and hot_, where open_ and hot_ index the visible bar items and selected_ the
 * visible items of the open drop-down. Rectangles are computed afresh from these lists, so
 * painting and hit testing agree. Input ends in Open, CloseDropDown or Run, and InvalidateMenu
 * asks for the repaint.
 */
#include "forms/MainMenu.h"

#include <algorithm>

#include "forms/Application.h"
#include "forms/Canvas.h"
#include "forms/Form.h"
#include "forms/MenuItem.h"

namespace scholing {

MainMenu::MainMenu(Form& form, std::string name) : Component(std::move(name)), form_(form) {}

void MainMenu::Add(MenuItem& item)
{
    // Only the address is kept, so the item must outlive its use by the menu.
    items_.push_back(&item);
    InvalidateMenu();
}

void MainMenu::SetSkin(MenuSkin* skin)
{
    skin_ = skin;
    InvalidateMenu();
}

std::vector<MenuItem*> MainMenu::VisibleItems() const
{
    std::vector<MenuItem*> visible;
    for (MenuItem* item : items_)
        if (item->Visible()) visible.push_back(item);
    return visible;
}

std::vector<MenuItem*> MainMenu::DropDownItems() const
{
    std::vector<MenuItem*> visible;
    if (MenuItem* open = OpenItem())
        for (MenuItem* item : open->Items())
            if (item->Visible()) visible.push_back(item);
    return visible;
}

std::vector<Rect> MainMenu::BarItemRects() const
{
    std::vector<Rect> rects;
    int left = 0;
    for (MenuItem* item : VisibleItems()) {
        // The 16 is room around the caption: texts 30 and 40 wide give bars from 0 to 46 and from
        // 46 to 102.
        const int width = form_.GetApplication().GetBackend().MeasureText(item->Caption(), Skin().GetFont()).width + 16;
        rects.push_back({left, 0, left + width, BarHeight()});
        left += width;
    }
    return rects;
}

Rect MainMenu::DropDownRect() const
{
    if (open_ < 0) return {};
    const auto items = DropDownItems();
    int width = 120;
    for (MenuItem* item : items) {
        const auto& backend = form_.GetApplication().GetBackend();
        const int text = backend.MeasureText(item->Caption(), Skin().GetFont()).width +
                         backend.MeasureText(item->ShortcutText(), Skin().GetFont()).width;
        // Caption and shortcut share the row with the icon column and 48 of spacing: an icon width
        // of 20 and 60 of text give 128, above the minimum of 120.
        width = std::max(width, Skin().IconWidth() + text + 48);
    }
    const Rect bar = BarItemRects()[open_];
    // The extra 4 is an edge of 2 above and below the items; the mouse code subtracts the upper 2.
    return Rect::FromBounds(bar.left, bar.bottom, width, static_cast<int>(items.size()) * Skin().ItemHeight() + 4);
}

namespace {
// Searches depth first and returns the first match. A hidden item hides its whole subtree, a
// disabled leaf is passed over while the search goes on, and an item with sub-items is not tried
// for a shortcut of its own.
MenuItem* FindShortcut(const std::vector<MenuItem*>& items, int key, ShiftState shift)
{
    for (MenuItem* item : items) {
        if (!item->Visible()) continue;
        if (item->Items().empty()) {
            if (item->MatchesShortcut(key, shift) && item->Enabled()) return item;
        } else if (MenuItem* found = FindShortcut(item->Items(), key, shift)) {
            return found;
        }
    }
    return nullptr;
}
}  // namespace

bool MainMenu::HandleShortcut(int virtualKey, ShiftState shift)
{
    MenuItem* item = FindShortcut(items_, virtualKey, shift);
    if (!item) return false;
    Run(*item);
    return true;
}

void MainMenu::ClickItem(MenuItem& item)
{
    if (!item.Items().empty()) {
        const auto visible = VisibleItems();
        const auto it = std::find(visible.begin(), visible.end(), &item);
        // The index must count visible items, as open_ does. An item with sub-items that is not
        // shown in the bar is not found, and nothing happens.
        if (it != visible.end()) Open(static_cast<int>(it - visible.begin()));
        return;
    }
    Run(item);
}

void MainMenu::Run(MenuItem& item)
{
    // Closed before the click, so the item's handler runs with no drop-down open.
    CloseDropDown();
    item.Click();
}

void MainMenu::Open(int barIndex)
{
    if (barIndex == open_) return;
    // The first call covers the old drop-down, the second the new one. The index is not checked:
    // it must be below the number of visible items, or -1.
    InvalidateMenu();
    open_ = barIndex;
    selected_ = -1;
    InvalidateMenu();
}

void MainMenu::OpenFirst()
{
    const auto visible = VisibleItems();
    // Bar items without sub-items are passed over; if none has any, nothing opens.
    for (std::size_t i = 0; i < visible.size(); ++i)
        if (!visible[i]->Items().empty()) {
            Open(static_cast<int>(i));
            return;
        }
}

void MainMenu::CloseDropDown()
{
    if (open_ < 0) return;
    // Must come before open_ is reset, because DropDownRect is empty once nothing is open.
    InvalidateMenu();
    open_ = -1;
    selected_ = -1;
}

void MainMenu::DropDownKey(int virtualKey)
{
    const auto items = DropDownItems();
    const int count = static_cast<int>(items.size());
    switch (virtualKey) {
    case Key::Escape: CloseDropDown(); break;
    case Key::Down:
        // Wraps round: from -1 (nothing selected) to 0, and from the last item back to 0.
        if (count > 0) selected_ = (selected_ + 1) % count;
        break;
    case Key::Up:
        // Both -1 and 0 go to the last item.
        if (count > 0) selected_ = (selected_ <= 0 ? count : selected_) - 1;
        break;
    case Key::Left:
    case Key::Right: {
        const int bar = static_cast<int>(VisibleItems().size());
        // Adding bar - 1 steps left without going negative: with 4 items and open_ 0, Left gives
        // 3. This counts on an open drop-down.
        const int next = (open_ + (virtualKey == Key::Right ? 1 : bar - 1)) % bar;
        // A neighbour without sub-items is not skipped; the current drop-down stays open.
        if (!VisibleItems()[next]->Items().empty()) Open(next);
        break;
    }
    case Key::Return:
        // The upper bound matters: the mouse can leave selected_ equal to count on the lower edge
        // of the drop-down.
        if (selected_ >= 0 && selected_ < count) Run(*items[selected_]);
        break;
    default: break;
    }
    InvalidateMenu();
}

bool MainMenu::MouseDown(Point p)
{
    // The open drop-down is tested before the bar. A click inside it is taken even when it hits no
    // item.
    if (open_ >= 0) {
        const Rect area = DropDownRect();
        if (area.Contains(p)) {
            // With items 20 high, a click 25 below the top gives 23 / 20 = 1, the second item.
            const int index = (p.y - area.top - 2) / Skin().ItemHeight();
            const auto items = DropDownItems();
            if (index >= 0 && index < static_cast<int>(items.size())) Run(*items[index]);
            return true;
        }
    }
    const auto rects = BarItemRects();
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Contains(p)) {
            MenuItem& item = *VisibleItems()[i];
            // A second click on the open bar item closes its drop-down.
            if (!item.Items().empty() && open_ == static_cast<int>(i)) {
                CloseDropDown();
            } else {
                ClickItem(item);
            }
            return true;
        }
    // An empty stretch of the bar takes the click but leaves an open drop-down as it is.
    if (p.y >= 0 && p.y < BarHeight()) return true;
    // A click elsewhere just closes the drop-down; returning true keeps it from what lies below.
    if (open_ >= 0) {
        CloseDropDown();
        return true;
    }
    return false;
}

void MainMenu::MouseMove(Point p)
{
    int hot = -1;
    const auto rects = BarItemRects();
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Contains(p)) hot = static_cast<int>(i);
    int selected = selected_;
    if (open_ >= 0) {
        const Rect area = DropDownRect();
        if (area.Contains(p)) selected = (p.y - area.top - 2) / Skin().ItemHeight();
        // While one drop-down is open, moving over another bar item with sub-items opens that one
        // without a click.
        if (hot >= 0 && hot != open_ && !VisibleItems()[hot]->Items().empty()) Open(hot);
    }
    if (hot != hot_ || selected != selected_) {
        hot_ = hot;
        selected_ = selected;
        InvalidateMenu();
    }
}

void MainMenu::InvalidateMenu()
{
    NativeWindow& native = form_.Native();
    native.Invalidate({0, 0, native.SurfaceSize().width, BarHeight()});
    // The previous area is repainted as well as the current one, since the drop-down may have
    // moved, shrunk or closed; lastDropDown_ remembers it for the next call.
    native.Invalidate(lastDropDown_);
    lastDropDown_ = DropDownRect();
    native.Invalidate(lastDropDown_);
}

void MainMenu::PaintBar(Canvas& canvas, const Rect& bar) const
{
    // An open item is highlighted in preference to the one under the mouse.
    Skin().PaintBar(canvas, bar, BarItemRects(), VisibleItems(), open_ >= 0 ? open_ : hot_);
}

void MainMenu::PaintDropDown(Canvas& canvas) const
{
    if (open_ < 0) return;
    Skin().PaintDropDown(canvas, DropDownRect(), DropDownItems(), selected_);
}

namespace {

WindowNode ItemNode(const MenuItem& item, const Rect& bounds)
{
    WindowNode node;
    node.role = NodeRole::MenuItem;
    node.bounds = bounds;
    node.name = item.Name();
    node.label = item.Caption();
    node.action = NodeAction::Execute;
    node.states.unavailable = !item.Enabled();
    return node;
}

}  // namespace

WindowNode MainMenu::DescribeBar() const
{
    const int height = BarHeight();
    WindowNode bar;
    bar.role = NodeRole::MenuBar;
    bar.bounds = {0, -height, form_.ClientWidth(), 0};
    const auto rects = BarItemRects();
    std::size_t shown = 0;
    for (MenuItem* item : items_) {
        if (!item->Visible()) continue;
        // rects holds visible items only, so shown advances just for those. The offset moves
        // surface to client coordinates: a bar 20 high runs from -20 to 0.
        WindowNode node = ItemNode(*item, rects[shown++].Offset(0, -height));
        for (MenuItem* sub : item->Items())
            if (sub->Visible()) {
                WindowNode subNode = ItemNode(*sub, {});
                subNode.states.invisible = OpenItem() != item;
                node.parts.push_back(std::move(subNode));
            }
        bar.parts.push_back(std::move(node));
    }
    return bar;
}

}  // namespace scholing
