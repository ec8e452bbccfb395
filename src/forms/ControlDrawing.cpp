/*
 * Runs a control's paint code against a recording device and answers questions about the result.
 * Of sets up a Recorder behind a Canvas, lets the control paint, and hands the marks over in
 * painting order. That order carries the meaning: the constructor looks forward from each text for
 * something hiding it, while ColourAt looks backward for the colour beneath.
 */
#include "forms/ControlDrawing.h"

#include "forms/Backend.h"
#include "forms/Canvas.h"
#include "forms/Control.h"
#include "forms/PaintDevice.h"

namespace scholing {

namespace {

// Keeps what a control paints.
class Recorder final : public PaintDevice {
public:
    explicit Recorder(const Backend& backend) : backend_(backend) {}

    void SetClip(const Rect& clip) override { clip_ = clip; }
    void FillRect(const Rect& rect, Color color) override { Add({false, rect, color, std::nullopt, {}}); }
    void DrawLine(Point, Point, Color, int) override {}
    void DrawText(Point origin, const std::string& text, const Font& font, std::optional<Color> background) override
    {
        const Size size = MeasureText(text, font);
        Add({true, Rect::FromBounds(origin.x, origin.y, size.width, size.height), font.color, background, text});
    }
    void DrawImage(Point, const Image&) override {}
    Size MeasureText(const std::string& text, const Font& font) const override
    {
        return backend_.MeasureText(text, font);
    }

    std::vector<PaintMark> Take() { return std::move(marks_); }

private:
    void Add(PaintMark mark)
    {
        // Marks wholly outside the clip are dropped here, so they can neither show as text nor
        // hide one.
        mark.rect = mark.rect.Intersect(clip_);
        if (!mark.rect.IsEmpty()) marks_.push_back(std::move(mark));
    }

    const Backend& backend_;
    Rect clip_;
    std::vector<PaintMark> marks_;
};

bool Covers(const Rect& outer, const Rect& inner)
{
    // Equal edges count as covered.
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

}  // namespace

ControlDrawing::ControlDrawing(std::vector<PaintMark> marks) : marks_(std::move(marks)), shown_(marks_.size())
{
    // A later fill, or text on a background of its own, over all of a text hides it.
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        // Only texts can be shown, and a single later mark must cover the whole of one to hide it.
        // Two fills that each cover half leave it shown.
        shown_[i] = marks_[i].text;
        for (std::size_t later = i + 1; shown_[i] && later < marks_.size(); ++later)
            if (Opaque(marks_[later]) && Covers(marks_[later].rect, marks_[i].rect)) shown_[i] = false;
    }
}

ControlDrawing ControlDrawing::Of(Control& control, const Backend& backend, const Rect& clip, Point origin,
                                  bool onParent)
{
    Recorder recorder(backend);
    Canvas canvas(recorder, clip);
    canvas.Translate(origin.x, origin.y);
    if (onParent) {
        control.PaintOnParent(canvas);
    } else {
        control.Paint(canvas);
    }
    return ControlDrawing(recorder.Take());
}

std::vector<ShownText> ControlDrawing::Texts() const
{
    std::vector<ShownText> items;
    for (std::size_t i = 0; i < marks_.size(); ++i)
        if (shown_[i]) items.push_back(TextItem(i));
    return items;
}

ShownText ControlDrawing::In(const Rect& area) const
{
    for (std::size_t i = 0; i < marks_.size(); ++i)
        if (shown_[i] && area.Contains(marks_[i].rect.Center())) return TextItem(i);
    // With no text in the area, all marks are searched, which gives the topmost colour at its
    // middle.
    return {{}, ColourAt(area.Center(), marks_.size()), std::nullopt, false};
}

std::optional<Color> ControlDrawing::FillOver(const Rect& area) const
{
    if (area.IsEmpty()) return std::nullopt;
    // The first match wins, so a highlight painted over the same area later doesn't replace the
    // control's own fill.
    for (const PaintMark& mark : marks_)
        if (!mark.text && Covers(mark.rect, area)) return mark.color;
    return std::nullopt;
}

ShownText ControlDrawing::TextItem(std::size_t index) const
{
    const PaintMark& mark = marks_[index];
    // A text without its own background takes the colour painted beneath it; passing index leaves
    // out whatever came later.
    return {mark.content, mark.background ? mark.background : ColourAt(mark.rect.Center(), index), mark.color, false};
}

std::optional<Color> ControlDrawing::ColourAt(Point p, std::size_t before) const
{
    // Tests before it decrements, so the unsigned index can't wrap: before 3 visits 2, 1, 0, and
    // before 0 visits nothing.
    for (std::size_t i = before; i-- > 0;) {
        const PaintMark& mark = marks_[i];
        // Opaque lets a text through only when it has a background, which is what allows the
        // dereference.
        if (Opaque(mark) && mark.rect.Contains(p)) return mark.text ? *mark.background : mark.color;
    }
    return std::nullopt;
}

}  // namespace scholing
