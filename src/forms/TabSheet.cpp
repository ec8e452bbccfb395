/*
 * Ties a page to its page control, which is both its parent and the keeper of the page list. The
 * constructor enters the page in that list and the destructor takes it out, so the page control
 * must still exist when a page is destroyed.
 */
#include "forms/TabSheet.h"

#include <algorithm>

#include "forms/PageControl.h"
#include "forms/NodeBuilder.h"

namespace scholing {

TabSheet::TabSheet(PageControl& pageControl, std::string name, std::string caption)
    : Control(&pageControl, std::move(name)), pageControl_(pageControl), caption_(std::move(caption))
{
    // Focusable so the focus can rest on a page while it changes; never reached by Tab.
    SetAcceptsFocus(true);
    SetTabStop(false);
    SetParentColor(true);
    SetAlign(Align::Client);
    pageControl_.AddPage(*this);
}

TabSheet::~TabSheet()
{
    pageControl_.RemovePage(*this);
}

int TabSheet::PageIndex() const
{
    const auto& pages = pageControl_.pages_;
    // A page that is not in the list gets the number of pages as its index.
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TabSheet::SetCaption(const std::string& caption)
{
    caption_ = caption;
    // The caption stands on the tab, which the page control draws, so that is what needs
    // repainting.
    pageControl_.Invalidate();
}

Rect TabSheet::TabFormRect() const
{
    const Rect tab = pageControl_.TabRect(PageIndex());
    const Point origin = pageControl_.ToForm({0, 0});
    // A tab at {10, 0, 60, 20} in a page control at (100, 50) on the form gives {110, 50, 160,
    // 70}.
    return tab.Offset(origin.x, origin.y);
}

void TabSheet::Describe(NodeBuilder& node) const
{
    node.SetRole(NodeRole::Page);
    node.AddShownTexts();
    node.SetLabel(Trimmed(caption_));
}

}  // namespace scholing
