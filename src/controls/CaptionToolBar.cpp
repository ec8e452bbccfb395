/*
 * Lays a line of text over a tool bar's own painting. DrawToolBarCaption measures the text, works
 * out where it goes and hands the result to SetCaption, which keeps it so that every later Paint
 * can draw it again on top of the base class's painting.
 */
#include "controls/CaptionToolBar.h"

#include "forms/Application.h"
#include "forms/Canvas.h"
#include "forms/Form.h"

namespace scholing {

CaptionToolBar::CaptionToolBar(Control* parent, std::string name) : ToolBar(parent, std::move(name)) {}

void CaptionToolBar::SetCaption(const Caption& caption)
{
    caption_ = caption;
    Invalidate();
}

void CaptionToolBar::Paint(Canvas& canvas)
{
    ToolBar::Paint(canvas);
    if (caption_) canvas.TextOut(caption_->origin, caption_->text, caption_->font, caption_->background);
}

void DrawToolBarCaption(CaptionToolBar& bar, const std::string& text, Color color)
{
    Font font = bar.GetFont();
    font.SetPoints(14);
    font.color = color;
    Form* form = bar.GetForm();
    const auto measure = [&](const std::string& s) {
        return form ? form->GetApplication().GetBackend().MeasureText(s, font).width : 0;
    };
    const int firstCharacter = text.empty() ? 0 : measure(text.substr(0, 1));
    // A 200-pixel bar with an 80-pixel text whose first character is 10 wide starts the text at
    // 110. Without a form both widths count as 0, and the text starts at the bar's right edge.
    const Point origin{bar.Width() - measure(text) - firstCharacter, bar.Height() / 4};
    bar.SetCaption({text, origin, font, bar.GetColor()});
    bar.Repaint();
}

}  // namespace scholing
