#pragma once
// Pages behind tabs along the bottom edge. The user changes the page by a click on a tab or
// with Ctrl+Tab / Ctrl+Shift+Tab: OnChanging (which may refuse), then the focus leaves a control
// on the page being left (its exit runs; an error there stops the change and goes on), then
// the new page shows and gets the focus, then OnChange. Setting the active page from code
// runs neither event. The control is not a tab stop, so a click on a tab does not focus it.

#include <functional>
#include <string>
#include <vector>

#include "forms/Control.h"

namespace scholing {

class TabSheet;

class PageControl : public Control {
public:
    PageControl(Control* parent, std::string name);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TabSheet& Page(int index) const { return *pages_.at(index); }
    TabSheet* ActivePage() const { return active_ >= 0 ? pages_[active_] : nullptr; }
    int ActivePageIndex() const { return active_; }
    // From code: no events.
    void SetActivePageIndex(int index);
    // As the user does it, with the events; returns whether the page changed.
    bool SelectPage(int index);
    bool SelectNextPage(bool forward);

    int TabHeight() const { return tabHeight_; }
    void SetTabHeight(int height);
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int width);
    void SetHotTrack(bool hotTrack) { hotTrack_ = hotTrack; }

    // The tab of page index, in own coordinates.
    Rect TabRect(int index) const;
    int TabAt(Point p) const;
    // Where the pages lie.
    Rect PageRect() const;

    // Before the user's change; newIndex is the page to come. Set allowChange false to refuse.
    std::function<void(PageControl&, int newIndex, bool& allowChange)> OnChanging;

    void Paint(Canvas& canvas) override;
    void Describe(NodeBuilder& node) const override;
    bool HandleDialogKey(int key, ShiftState shift) override;
    bool FocusOnClick() const override { return TabStop(); }
    void MouseDown(Point p, MouseButton button, ShiftState shift) override;
    void MouseMove(Point p, ShiftState shift) override;
    void MouseLeave() override;

    static constexpr Color HotTrackColor{0, 0, 255};

protected:
    Rect AlignRect() const override { return PageRect(); }

private:
    friend class TabSheet;
    void AddPage(TabSheet& page);
    void RemovePage(TabSheet& page);
    void ChangeActivePage(int index);
    // The active page's tab as it shows: two pixels wider on each side and lower than the
    // others, and reaching over the page's edge.
    Rect ActiveTabRect() const;
    void PaintTab(Canvas& canvas, int index, const Rect& tab);

    std::vector<TabSheet*> pages_;
    int active_ = -1;
    int tabHeight_ = 20;
    int tabWidth_ = 0;  // 0: as wide as the caption
    bool hotTrack_ = false;
    int hotTab_ = -1;
};

}  // namespace scholing
