/*
 * Turns drawing calls into a list of operations in painting order, each with the clip in force at
 * the time, and answers questions about that list. Searches for a text or a background run from
 * the end, because what was painted later covers what came before. Fills are stored already
 * clipped; the other kinds keep their full rectangle beside the clip, so a query has to look at
 * both.
 */
#include "platform/headless/RecordingDevice.h"

#include "forms/ImageSurface.h"

namespace scholing {

void RecordingDevice::FillRect(const Rect& rect, Color color)
{
    PaintOperation op;
    op.kind = PaintOperation::Kind::Fill;
    op.rect = rect.Intersect(clip_);
    op.clip = clip_;
    op.color = color;
    // A fill wholly outside the clip leaves no trace.
    if (!op.rect.IsEmpty()) operations_.push_back(std::move(op));
}

void RecordingDevice::DrawLine(Point from, Point to, Color color, int width)
{
    PaintOperation op;
    op.kind = PaintOperation::Kind::Line;
    // Holds the two end points, not a box around the line: from (10, 5) to (2, 5) it is {10, 5, 2,
    // 5}, with left beyond right.
    op.rect = {from.x, from.y, to.x, to.y};
    op.clip = clip_;
    op.color = color;
    op.width = width;
    operations_.push_back(std::move(op));
}

void RecordingDevice::DrawText(Point origin, const std::string& text, const Font& font, std::optional<Color> background)
{
    const Size extent = MeasureText(text, font);
    PaintOperation op;
    op.kind = PaintOperation::Kind::Text;
    op.rect = Rect::FromBounds(origin.x, origin.y, extent.width, extent.height);
    op.clip = clip_;
    op.color = font.color;
    op.text = text;
    op.font = font;
    op.background = background;
    operations_.push_back(std::move(op));
}

// Records where the image goes and how large it is, but not its pixels.
void RecordingDevice::DrawImage(Point origin, const Image& image)
{
    PaintOperation op;
    op.kind = PaintOperation::Kind::Image;
    op.rect = Rect::FromBounds(origin.x, origin.y, image.width, image.height);
    op.clip = clip_;
    operations_.push_back(std::move(op));
}

Size RecordingDevice::MeasureText(const std::string& text, const Font& font) const
{
    return ImageSurface::FixedTextSize(text, font);
}

// A text counts when it overlaps the area and also overlaps its own clip. The pointers lead into
// operations_ and hold only until that list changes.
std::vector<const PaintOperation*> RecordingDevice::TextsIn(const Rect& area) const
{
    std::vector<const PaintOperation*> found;
    for (const auto& op : operations_)
        if (op.kind == PaintOperation::Kind::Text && !op.rect.Intersect(area).IsEmpty() &&
            !op.rect.Intersect(op.clip).IsEmpty())
            found.push_back(&op);
    return found;
}

// Finds the latest text that equals the whole string, even one its clip hides; null when there is
// none.
const PaintOperation* RecordingDevice::FindText(const std::string& text) const
{
    for (auto it = operations_.rbegin(); it != operations_.rend(); ++it)
        if (it->kind == PaintOperation::Kind::Text && it->text == text) return &*it;
    return nullptr;
}

// The newest fill or text background covering the point wins. Lines, images and texts without a
// background are passed over, so the colour beneath them is given; nothing painted there gives
// nullopt.
std::optional<Color> RecordingDevice::BackgroundAt(Point p) const
{
    for (auto it = operations_.rbegin(); it != operations_.rend(); ++it) {
        if (!it->clip.Contains(p) || !it->rect.Contains(p)) continue;
        if (it->kind == PaintOperation::Kind::Fill) return it->color;
        if (it->kind == PaintOperation::Kind::Text && it->background) return *it->background;
    }
    return std::nullopt;
}

}  // namespace scholing
