/*
 * Draws three toolbar pictures pixel by pixel into a fresh 32 by 32 image and returns it by value.
 * Fill and Frame put down the rectangles; the ring of the euro sign is computed per pixel. Later
 * calls paint over earlier ones, so the order of the calls in each picture matters.
 */
#include "forms/ToolPictures.h"

#include <cmath>

namespace scholing {

namespace {

constexpr int PictureSize = 32;

// Right and bottom are exclusive: 13 to 19 colours columns 13 up to and including 18. An empty or
// reversed range draws nothing.
void Fill(Image& image, int left, int top, int right, int bottom, Color color)
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) image.Set(x, y, Image::Opaque(color));
}

// The one-pixel line lies inside the rectangle, so a Frame with the bounds of an earlier Fill
// covers its outermost pixels.
void Frame(Image& image, int left, int top, int right, int bottom, Color color)
{
    Fill(image, left, top, right, top + 1, color);
    Fill(image, left, bottom - 1, right, bottom, color);
    Fill(image, left, top, left + 1, bottom, color);
    Fill(image, right - 1, top, right, bottom, color);
}

}  // namespace

Image ToolPictures::EuroSign()
{
    Image image(PictureSize, PictureSize);
    const Color blue{0, 0, 255};
    const double cx = 18.5, cy = 16.0;
    for (int y = 0; y < PictureSize; ++y)
        for (int x = 0; x < PictureSize; ++x) {
            // Half a pixel is added to measure from the pixel's centre.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double distance = std::sqrt(dx * dx + dy * dy);
            // Rows count downwards, so dy is negated to make angles above the centre positive.
            // Pixel (28, 16) has dx 10 and dy 0.5, an angle of about -3 degrees, and stays open.
            const double angle = std::atan2(-dy, dx) * 180.0 / 3.14159265358979;
            // A ring open towards the right.
            if (distance >= 8.0 && distance <= 12.0 && std::abs(angle) > 45.0) image.Set(x, y, Image::Opaque(blue));
        }
    Fill(image, 3, 12, 21, 14, blue);
    Fill(image, 3, 18, 20, 20, blue);
    return image;
}

Image ToolPictures::WasteBin()
{
    Image image(PictureSize, PictureSize);
    const Color body{160, 160, 160};
    const Color dark{64, 64, 64};
    const Color light{224, 224, 224};
    Fill(image, 13, 3, 19, 5, dark);   // handle
    Fill(image, 6, 5, 26, 8, dark);    // lid
    Fill(image, 7, 6, 25, 7, light);
    for (int y = 9; y < 29; ++y) {
        // The body narrows towards the bottom.
        const int inset = (y - 9) / 6;
        // The inset grows from 0 at row 9 to 3 at row 28, where the body spans columns 11 to 20,
        // just as wide as the bottom line drawn below.
        Fill(image, 8 + inset, y, 24 - inset, y + 1, body);
        image.Set(8 + inset, y, Image::Opaque(dark));
        image.Set(23 - inset, y, Image::Opaque(dark));
    }
    for (int x : {12, 16, 20}) Fill(image, x, 11, x + 1, 26, dark);
    Fill(image, 11, 28, 21, 29, dark);
    return image;
}

Image ToolPictures::PocketCalculator()
{
    Image image(PictureSize, PictureSize);
    const Color body{72, 72, 80};
    const Color display{150, 200, 150};
    const Color key{230, 230, 230};
    const Color black{0, 0, 0};
    Fill(image, 7, 2, 25, 30, body);
    Frame(image, 7, 2, 25, 30, black);
    Fill(image, 9, 4, 23, 10, display);
    Frame(image, 9, 4, 23, 10, black);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) {
            // Keys start at columns 10, 15 and 20 and are three pixels wide, which leaves gaps of
            // two; the rows step by 4, which leaves gaps of one.
            const int left = 10 + column * 4 + column;
            const int top = 12 + row * 4;
            Fill(image, left, top, left + 3, top + 3, key);
        }
    return image;
}

}  // namespace scholing
