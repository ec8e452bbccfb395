#pragma once
// What a backend paints with. Coordinates are the device's own pixels; the clip rectangle
// bounds every operation until it is set again. Canvas builds translation, the clip stack and
// the drawing state on top of this, so a backend implements only these primitives.
//
// Final: this interface changes only by additions.

#include <optional>
#include <string>

#include "base/Color.h"
#include "forms/Font.h"
#include "forms/Geometry.h"
#include "forms/Image.h"

namespace scholing {

class PaintDevice {
public:
    virtual ~PaintDevice() = default;

    virtual void SetClip(const Rect& clip) = 0;
    virtual void FillRect(const Rect& rect, Color color) = 0;
    // A straight line of the given pen width (at least 1); the end point is not drawn, as GDI's
    // LineTo does. A width above 1 widens the line around its centre.
    virtual void DrawLine(Point from, Point to, Color color, int width) = 0;
    // UTF-8 text with its top-left corner at origin, one line. With a background the text's
    // cell (MeasureText's size) is filled first.
    virtual void DrawText(Point origin, const std::string& text, const Font& font,
                          std::optional<Color> background) = 0;
    virtual void DrawImage(Point origin, const Image& image) = 0;
    // The size of one line of text: its advance width and the font's character height.
    virtual Size MeasureText(const std::string& text, const Font& font) const = 0;
};

// A paint device that keeps its pixels: screenshots and pixel tests paint into one.
class RasterSurface : public PaintDevice {
public:
    virtual Size GetSize() const = 0;
    virtual Color PixelAt(Point p) const = 0;
    // The surface as a PNG file; raises Error when the file cannot be written.
    virtual void WritePng(const std::string& path) const = 0;
};

}  // namespace scholing
