/*
 * Keeps a row of panels and draws each in its own lowered edge, with either its text or the output
 * of OnDrawPanel. PanelRect is the single source of the layout: painting, partial repaints and
 * descriptions all take their rectangles from it. The setters return early when nothing changes,
 * and an index outside the list makes at() throw.
 */
#include "forms/StatusBar.h"

#include "forms/Canvas.h"
#include "forms/NodeBuilder.h"

namespace scholing {

StatusBar::StatusBar(Control* parent, std::string name) : Control(parent, std::move(name))
{
    SetAlign(Align::Bottom);
    SetHeight(19);
    SetColor(ButtonFace);
    SetAcceptsControls(false);
}

StatusPanel& StatusBar::AddPanel(const StatusPanel& panel)
{
    panels_.push_back(panel);
    Invalidate();
    // The reference lasts until the next AddPanel, which may move the panels. Changes made through
    // it do not repaint the bar.
    return panels_.back();
}

void StatusBar::SetPanelText(int index, const std::string& text)
{
    StatusPanel& panel = panels_.at(index);
    if (panel.text == text) return;
    panel.text = text;
    // PanelRect lies inside the edge, so one pixel more on each side takes in the edge as well.
    InvalidateRect(PanelRect(index).Inflate(1, 1));
}

void StatusBar::SetPanelWidth(int index, int width)
{
    StatusPanel& panel = panels_.at(index);
    if (panel.width == width) return;
    panel.width = width;
    // A new width also shifts the panels to the right, so the whole bar is repainted.
    Invalidate();
}

void StatusBar::SetPanelStyle(int index, PanelStyle style)
{
    StatusPanel& panel = panels_.at(index);
    if (panel.style == style) return;
    panel.style = style;
    InvalidateRect(PanelRect(index).Inflate(1, 1));
}

void StatusBar::SetSimplePanel(bool simple)
{
    simplePanel_ = simple;
    Invalidate();
}

Rect StatusBar::PanelRect(int index) const
{
    int left = 0;
    for (int i = 0; i < index; ++i) left += panels_.at(i).width;
    // With three panels of 50 on a bar 200 wide and 19 high, panel 1 gives {51, 3, 99, 18}. The
    // last starts at 100 and runs to the bar's end, {101, 3, 199, 18}, whatever its own width.
    const int right = index == PanelCount() - 1 ? Width() : left + panels_.at(index).width;
    // Each panel sits in a lowered edge, two pixels apart from the next.
    return {left + 1, 3, right - 1, Height() - 1};
}

void StatusBar::Paint(Canvas& canvas)
{
    canvas.FillRect({0, 0, Width(), Height()}, GetColor());
    if (simplePanel_) return;
    for (int i = 0; i < PanelCount(); ++i) {
        const Rect rect = PanelRect(i);
        canvas.DrawBevel(rect.Inflate(1, 1), BevelStyle::Lowered);
        const StatusPanel& panel = panels_[i];
        // Saved anew for each panel: IntersectClip can only narrow the clip, so one panel's clip
        // would otherwise shut out the next.
        const SavedCanvas saved(canvas);
        canvas.IntersectClip(rect);
        if (panel.style == PanelStyle::OwnerDraw) {
            canvas.SetFont(GetFont());
            canvas.SetBrushColor(ButtonFace);
            canvas.FillRect(rect);
            if (OnDrawPanel) OnDrawPanel(*this, canvas, i, rect);
        } else {
            const Size extent = canvas.TextExtent(panel.text, GetFont());
            int x = rect.left + 2;
            if (panel.alignment == TextAlign::Center) x = rect.left + (rect.Width() - extent.width) / 2;
            if (panel.alignment == TextAlign::Right) x = rect.right - 2 - extent.width;
            canvas.TextOut({x, rect.top}, panel.text, GetFont(), std::nullopt);
        }
    }
}

void StatusBar::Describe(NodeBuilder& node) const
{
    node.SetRole(NodeRole::StatusBar);
    if (simplePanel_) return;
    for (int i = 0; i < PanelCount(); ++i) {
        WindowNode panel = NodeBuilder::Part(NodeRole::StatusPanel, node.OnForm(PanelRect(i)));
        panel.texts.push_back(node.TextIn(node.InForm(PanelRect(i))));
        // Reads the text added just above, so the order of these two lines matters.
        panel.label = Trimmed(panel.texts.front().text);
        node.AddPart(std::move(panel));
    }
}

}  // namespace scholing
