#pragma once
// The painter every control draws with. It keeps a stack of states (translation, clip, brush,
// font, pen): Save pushes, Restore pops, and SavedCanvas does both for a scope. Coordinates given to it are relative to the current
// origin; everything is clipped to the current clip rectangle.
//
// Final: this interface changes only by additions.

#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "forms/Font.h"
#include "forms/Geometry.h"
#include "forms/Image.h"

namespace scholing {

class PaintDevice;

enum class BevelStyle { Raised, Lowered };

struct Pen {
    Color color{0, 0, 0};
    int width = 1;  // 0 draws as 1, the thinnest line
};

class Canvas {
public:
    // device: what it paints on; bounds: the device area the canvas may paint (the first clip).
    Canvas(PaintDevice& device, const Rect& bounds);

    void Save();
    void Restore();
    void Translate(int dx, int dy);
    // Narrows the clip to rect (current coordinates).
    void IntersectClip(const Rect& rect);
    Rect ClipRect() const;  // current coordinates
    Point Origin() const { return state_.origin; }

    // Drawing state, saved and restored with the rest.
    Color BrushColor() const { return state_.brushColor; }
    void SetBrushColor(Color color)
    {
        state_.brushColor = color;
        state_.brushClear = false;
    }
    // Text drawn on a clear brush leaves the background as it is.
    bool BrushClear() const { return state_.brushClear; }
    void SetBrushClear(bool clear) { state_.brushClear = clear; }
    const Font& GetFont() const { return state_.font; }
    Font& GetFont() { return state_.font; }
    void SetFont(const Font& font) { state_.font = font; }
    const Pen& GetPen() const { return state_.pen; }
    void SetPen(const Pen& pen) { state_.pen = pen; }

    void FillRect(const Rect& rect);  // in the brush colour
    void FillRect(const Rect& rect, Color color);
    void FrameRect(const Rect& rect, Color color, int width = 1);
    // A 3-D edge inside rect: light on the top and left, dark on the bottom and right when
    // raised, the other way round when lowered.
    void DrawBevel(const Rect& rect, BevelStyle style, int width = 1);
    void DrawEdge(const Rect& rect, Color topLeft, Color bottomRight, int width = 1);
    void MoveTo(Point p) { penPosition_ = p; }
    void LineTo(Point p);  // in the pen
    void Line(Point from, Point to);
    // Text in the current font; on the brush colour unless the brush is clear.
    void TextOut(Point p, const std::string& text);
    void TextOut(Point p, const std::string& text, const Font& textFont, std::optional<Color> background);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    Size TextExtent(const std::string& text) const;
    Size TextExtent(const std::string& text, const Font& textFont) const;
    void Draw(Point p, const Image& image);

    static constexpr Color ButtonHighlight{255, 255, 255};
    static constexpr Color ButtonShadow{128, 128, 128};

private:
    struct State {
        Point origin;
        Rect clip;  // device coordinates
        Color brushColor{255, 255, 255};
        bool brushClear = false;
        Font font;
        Pen pen;
    };

    Rect ToDevice(const Rect& rect) const { return rect.Offset(state_.origin.x, state_.origin.y); }
    Point ToDevice(Point p) const { return p + state_.origin; }

    // Before drawing, the device takes the clip in force, if it has another.
    void ClipDevice();

    PaintDevice& device_;
    Rect deviceClip_;  // the clip the device has
    State state_;
    std::vector<State> saved_;
    Point penPosition_;
};

// Keeps what a drawing changes of the canvas's state to the drawing: saved when made, restored
// when it goes, also when a handler in between raises.
class SavedCanvas {
public:
    explicit SavedCanvas(Canvas& canvas) : canvas_(canvas) { canvas_.Save(); }
    ~SavedCanvas() { canvas_.Restore(); }
    SavedCanvas(const SavedCanvas&) = delete;
    SavedCanvas& operator=(const SavedCanvas&) = delete;

private:
    Canvas& canvas_;
};

}  // namespace scholing
