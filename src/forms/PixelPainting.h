#pragma once
// Painting pixel by pixel, for the raster surfaces that must set the same pixels as GDI does.
// plot(x, y, color) sets one pixel; clipping is the caller's.

#include <cstdint>
#include <cstdlib>

#include "forms/Geometry.h"
#include "forms/Image.h"

namespace scholing {

// The pixels GDI's LineTo sets with a pen of the given width: the end point excluded, the
// width spread around the line's centre across its major direction.
template <class Plot>
void PlotLine(Point from, Point to, Color color, int width, Plot plot)
{
    const int before = (width - 1) / 2;
    const int after = width - 1 - before;
    int x = from.x, y = from.y;
    const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    while (x != to.x || y != to.y) {
        for (int k = -before; k <= after; ++k) {
            if (dx >= -dy) {
                plot(x, y + k, color);
            } else {
                plot(x + k, y, color);
            }
        }
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

// The opaque pixels of image, with its top left corner at origin.
template <class Plot>
void PlotImage(Point origin, const Image& image, Plot plot)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = image.At(x, y);
            if (Image::IsOpaque(pixel)) plot(origin.x + x, origin.y + y, Image::ColorOf(pixel));
        }
}

}  // namespace scholing
