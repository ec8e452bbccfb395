/*
 * Shows lines of text, optionally wrapped to the control's width. The text is kept in lines_ as
 * given; SetText and AddLine both pass through SetLines, which repaints and reports the change.
 * DisplayLines derives the wrapped lines on each call, and both Paint and Describe use it, so the
 * described text follows the same wrapping rules as the painted one.
 */
#include "forms/Memo.h"

#include "forms/Canvas.h"
#include "forms/NodeBuilder.h"

namespace scholing {

Memo::Memo(Control* parent, std::string name) : Control(parent, std::move(name))
{
    SetAcceptsFocus(true);
    SetTabStop(true);
    SetColor({255, 255, 255});
    SetAcceptsControls(false);
}

void Memo::SetLines(const std::vector<std::string>& lines)
{
    // Painting code may rebuild the lines on every paint; only a real change repaints.
    if (lines == lines_) return;
    lines_ = lines;
    Invalidate();
    if (OnChange) OnChange(*this);
}

void Memo::AddLine(const std::string& line)
{
    // Works on a copy, because SetLines compares the new lines with lines_ to detect a change.
    auto lines = lines_;
    lines.push_back(line);
    SetLines(lines);
}

std::string Memo::Text() const
{
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines_[i];
    }
    return text;
}

void Memo::SetText(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The <= lets the loop run once more after a final line break, giving an empty last line that
    // is removed below.
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Accepts Windows line ends too: "a\r\nb\n" becomes the lines a and b.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // A final line break ends the last line rather than starting another: "\n" is one empty line,
    // and an empty text is none.
    if (!text.empty() && text.back() == '\n') lines.pop_back();
    if (text.empty()) lines.clear();
    SetLines(lines);
}

void Memo::SetWordWrap(bool wordWrap)
{
    wordWrap_ = wordWrap;
    Invalidate();
}

void Memo::SetBorderStyle(BorderStyle style)
{
    borderStyle_ = style;
    Invalidate();
}

std::vector<std::string> Memo::DisplayLines(Canvas& canvas) const
{
    if (!wordWrap_) return lines_;
    const int width = Width() - 2 * Margin();
    std::vector<std::string> out;
    for (const std::string& line : lines_) {
        if (line.empty() || canvas.TextExtent(line, GetFont()).width <= width) {
            out.push_back(line);
            continue;
        }
        // Break after the last blank that still fits; a word longer than the width stays whole.
        std::string rest = line;
        while (!rest.empty() && canvas.TextExtent(rest, GetFont()).width > width) {
            std::size_t cut = std::string::npos;
            // With room for 7 equally wide characters, "een twee drie" has blanks at 3 and 8.
            // "een" fits and "een twee" does not, so cut is 3.
            for (std::size_t i = rest.find(' '); i != std::string::npos; i = rest.find(' ', i + 1)) {
                if (canvas.TextExtent(rest.substr(0, i), GetFont()).width > width) break;
                cut = i;
            }
            // No usable blank fits, or the only one leads the line. The break moves to the next
            // blank from position 1 on; without one the rest stays whole. Since cut is at least 1,
            // each round shortens rest and the loop ends.
            if (cut == std::string::npos || cut == 0) {
                cut = rest.find(' ', 1);
                if (cut == std::string::npos) break;
            }
            out.push_back(rest.substr(0, cut));
            // The blank at the break is dropped, so it does not start the next line.
            rest = rest.substr(cut + 1);
        }
        out.push_back(rest);
    }
    return out;
}

void Memo::Paint(Canvas& canvas)
{
    const Rect all{0, 0, Width(), Height()};
    canvas.FillRect(all, GetColor());
    if (borderStyle_ == BorderStyle::Single) {
        canvas.DrawEdge(all, Canvas::ButtonShadow, Canvas::ButtonHighlight);
        canvas.DrawEdge(all.Inflate(-1, -1), Color{64, 64, 64}, Color{212, 208, 200});
    }
    // The narrower clip holds for the text, cutting long lines off before the border.
    const SavedCanvas saved(canvas);
    canvas.IntersectClip(all.Inflate(-Margin() + 1, -Margin() + 1));
    const Font& font = GetFont();
    // One height for all lines, so an empty line takes as much room as a full one.
    const int lineHeight = canvas.TextExtent("Ag", font).height;
    int y = Margin() - 1;
    for (const std::string& line : DisplayLines(canvas)) {
        if (y >= Height()) break;
        canvas.TextOut({Margin(), y}, line, font, std::nullopt);
        y += lineHeight;
    }
}

void Memo::Describe(NodeBuilder& node) const
{
    node.SetRole(NodeRole::Edit);
    node.Node().states.readOnly = true;
    std::string value;
    bool first = true;
    // Wrapping needs a canvas to measure text; outside painting the node builder supplies it.
    for (const std::string& line : DisplayLines(node.Measuring())) {
        node.AddText(line);
        value += (first ? "" : "\n") + line;
        first = false;
    }
    node.Node().value = value;
}

}  // namespace scholing
