/*
 * Draws a rule and a sign beside an edit, on the parent's surface. The parent's painting reaches
 * DrawSumLine through PaintOnParent, while the setters mark the area from DecorationRect for
 * repainting. DrawSumLine works in the parent's coordinates and DecorationRect in the edit's own,
 * so a change to the geometry of one must be made in the other too.
 */
#include "controls/SumLineDBEdit.h"

#include <algorithm>
#include <cmath>

#include "base/Windows1252.h"
#include "forms/Canvas.h"
#include "forms/Form.h"
#include "forms/Panel.h"

namespace scholing {

TDBLineEdit::TDBLineEdit(Control* parent, std::string name) : DBEdit(parent, std::move(name)) {}

void TDBLineEdit::SetLineAfstand(int distance)
{
    // Marks the old place before the value changes and the new place after it. Without the first
    // call, the rule would stay visible where it used to be.
    InvalidateDecoration();
    lineAfstand_ = distance;
    InvalidateDecoration();
}

void TDBLineEdit::SetSign(const std::string& sign)
{
    InvalidateDecoration();
    sign_ = sign;
    InvalidateDecoration();
}

void TDBLineEdit::SetSignSize(int points)
{
    InvalidateDecoration();
    signSize_ = points;
    InvalidateDecoration();
}

void TDBLineEdit::SetSignHeight(int height)
{
    InvalidateDecoration();
    signHeight_ = height;
    InvalidateDecoration();
}

void TDBLineEdit::SetLineColor(Color color)
{
    // A new colour moves nothing, so one call after the change is enough.
    lineColor_ = color;
    InvalidateDecoration();
}

void TDBLineEdit::SetLineDikte(int width)
{
    InvalidateDecoration();
    lineDikte_ = width;
    InvalidateDecoration();
}

void TDBLineEdit::SetBounds(int left, int top, int width, int height)
{
    // The decoration lies outside the edit's bounds, so its old area has to be marked while the
    // old position and size still hold.
    InvalidateDecoration();
    DBEdit::SetBounds(left, top, width, height);
    InvalidateDecoration();
}

void TDBLineEdit::ScaleFonts(double ratio)
{
    DBEdit::ScaleFonts(ratio);
    InvalidateDecoration();
    // Rounds halves away from zero: at a ratio of 1.25 a size of 9 becomes 11 and a height of 10
    // becomes 13. The next scaling starts from these rounded values.
    signSize_ = static_cast<int>(std::lround(signSize_ * ratio));
    signHeight_ = static_cast<int>(std::lround(signHeight_ * ratio));
    InvalidateDecoration();
}

void TDBLineEdit::PaintOnParent(Canvas& canvas)
{
    DrawSumLine(canvas);
}

Font TDBLineEdit::SignFont() const
{
    // The surface's default face and style: the sign is never bold.
    Font font;
    font.SetPoints(signSize_);
    font.color = lineColor_;
    return font;
}

std::string TDBLineEdit::SignText() const
{
    // Drawing and measuring both take the text from here, so the repainted area matches what is
    // drawn.
    return Windows1252ToUtf8(Utf8ToWindows1252(sign_));
}

void TDBLineEdit::DrawSumLine(Canvas& canvas)
{
    const int right = Left() + Width();
    const int bottom = Top() + Height();
    const SavedCanvas saved(canvas);
    canvas.SetPen({lineColor_, lineDikte_});
    canvas.Line({Left() + 2, bottom + lineAfstand_}, {right + 6, bottom + lineAfstand_});
    if (Parent() && (dynamic_cast<Form*>(Parent()) || dynamic_cast<Panel*>(Parent())))
        signBackground_ = Parent()->GetColor();
    if (!sign_.empty()) canvas.TextOut({right + 12, bottom - signHeight_}, SignText(), SignFont(), signBackground_);
}

Rect TDBLineEdit::DecorationRect() const
{
    const int pen = std::max(1, lineDikte_);
    const int ruleY = Height() + lineAfstand_;
    // Widens the rule by the pen on every side. With width 100, height 20, distance 3 and pen 2,
    // the rule runs at 23 and the rectangle is 0, 21, 108, 26.
    const Rect rule{2 - pen, ruleY - pen, Width() + 6 + pen, ruleY + pen + 1};
    const Size sign = MeasureText(SignText(), SignFont());
    return rule.Union(Rect::FromBounds(Width() + 12, Height() - signHeight_, sign.width, sign.height));
}

void TDBLineEdit::InvalidateDecoration()
{
    if (Parent()) InvalidateRect(DecorationRect());
}

}  // namespace scholing
