/*
 * Shows one of several pages at a time and draws, hit-tests and describes the tabs that choose
 * between them. Clicks and Ctrl+Tab go through SelectPage, which wraps the events around
 * ChangeActivePage; code, and the adding or removing of pages, calls ChangeActivePage without
 * them. The active page is an index into pages_, -1 while there is none, so it must be kept in
 * step when the list changes. TabRect is the one source of tab positions for painting, mouse and
 * description.
 */
#include "forms/PageControl.h"

#include <algorithm>

#include "forms/Application.h"
#include "forms/Canvas.h"
#include "forms/Form.h"
#include "forms/TabSheet.h"
#include "forms/NodeBuilder.h"

namespace scholing {

namespace {

constexpr Color DarkShadow{0, 0, 0};

}  // namespace

PageControl::PageControl(Control* parent, std::string name) : Control(parent, std::move(name))
{
    // Focus is accepted although this is no tab stop, so ChangeActivePage can put it here when the
    // new page cannot take it.
    SetAcceptsFocus(true);
    SetTabStop(false);
}

void PageControl::AddPage(TabSheet& page)
{
    pages_.push_back(&page);
    // A page stays hidden until it is chosen; the first one added is shown at once by the call
    // below.
    page.SetVisible(false);
    if (active_ < 0) ChangeActivePage(0);
    Invalidate();
}

void PageControl::RemovePage(TabSheet& page)
{
    // Taken before the erase, while the page still has its place in the list.
    const int index = page.PageIndex();
    pages_.erase(std::remove(pages_.begin(), pages_.end(), &page), pages_.end());
    if (index == active_) {
        // Cleared first, or ChangeActivePage(0) would return early after the removal of page 0 and
        // leave its successor hidden.
        active_ = -1;
        if (!pages_.empty()) ChangeActivePage(0);
    } else if (index < active_) {
        // With the third of three pages active, removing the first turns index 2 into 1, which is
        // still the same page.
        --active_;
    }
    Invalidate();
}

void PageControl::SetActivePageIndex(int index)
{
    if (index < 0 || index >= PageCount()) return;
    ChangeActivePage(index);
}

void PageControl::ChangeActivePage(int index)
{
    if (index == active_) return;
    Form* form = GetForm();
    TabSheet* old = ActivePage();
    // The focus leaves the old page first, by way of the page itself, so exits run; an error
    // there leaves everything as it was.
    if (form && old && form->ActiveControl() && old->Contains(form->ActiveControl()) && old->CanFocus()) {
        form->FocusControl(old);
        // The focus did not arrive on the old page, so the change is given up before active_ or
        // any visibility is touched.
        if (form->ActiveControl() != old) return;
    }
    // Only a focus that was on the old page moves to the new one; a focus elsewhere in the form
    // stays there.
    const bool focusOnOld = form && old && form->ActiveControl() == old;
    active_ = index;
    TabSheet* page = pages_[index];
    page->SetVisible(true);
    if (old) old->SetVisible(false);
    Realign();
    Invalidate();
    if (form) {
        // A page control being built or taken down shows its first page: no change to tell.
        if (old) form->GetApplication().Record("page " + std::to_string(index));
        if (focusOnOld) {
            if (page->CanFocus()) {
                form->FocusControl(page);
            } else if (CanFocus()) {
                form->FocusControl(this);
            }
        }
    }
}

bool PageControl::SelectPage(int index)
{
    // Choosing the page that is already active counts as no change, so neither event runs.
    if (index < 0 || index >= PageCount() || index == active_) return false;
    bool allow = true;
    if (OnChanging) OnChanging(*this, index, allow);
    if (!allow) return false;
    ChangeActivePage(index);
    // ChangeActivePage gives up when the focus does not leave the old page; OnChange must not run
    // then.
    if (active_ != index) return false;
    if (OnChange) OnChange(*this);
    return true;
}

bool PageControl::SelectNextPage(bool forward)
{
    if (PageCount() < 2) return false;
    // The remainder of a negative number is negative in C++, hence the added count: back from page
    // 0 of 3 gives -1, then 2, the last page.
    const int next = ((active_ + (forward ? 1 : -1)) % PageCount() + PageCount()) % PageCount();
    return SelectPage(next);
}

void PageControl::SetTabHeight(int height)
{
    tabHeight_ = std::max(0, height);
    Realign();
    Invalidate();
}

void PageControl::SetTabWidth(int width)
{
    tabWidth_ = std::max(0, width);
    Invalidate();
}

Rect PageControl::PageRect() const
{
    // A control of 200 by 100 with tabs 20 high gives {2, 2, 198, 76}. The lower bound of 2 keeps
    // a very small control from yielding a reversed rectangle.
    return {2, 2, std::max(2, Width() - 2), std::max(2, Height() - tabHeight_ - 4)};
}

Rect PageControl::TabRect(int index) const
{
    int left = 2;
    // Just below the page's raised edge, which the active tab alone covers.
    const int top = Height() - tabHeight_ - 2;
    for (int i = 0; i < PageCount(); ++i) {
        int width = tabWidth_;
        if (width == 0) {
            Form* form = GetForm();
            // Without a form there is no backend to measure with, and the tab is just the 12
            // pixels of padding wide.
            width = (form ? form->GetApplication().GetBackend().MeasureText(pages_[i]->Caption(), GetFont()).width : 0) + 12;
        }
        if (i == index) return Rect::FromBounds(left, top, width, tabHeight_);
        left += width;
    }
    // An index outside the list gets an empty rectangle.
    return {};
}

// Tests the plain rectangles, so the two pixels the active tab spreads over a neighbour still
// select that neighbour.
int PageControl::TabAt(Point p) const
{
    for (int i = 0; i < PageCount(); ++i)
        if (TabRect(i).Contains(p)) return i;
    return -1;
}

bool PageControl::HandleDialogKey(int key, ShiftState shift)
{
    if (key != Key::Tab || !shift.ctrl || shift.alt) return false;
    SelectNextPage(!shift.shift);
    // The key counts as handled even when the page stays, as with a single page or a refusal by
    // OnChanging.
    return true;
}

void PageControl::MouseDown(Point p, MouseButton button, ShiftState)
{
    if (button != MouseButton::Left) return;
    const int tab = TabAt(p);
    if (tab >= 0) SelectPage(tab);
}

void PageControl::MouseMove(Point p, ShiftState)
{
    // With hot tracking off this gives -1, so a highlight left from before goes at the next mouse
    // move.
    const int hot = hotTrack_ ? TabAt(p) : -1;
    if (hot == hotTab_) return;
    hotTab_ = hot;
    Invalidate();
}

void PageControl::MouseLeave()
{
    if (hotTab_ < 0) return;
    hotTab_ = -1;
    Invalidate();
}

void PageControl::Paint(Canvas& canvas)
{
    canvas.FillRect({0, 0, Width(), Height()}, GetColor());
    for (int i = 0; i < PageCount(); ++i)
        if (i != active_) PaintTab(canvas, i, TabRect(i));
    // The page's edge runs along the tops of the other tabs and gives way to the active one.
    const Rect edge = PageRect().Inflate(2, 2);
    // At 200 by 100 with tabs 20 high the edge is {0, 0, 200, 78}. The other tabs start at 78,
    // while the active one starts at 76 and is painted last, covering both lines of the edge.
    canvas.DrawEdge(edge, Canvas::ButtonHighlight, DarkShadow);
    canvas.DrawEdge(edge.Inflate(-1, -1), GetColor(), Canvas::ButtonShadow);
    if (active_ >= 0) PaintTab(canvas, active_, ActiveTabRect());
}

Rect PageControl::ActiveTabRect() const
{
    const Rect tab = TabRect(active_);
    // The margins in TabRect leave room for this: the first tab's left of 2 becomes 0, and the
    // bottom reaches exactly Height().
    return {tab.left - 2, tab.top - 2, tab.right + 2, tab.bottom + 2};
}

void PageControl::PaintTab(Canvas& canvas, int index, const Rect& tab)
{
    const bool active = index == active_;
    canvas.FillRect(tab, GetColor());
    // Raised on the three sides away from the page, the corners at the bottom cut off; the
    // active tab rises over the page's edge, so nothing parts the two.
    canvas.FillRect({tab.left, tab.top, tab.left + 1, tab.bottom - 2}, Canvas::ButtonHighlight);
    canvas.FillRect({tab.left + 1, tab.bottom - 2, tab.left + 2, tab.bottom - 1}, Canvas::ButtonHighlight);
    canvas.FillRect({tab.left + 2, tab.bottom - 1, tab.right - 2, tab.bottom}, DarkShadow);
    canvas.FillRect({tab.right - 2, tab.bottom - 2, tab.right - 1, tab.bottom - 1}, DarkShadow);
    canvas.FillRect({tab.right - 1, tab.top, tab.right, tab.bottom - 2}, DarkShadow);
    canvas.FillRect({tab.left + 2, tab.bottom - 2, tab.right - 2, tab.bottom - 1}, Canvas::ButtonShadow);
    canvas.FillRect({tab.right - 2, tab.top, tab.right - 1, tab.bottom - 2}, Canvas::ButtonShadow);

    Font font = GetFont();
    if (index == hotTab_ && !active) font.color = HotTrackColor;
    const std::string& caption = pages_[index]->Caption();
    const Size extent = canvas.TextExtent(caption, font);
    // An inactive tab's caption keeps clear of the page's edge above it.
    const Rect shown = active ? tab : Rect{tab.left, tab.top + 2, tab.right, tab.bottom};
    // Restores the clip on return, so one tab's clip does not limit the next. A caption 50 wide in
    // a tab 30 wide starts 10 pixels left of it and is cut at both ends.
    const SavedCanvas saved(canvas);
    canvas.IntersectClip(shown);
    canvas.TextOut({shown.left + (shown.Width() - extent.width) / 2, shown.top + (shown.Height() - extent.height) / 2},
                   caption, font, std::nullopt);
}

void PageControl::Describe(NodeBuilder& node) const
{
    node.SetRole(NodeRole::PageTabList);
    for (int i = 0; i < PageCount(); ++i) {
        WindowNode tab = NodeBuilder::Part(NodeRole::PageTab, node.OnForm(TabRect(i)));
        // The part's bounds are the whole tab, but its text and label come only from what was
        // painted in the visible piece.
        ShownText item = node.TextIn(node.InForm(TabRect(i)));
        item.current = i == active_;
        tab.label = Trimmed(item.text);
        tab.states.selectable = true;
        tab.states.selected = item.current;
        // The tabs have no disabled state of their own and take the control's.
        tab.states.unavailable = node.Node().states.unavailable;
        tab.action = NodeAction::Switch;
        tab.texts.push_back(item);
        node.AddPart(std::move(tab));
    }
}

}  // namespace scholing
