#pragma once
// A paint device that keeps every operation, clipped, in device coordinates, for tests to read.
// Text measures with the fixed metric of ImageSurface.

#include <optional>
#include <string>
#include <vector>

#include "forms/PaintDevice.h"

namespace scholing {

struct PaintOperation {
    enum class Kind { Fill, Line, Text, Image };
    Kind kind = Kind::Fill;
    Rect rect;     // fill: the area; text: its cell; image: its area; line: from..to
    Rect clip;     // the clip in force
    Color color;   // fill colour, line colour, text colour
    int width = 1; // line width
    std::string text;
    Font font;
    std::optional<Color> background;  // text
};

class RecordingDevice : public PaintDevice {
public:
    void SetClip(const Rect& clip) override { clip_ = clip; }
    void FillRect(const Rect& rect, Color color) override;
    void DrawLine(Point from, Point to, Color color, int width) override;
    void DrawText(Point origin, const std::string& text, const Font& font, std::optional<Color> background) override;
    void DrawImage(Point origin, const Image& image) override;
    Size MeasureText(const std::string& text, const Font& font) const override;

    const std::vector<PaintOperation>& Operations() const { return operations_; }
    void Clear() { operations_.clear(); }

    // The texts drawn, in order, whose cell lies at least partly inside area.
    std::vector<const PaintOperation*> TextsIn(const Rect& area) const;
    // The last text operation with exactly this text, or null.
    const PaintOperation* FindText(const std::string& text) const;
    // The colour the fills and text backgrounds leave at p (images and lines ignored), or
    // nothing when no fill covers p.
    std::optional<Color> BackgroundAt(Point p) const;

private:
    Rect clip_;
    std::vector<PaintOperation> operations_;
};

}  // namespace scholing
