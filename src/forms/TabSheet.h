#pragma once

#include <string>

#include "forms/Control.h"

namespace scholing {

class PageControl;

// One page of a page control, with the caption of its tab. Only the active page is visible.
class TabSheet : public Control {
public:
    TabSheet(PageControl& pageControl, std::string name, std::string caption = {});
    ~TabSheet() override;

    int PageIndex() const;
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // The page's tab in the form's client coordinates.
    Rect TabFormRect() const;

    void Describe(NodeBuilder& node) const override;
    bool DescribedWhileHidden() const override { return true; }
    // Its tab, also while another page shows.
    std::optional<Rect> ClickArea() const override { return TabFormRect(); }

private:
    PageControl& pageControl_;
    std::string caption_;
};

}  // namespace scholing
