/*
 * Draws into an Image in memory. Fills are cut to the clip once and written directly, while lines
 * and images come pixel by pixel through Plot, which tests the clip each time. Measuring and
 * drawing text share FixedTextSize, so a layout made from MeasureText matches what DrawText
 * paints.
 */
#include "forms/ImageSurface.h"

#include "base/Windows1252.h"
#include "forms/PixelPainting.h"
#include "forms/PngWriter.h"

namespace scholing {

ImageSurface::ImageSurface(Size size, Color background)
    : image_(size.width, size.height), clip_{0, 0, size.width, size.height}
{
    for (auto& pixel : image_.pixels) pixel = Image::Opaque(background);
}

Size ImageSurface::FixedTextSize(const std::string& text, const Font& font)
{
    // Adding 5 before dividing by 11 rounds to the nearest: height 13 gives 83 / 11 = 7, or 8 in
    // bold.
    const int advance = (font.height * 6 + 5) / 11 + (font.bold ? 1 : 0);
    return {static_cast<int>(Utf8Length(text)) * advance, font.height};
}

void ImageSurface::SetClip(const Rect& clip)
{
    // Replaces the previous clip rather than narrowing it, and cuts the new one to the picture.
    clip_ = clip.Intersect({0, 0, image_.width, image_.height});
}

void ImageSurface::Plot(int x, int y, Color color)
{
    if (clip_.Contains({x, y})) image_.Set(x, y, Image::Opaque(color));
}

void ImageSurface::FillRect(const Rect& rect, Color color)
{
    const Rect r = rect.Intersect(clip_);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) image_.Set(x, y, Image::Opaque(color));
}

void ImageSurface::DrawLine(Point from, Point to, Color color, int width)
{
    PlotLine(from, to, color, width, [this](int x, int y, Color c) { Plot(x, y, c); });
}

void ImageSurface::DrawText(Point origin, const std::string& text, const Font& font, std::optional<Color> background)
{
    const Size extent = FixedTextSize(text, font);
    if (background) FillRect(Rect::FromBounds(origin.x, origin.y, extent.width, extent.height), *background);
    const std::size_t count = Utf8Length(text);
    // An empty text has no advance to work out; going on would divide by zero.
    if (count == 0) return;
    const int advance = extent.width / static_cast<int>(count);
    std::size_t i = 0;
    int x = origin.x;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of the UTF-8 sequence, so a character of several bytes
        // gets one block and one advance: 0xC3 >> 5 is 6, hence 2 bytes.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        // The block stays inside its cell: at height 13 and advance 7 it covers columns 1 to 5 and
        // rows 3 to 10.
        if (lead != ' ')
            FillRect({x + 1, origin.y + font.height / 4, x + advance - 1, origin.y + font.height - 2}, font.color);
        i += length;
        x += advance;
    }
}

void ImageSurface::DrawImage(Point origin, const Image& image)
{
    PlotImage(origin, image, [this](int x, int y, Color c) { Plot(x, y, c); });
}

Size ImageSurface::MeasureText(const std::string& text, const Font& font) const
{
    return FixedTextSize(text, font);
}

Color ImageSurface::PixelAt(Point p) const
{
    // A point outside the picture gives a default Color instead of reading past the pixels.
    if (p.x < 0 || p.y < 0 || p.x >= image_.width || p.y >= image_.height) return {};
    return Image::ColorOf(image_.At(p.x, p.y));
}

void ImageSurface::WritePng(const std::string& path) const
{
    WritePngFile(path, image_);
}

}  // namespace scholing
