/*
 * Draws a bar with two-pixel edges on chosen sides and can fit its height to its buttons. The same
 * two pixels count in AdjustSize, ClientRect and Paint, so these must change together.
 */
#include "forms/ToolBar.h"

#include "forms/Canvas.h"
#include "forms/NodeBuilder.h"

namespace scholing {

ToolBar::ToolBar(Control* parent, std::string name) : Control(parent, std::move(name))
{
    SetAlign(Align::Top);
    SetHeight(29);
}

void ToolBar::SetButtonSize(int width, int height)
{
    buttonWidth_ = width;
    buttonHeight_ = height;
    AdjustSize();
}

void ToolBar::SetEdgeBorders(Edges edges)
{
    edges_ = edges;
    // Left and right edges do not alter the height, so the repaint is asked for here and not left
    // to AdjustSize.
    Invalidate();
    AdjustSize();
}

void ToolBar::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    AdjustSize();
}

void ToolBar::AdjustSize()
{
    // Switching automatic sizing off keeps the height last set. When on, buttons 22 high with only
    // a top edge give 24.
    if (!autoSize_) return;
    SetHeight(buttonHeight_ + (edges_.top ? 2 : 0) + (edges_.bottom ? 2 : 0));
}

Rect ToolBar::ClientRect() const
{
    return {edges_.left ? 2 : 0, edges_.top ? 2 : 0, Width() - (edges_.right ? 2 : 0),
            Height() - (edges_.bottom ? 2 : 0)};
}

void ToolBar::Paint(Canvas& canvas)
{
    const Rect all{0, 0, Width(), Height()};
    canvas.FillRect(all, GetColor());
    const Color light = Canvas::ButtonHighlight;
    const Color dark = Canvas::ButtonShadow;
    // Outer edge raised, inner edge lowered, on the chosen sides only.
    if (edges_.top) {
        canvas.FillRect({0, 0, Width(), 1}, light);
        // Stops short of the outer lines at left and right, which run the full height.
        canvas.FillRect({edges_.left ? 1 : 0, 1, Width() - (edges_.right ? 1 : 0), 2}, dark);
    }
    if (edges_.left) {
        canvas.FillRect({0, 0, 1, Height()}, light);
        canvas.FillRect({1, edges_.top ? 1 : 0, 2, Height()}, dark);
    }
    if (edges_.right) {
        canvas.FillRect({Width() - 1, 0, Width(), Height()}, dark);
        canvas.FillRect({Width() - 2, edges_.top ? 2 : 0, Width() - 1, Height()}, light);
    }
    // Drawn last, so the bottom lines cover the ends of the left and right ones at the corners.
    if (edges_.bottom) {
        canvas.FillRect({0, Height() - 1, Width(), Height()}, dark);
        canvas.FillRect({0, Height() - 2, Width(), Height() - 1}, light);
    }
}

void ToolBar::Describe(NodeBuilder& node) const
{
    node.SetRole(NodeRole::ToolBar);
    node.AddShownTexts();
}

}  // namespace scholing
