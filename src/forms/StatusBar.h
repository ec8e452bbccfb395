#pragma once
// A bar of panels along an edge. A text panel shows its text at the top of the panel, where an
// owner-drawn panel's handler draws at its rectangle's top-left corner, so that the texts of a
// bar stand on one line however high it is. An owner-drawn panel is painted by OnDrawPanel on a
// canvas that carries the bar's font and a solid brush in the button-face colour, already
// filled. The last panel takes what is left of the width. Child controls (a progress bar) are
// painted over the panels, and only bars that accept controls may hold them.

#include <functional>
#include <string>
#include <vector>

#include "forms/Control.h"

namespace scholing {

enum class PanelStyle { Text, OwnerDraw };

struct StatusPanel {
    std::string text;
    int width = 50;
    PanelStyle style = PanelStyle::Text;
    TextAlign alignment = TextAlign::Left;
};

class StatusBar : public Control {
public:
    StatusBar(Control* parent, std::string name);

    int PanelCount() const { return static_cast<int>(panels_.size()); }
    StatusPanel& AddPanel(const StatusPanel& panel = {});
    // Changes through these repaint the bar.
    const StatusPanel& Panel(int index) const { return panels_.at(index); }
    void SetPanelText(int index, const std::string& text);
    void SetPanelWidth(int index, int width);
    void SetPanelStyle(int index, PanelStyle style);
    // The panel's rectangle inside its edge, in the bar's coordinates.
    Rect PanelRect(int index) const;
    // With SimplePanel one text fills the bar instead of the panels.
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool simple);

    std::function<void(StatusBar&, Canvas& canvas, int panel, const Rect& rect)> OnDrawPanel;

    void Paint(Canvas& canvas) override;
    void Describe(NodeBuilder& node) const override;

    static constexpr Color ButtonFace{192, 192, 192};

private:
    std::vector<StatusPanel> panels_;
    bool simplePanel_ = false;
};

}  // namespace scholing
