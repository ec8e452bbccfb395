#include "forms/Edit.h"

#include <algorithm>
#include <cstdlib>

#include "base/Windows1252.h"
#include "forms/Canvas.h"

namespace scholing {

namespace {

std::u32string ToChars(const std::string& utf8)
{
    // Windows1252 handles only the byte range; decode UTF-8 here.
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : 3;
        char32_t c = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        ++i;
        for (; extra > 0 && i < utf8.size(); --extra, ++i) c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        out.push_back(c);
    }
    return out;
}

std::string ToUtf8(const std::u32string& chars)
{
    std::string out;
    for (char32_t c : chars) out += CodePointToUtf8(c);
    return out;
}

}  // namespace

Edit::Edit(Control* parent, std::string name) : Control(parent, std::move(name))
{
    SetAcceptsFocus(true);
    SetTabStop(true);
    SetColor({255, 255, 255});
    SetAcceptsControls(false);
}

std::string Edit::Text() const
{
    return ToUtf8(text_);
}

void Edit::StoreText(const std::string& text)
{
    text_ = ToChars(text);
    caret_ = std::min<int>(caret_, static_cast<int>(text_.size()));
    anchor_ = std::min<int>(anchor_, static_cast<int>(text_.size()));
    Invalidate();
}

void Edit::SetText(const std::string& text)
{
    const std::u32string chars = ToChars(text);
    if (chars == text_) return;
    text_ = chars;
    caret_ = anchor_ = static_cast<int>(text_.size());
    Invalidate();
    Changed();
}

void Edit::SetAlignment(TextAlign alignment)
{
    alignment_ = alignment;
    Invalidate();
}

void Edit::SetBorderStyle(BorderStyle style)
{
    borderStyle_ = style;
    Invalidate();
}

void Edit::SetSelection(int start, int length)
{
    const int size = static_cast<int>(text_.size());
    anchor_ = std::clamp(start, 0, size);
    caret_ = std::clamp(start + length, 0, size);
    Invalidate();
}

std::string Edit::SelText() const
{
    return ToUtf8(text_.substr(SelStart(), SelLength()));
}

void Edit::SelectAll()
{
    SetSelection(0, static_cast<int>(text_.size()));
}

void Edit::ReplaceSelection(const std::string& text)
{
    const std::u32string insert = ToChars(text);
    text_.replace(SelStart(), SelLength(), insert);
    caret_ = anchor_ = SelStart() + static_cast<int>(insert.size());
    Invalidate();
    Changed();
}

bool Edit::CanModify()
{
    return !readOnly_;
}

void Edit::Changed()
{
    if (OnChange) OnChange(*this);
}

void Edit::Modify(const std::u32string& insert, bool deleteForward)
{
    int start = SelStart();
    int length = SelLength();
    if (length == 0 && insert.empty()) {
        if (deleteForward) {
            if (start >= static_cast<int>(text_.size())) return;
            length = 1;
        } else {
            if (start == 0) return;
            --start;
            length = 1;
        }
    }
    std::u32string next = text_;
    next.replace(start, length, insert);
    if (maxLength_ > 0 && static_cast<int>(next.size()) > maxLength_ && !insert.empty()) return;
    if (!CanModify()) return;
    text_ = next;
    caret_ = anchor_ = start + static_cast<int>(insert.size());
    Invalidate();
    Changed();
}

void Edit::KeyDown(int& key, ShiftState shift)
{
    const int size = static_cast<int>(text_.size());
    const auto move = [&](int to) {
        caret_ = std::clamp(to, 0, size);
        if (!shift.shift) anchor_ = caret_;
        Invalidate();
    };
    switch (key) {
    case Key::Left: move(SelLength() > 0 && !shift.shift ? SelStart() : caret_ - 1); break;
    case Key::Right: move(SelLength() > 0 && !shift.shift ? SelStart() + SelLength() : caret_ + 1); break;
    case Key::Home: move(0); break;
    case Key::End: move(size); break;
    case Key::Delete:
        if (!shift.ctrl) Modify({}, true);
        break;
    default: return;
    }
}

void Edit::KeyPress(unsigned char& key)
{
    if (key == 8) {
        Modify({}, false);
    } else if (key >= 32) {
        Modify(std::u32string(1, Windows1252ToCodePoint(key)), false);
    }
}

void Edit::FocusEntered()
{
    if (autoSelect_) {
        SelectAll();
    } else {
        Invalidate();
    }
}

void Edit::MouseDown(Point, MouseButton, ShiftState) {}

int Edit::TextLeft(Canvas& canvas, const std::string& shown) const
{
    const int width = canvas.TextExtent(shown, GetFont()).width;
    switch (PaintAlignment()) {
    case TextAlign::Left: break;
    case TextAlign::Right: return Width() - Margin() - width - 1;
    case TextAlign::Center: return (Width() - width) / 2;
    }
    return Margin();
}

void Edit::Paint(Canvas& canvas)
{
    const Rect all{0, 0, Width(), Height()};
    canvas.FillRect(all, GetColor());
    if (borderStyle_ == BorderStyle::Single) {
        canvas.DrawEdge(all, Canvas::ButtonShadow, Canvas::ButtonHighlight);
        canvas.DrawEdge(all.Inflate(-1, -1), Color{64, 64, 64}, Color{212, 208, 200});
    }
    const std::string shown = ShownText();
    const Font& font = GetFont();
    const int top = Margin() - 1 + std::max(0, (Height() - 2 * Margin() - font.height) / 2);
    const int left = TextLeft(canvas, shown);
    canvas.Save();
    canvas.IntersectClip(all.Inflate(-Margin() + 1, -Margin() + 1));
    canvas.TextOut({left, top}, shown, font, std::nullopt);
    if (Focused()) {
        const std::u32string chars = ToChars(shown);
        const auto widthTo = [&](int n) { return canvas.TextExtent(ToUtf8(chars.substr(0, n)), font).width; };
        if (SelLength() > 0) {
            const int from = left + widthTo(SelStart());
            Font selected = font;
            selected.color = {255, 255, 255};
            canvas.TextOut({from, top}, ToUtf8(chars.substr(SelStart(), SelLength())), selected, SelectionColor);
        }
        const int x = left + widthTo(caret_);
        canvas.FillRect({x, top, x + 1, top + font.height}, font.color);
    }
    canvas.Restore();
}

}  // namespace scholing
