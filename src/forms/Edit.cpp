/*
 * Keeps the text as code points, so that caret_ and anchor_ can index characters directly, and
 * converts to UTF-8 only at the edges. Typing, deleting, cutting and pasting all end in Modify,
 * which is where CanModify is asked, the caret is placed and Changed is run. SetText bypasses that
 * permission, being meant for code. A paste first goes through a trial run in PassPasted and
 * reaches Modify only when every character passed.
 */
#include "forms/Edit.h"

#include <algorithm>
#include <cstdlib>

#include "base/Windows1252.h"
#include "forms/Application.h"
#include "forms/Canvas.h"
#include "forms/Form.h"
#include "forms/NodeBuilder.h"

namespace scholing {

namespace {

// The characters that Ctrl+C, Ctrl+V and Ctrl+X type.
constexpr unsigned char CopyChar = 3;
constexpr unsigned char PasteChar = 22;
constexpr unsigned char CutChar = 24;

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

void Edit::SetText(const std::string& text)
{
    const std::u32string chars = Utf8ToCodePoints(text);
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
    // Both ends are clamped separately, so a negative length is allowed: start 4 with length -2
    // puts the anchor at 4 and the caret at 2, and SelStart gives 2.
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

bool Edit::CanModify()
{
    return !readOnly_;
}

bool Edit::AcceptsChar(unsigned char key) const
{
    if (key < 32) return true;  // a command, not text
    const int limit = TextLimit();
    // The selection is subtracted because the new character replaces it: with a limit of 5 and 5
    // characters of which 2 are selected, 3 < 5 lets it in.
    return limit <= 0 || static_cast<int>(text_.size()) - SelLength() < limit;
}

void Edit::Changed()
{
    if (OnChange) OnChange(*this);
}

// With a selection, an empty insert deletes it and deleteForward has no say. The limit is not
// tested here; that is the task of AcceptsChar, before the character arrives.
bool Edit::Modify(const std::u32string& insert, bool deleteForward)
{
    int start = SelStart();
    int length = SelLength();
    // Nothing to delete at either end returns before CanModify, so a Backspace at the start does
    // not put a data-aware edit's set into edit state.
    if (length == 0 && insert.empty()) {
        if (deleteForward) {
            if (start >= static_cast<int>(text_.size())) return false;
            length = 1;
        } else {
            if (start == 0) return false;
            --start;
            length = 1;
        }
    }
    // Built before CanModify is called, so that text and positions belong together even if an
    // override changes the edit's text meanwhile.
    std::u32string next = text_;
    next.replace(start, length, insert);
    if (!CanModify()) return false;
    text_ = next;
    caret_ = anchor_ = start + static_cast<int>(insert.size());
    Invalidate();
    Changed();
    return true;
}

void Edit::CopyToClipboard()
{
    Form* form = GetForm();
    if (form && SelLength() > 0) form->GetApplication().GetBackend().SetClipboardText(SelText());
}

void Edit::CutToClipboard()
{
    Form* form = GetForm();
    if (!form || SelLength() == 0) return;
    // Taken now because Modify removes the selection. The clipboard is written only after the
    // removal succeeded, so a refused cut leaves it alone.
    const std::string cut = SelText();
    if (Modify({}, false)) form->GetApplication().GetBackend().SetClipboardText(cut);
}

void Edit::PasteFromClipboard(bool asTyped)
{
    Form* form = GetForm();
    // Tests the flag and not CanModify, which may have effects in a derived edit and is left to
    // Modify.
    if (!form || readOnly_) return;
    Application& application = form->GetApplication();
    std::u32string pasted = Utf8ToCodePoints(application.GetBackend().ClipboardText());
    // find_first_of gives npos when there is no line break, and min then keeps the full length;
    // "abc", a break and "def" leave 3 characters.
    pasted.resize(std::min(pasted.find_first_of(U"\r\n"), pasted.size()));
    if (pasted.empty()) return;
    std::u32string taken;
    if (!PassPasted(*form, pasted, asTyped, taken)) {
        std::string text;
        for (const char32_t c : pasted) text += CodePointToUtf8(c);
        PasteRefused(application, text);
        return;
    }
    Modify(taken, false);
}

void Edit::PasteRefused(Application& application, const std::string&)
{
    application.Beep();
}

// Really puts each character into text_, so that the next one is judged against the text it would
// meet. With a limit of 3 and the text "ab", pasting "xy" passes x at 2 < 3 and fails y at 3 < 3,
// so nothing is pasted.
bool Edit::PassPasted(Form& form, const std::u32string& pasted, bool asTyped, std::u32string& taken)
{
    // Puts text, caret and anchor back on each way out, success included. The caller then applies
    // the result in a single Modify, so OnChange runs once for the paste.
    struct Restore {
        Edit& edit;
        std::u32string text;
        int caret;
        int anchor;
        ~Restore()
        {
            edit.text_ = std::move(text);
            edit.caret_ = caret;
            edit.anchor_ = anchor;
        }
    } restore{*this, text_, caret_, anchor_};
    for (const char32_t c : pasted) {
        unsigned char key = CodePointToWindows1252(c);
        if (key < 32) return false;  // outside the code page, or not text
        bool refused = false;
        if (asTyped ? form.PassTypedChar(key, refused) != this : !AcceptsChar(key)) return false;
        // Converted back from key and not taken from c, since a key-press handler may have changed
        // it.
        const char32_t typed = Windows1252ToCodePoint(key);
        taken.push_back(typed);
        const int start = SelStart();
        // The first character replaces the selection; after it the selection is empty and the
        // others are inserted at the caret.
        text_.replace(start, SelLength(), 1, typed);
        caret_ = anchor_ = start + 1;
    }
    return true;
}

void Edit::KeyDown(int& key, ShiftState shift)
{
    const int size = static_cast<int>(text_.size());
    const auto move = [&](int to) {
        caret_ = std::clamp(to, 0, size);
        // With Shift the anchor stays put and the selection grows or shrinks with the caret.
        if (!shift.shift) anchor_ = caret_;
        Invalidate();
    };
    switch (key) {
    // Without Shift a selection collapses to its near end and the caret goes no further: with 2 to
    // 5 selected, Left gives 2 and Right gives 5.
    case Key::Left: move(SelLength() > 0 && !shift.shift ? SelStart() : caret_ - 1); break;
    case Key::Right: move(SelLength() > 0 && !shift.shift ? SelStart() + SelLength() : caret_ + 1); break;
    case Key::Home: move(0); break;
    case Key::End: move(size); break;
    case Key::Delete:
        // Ctrl+Delete changes no text here; in the grid it is the key that deletes a line.
        if (shift.ctrl) break;
        if (shift.shift) {
            CutToClipboard();
        } else {
            Modify({}, true);
        }
        break;
    case Key::Insert:
        if (shift.shift) {
            PasteFromClipboard(true);
        } else if (shift.ctrl) {
            CopyToClipboard();
        }
        break;
    case 'A':
        if (shift.ctrl) SelectAll();
        break;
    default: return;
    }
}

void Edit::KeyPress(unsigned char& key)
{
    switch (key) {
    case 8: Modify({}, false); break;
    case CopyChar: CopyToClipboard(); break;
    case CutChar: CutToClipboard(); break;
    case PasteChar: PasteFromClipboard(false); break;
    default:
        // Other control characters are ignored, such as the 1 that Ctrl+A types after KeyDown has
        // already selected all.
        if (key >= 32) Modify(std::u32string(1, Windows1252ToCodePoint(key)), false);
        break;
    }
}

void Edit::FocusEntered()
{
    SelectAll();
}

void Edit::MouseDown(Point, MouseButton, ShiftState) {}

int Edit::TextLeft(Canvas& canvas, const std::string& shown) const
{
    const int width = canvas.TextExtent(shown, GetFont()).width;
    switch (PaintAlignment()) {
    case TextAlign::Left: break;
    // The extra pixel leaves room for the caret behind the text: at width 100, margin 3 and text
    // 40 wide it starts at 56, and the caret fills pixel 96, the last inside the margin.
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
    // At height 21, margin 3 and font height 13 this is 2 + 1 = 3; max keeps text too high for the
    // edit from moving up over the border.
    const int top = Margin() - 1 + std::max(0, (Height() - 2 * Margin() - font.height) / 2);
    const int left = TextLeft(canvas, shown);
    const SavedCanvas saved(canvas);
    // One pixel less than the margin, which with a border is just inside its two edges.
    canvas.IntersectClip(all.Inflate(-Margin() + 1, -Margin() + 1));
    canvas.TextOut({left, top}, shown, font, std::nullopt);
    if (Focused()) {
        // The selection indexes the shown text here, and substr throws for a start beyond its end,
        // so an override of ShownText must give the edited text while the edit has focus.
        const std::u32string chars = Utf8ToCodePoints(shown);
        const auto widthTo = [&](int n) { return canvas.TextExtent(ToUtf8(chars.substr(0, n)), font).width; };
        if (SelLength() > 0) {
            const int from = left + widthTo(SelStart());
            Font selected = font;
            selected.color = {255, 255, 255};
            // Painted over the plain text already drawn, at the x where the characters before it
            // end.
            canvas.TextOut({from, top}, ToUtf8(chars.substr(SelStart(), SelLength())), selected, SelectionColor);
        }
        const int x = left + widthTo(caret_);
        canvas.FillRect({x, top, x + 1, top + font.height}, font.color);
    }
}

void Edit::Describe(NodeBuilder& node) const
{
    node.SetRole(NodeRole::Edit);
    node.Node().states.readOnly = readOnly_;
    node.AddText(node.TextShown());
    // Read from the node's first text, so it has to follow AddText.
    node.Node().value = node.Node().texts.front().text;
}

}  // namespace scholing
