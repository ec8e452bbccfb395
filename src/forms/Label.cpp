/*
 * Shows a caption and, while auto-sizing, fits the control's bounds to it. The constructor and the
 * setters for caption and auto-size lead to AdjustSize, as does a font change; it measures with
 * the application's backend, whereas Paint measures on the canvas it draws on.
 */
#include "forms/Label.h"

#include "forms/Application.h"
#include "forms/Canvas.h"
#include "forms/Form.h"
#include "forms/NodeBuilder.h"

namespace scholing {

Label::Label(Control* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)), caption_(std::move(caption))
{
    SetParentColor(true);
    AdjustSize();
}

void Label::SetCaption(const std::string& caption)
{
    if (caption == caption_) return;
    caption_ = caption;
    Invalidate();
    AdjustSize();
}

void Label::SetAlignment(TextAlign alignment)
{
    alignment_ = alignment;
    Invalidate();
}

void Label::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    AdjustSize();
}

void Label::AdjustSize()
{
    if (!autoSize_) return;
    Form* form = GetForm();
    // Without a form there is no backend to measure with, so the bounds stay as they are.
    if (!form) return;
    const Size extent = form->GetApplication().GetBackend().MeasureText(caption_, GetFont());
    SetBounds(Left(), Top(), extent.width, extent.height);
}

void Label::Paint(Canvas& canvas)
{
    canvas.FillRect({0, 0, Width(), Height()}, GetColor());
    const Size extent = canvas.TextExtent(caption_, GetFont());
    // Alignment shows when the label is wider than its text. A wider text gets a negative x: 80
    // centred in 50 starts at -15.
    int x = 0;
    if (alignment_ == TextAlign::Center) x = (Width() - extent.width) / 2;
    if (alignment_ == TextAlign::Right) x = Width() - extent.width;
    canvas.TextOut({x, 0}, caption_, GetFont(), std::nullopt);
}

void Label::Describe(NodeBuilder& node) const
{
    node.SetRole(NodeRole::Label);
    node.AddShownTexts();
}

}  // namespace scholing
