#pragma once
// A raster surface in plain memory, for backends without a rasterizer of their own. Fills,
// lines and images are exact; text uses a fixed metric (FixedTextSize) and shows each visible
// character as a solid block in the text colour, so layout and colours can be checked and a
// screenshot shows where text stands, never what it says.

#include "forms/Image.h"
#include "forms/PaintDevice.h"

namespace scholing {

class ImageSurface : public RasterSurface {
public:
    explicit ImageSurface(Size size, Color background = {255, 255, 255});

    // Every character advances (height x 6 / 11), rounded, plus one when bold; a line is the
    // font's height high. Deterministic, so tests can count pixels.
    static Size FixedTextSize(const std::string& text, const Font& font);

    void SetClip(const Rect& clip) override;
    void FillRect(const Rect& rect, Color color) override;
    void DrawLine(Point from, Point to, Color color, int width) override;
    void DrawText(Point origin, const std::string& text, const Font& font, std::optional<Color> background) override;
    void DrawImage(Point origin, const Image& image) override;
    Size MeasureText(const std::string& text, const Font& font) const override;

    Size GetSize() const override { return {image_.width, image_.height}; }
    Color PixelAt(Point p) const override;
    void WritePng(const std::string& path) const override;

    const Image& Pixels() const { return image_; }

private:
    void Plot(int x, int y, Color color);

    Image image_;
    Rect clip_;
};

}  // namespace scholing
