// GDI behind the paint device: fills, lines, text and images in a bitmap of our own, clipped,
// and the PNG of its pixels.

#include "platform/win32/GdiSurface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "environment/Scaffolding.h"
#include "forms/PngWriter.h"

namespace scholing {
namespace {

constexpr Color White{255, 255, 255};
constexpr Color Red{200, 0, 0};
constexpr Color Blue{0, 0, 160};

class GdiSurfaceTest : public ::testing::Test {
protected:
    // Declared before the surface, which is constructed with it and, as the later member,
    // destroyed first.
    GdiFonts fonts;
    GdiSurface surface{{40, 30}, fonts};
};

TEST_F(GdiSurfaceTest, StartsWhiteAndFillsOnlyInsideTheClip)
{
    EXPECT_EQ(surface.GetSize(), (Size{40, 30}));
    EXPECT_EQ(surface.PixelAt({0, 0}), White);
    // The four numbers are left, top, right and bottom, not a size: (19, 19) is the last pixel
    // inside and (20, 20) is already outside. Read as a size, 20 by 20 would reach to (29, 29).
    surface.SetClip({10, 10, 20, 20});
    surface.FillRect({0, 0, 40, 30}, Red);
    EXPECT_EQ(surface.PixelAt({10, 10}), Red);
    EXPECT_EQ(surface.PixelAt({19, 19}), Red);
    EXPECT_EQ(surface.PixelAt({20, 20}), White);
    EXPECT_EQ(surface.PixelAt({9, 15}), White);
    // A clip stays in force until the next one, so it's widened to the whole surface before the
    // second fill.
    surface.SetClip({0, 0, 40, 30});
    surface.FillRect({30, 0, 35, 5}, Blue);
    EXPECT_EQ(surface.PixelAt({34, 4}), Blue);
    EXPECT_EQ(surface.PixelAt({35, 4}), White) << "the right and bottom edges are outside";
}

TEST_F(GdiSurfaceTest, LinesLeaveOutTheirEndAndWidenAroundTheirCentre)
{
    struct Case {
        Point from;
        Point to;
        int width;
        std::vector<Point> drawn;
        std::vector<Point> blank;
    };
    // The first line runs from x 2 up to but not including 10 on row 5 alone. The second has width
    // 3 and covers rows 14 to 16, one on either side of its centre row 15. The third shows that
    // the end is left out vertically as well.
    const Case cases[] = {
        {{2, 5}, {10, 5}, 1, {{2, 5}, {9, 5}}, {{10, 5}, {1, 5}, {5, 4}, {5, 6}}},
        {{2, 15}, {10, 15}, 3, {{2, 14}, {9, 16}, {5, 15}}, {{10, 15}, {5, 13}, {5, 17}}},
        {{30, 2}, {30, 12}, 1, {{30, 2}, {30, 11}}, {{30, 12}, {29, 5}, {31, 5}}},
    };
    for (const Case& c : cases) {
        // Wipes the line of the previous case, so that a blue pixel can only come from this one.
        surface.FillRect({0, 0, 40, 30}, White);
        surface.DrawLine(c.from, c.to, Blue, c.width);
        for (const Point p : c.drawn) EXPECT_EQ(surface.PixelAt(p), Blue) << p.x << "," << p.y;
        for (const Point p : c.blank) EXPECT_EQ(surface.PixelAt(p), White) << p.x << "," << p.y;
    }
}

TEST_F(GdiSurfaceTest, TextFillsItsCellOnlyWithABackground)
{
    const Font font;
    const Size cell = surface.MeasureText("W", font);
    surface.DrawText({0, 0}, "W", font, Blue);
    // Drawn 20 pixels to the right, so the test counts on a W of the default font being no wider
    // than that. Otherwise the two cells would overlap.
    surface.DrawText({20, 0}, "W", font, std::nullopt);
    // The cell's bottom-right pixel lies below the glyph, on the background.
    EXPECT_EQ(surface.PixelAt({cell.width - 1, cell.height - 1}), Blue);
    EXPECT_EQ(surface.PixelAt({20 + cell.width - 1, cell.height - 1}), White);
    EXPECT_EQ(surface.PixelAt({cell.width, 0}), White) << "nothing outside the cell";
}

TEST_F(GdiSurfaceTest, ImagesDrawTheirOpaquePixelsInsideTheClip)
{
    surface.FillRect({0, 0, 40, 30}, Red);
    // Pixels that aren't set stay transparent, such as (1, 0), through which the red shows below.
    Image image(3, 2);
    image.Set(0, 0, Image::Opaque(Blue));
    image.Set(2, 0, Image::Opaque(Blue));
    image.Set(2, 1, Image::Opaque(Blue));
    // The clip ends before x 12, where column 2 of the image falls when it's drawn at x 10.
    surface.SetClip({0, 0, 12, 30});
    surface.DrawImage({10, 4}, image);
    EXPECT_EQ(surface.PixelAt({10, 4}), Blue);
    EXPECT_EQ(surface.PixelAt({11, 4}), Red) << "transparent";
    EXPECT_EQ(surface.PixelAt({12, 4}), Red) << "clipped";
    surface.SetClip({0, 0, 40, 30});
    // At x -2 the first two columns fall off the surface and column 2 lands on x 0, which was red
    // until now.
    surface.DrawImage({-2, 0}, image);
    EXPECT_EQ(surface.PixelAt({0, 0}), Blue) << "a picture partly off the surface";
}

TEST_F(GdiSurfaceTest, ThePngHoldsExactlyThePixels)
{
    surface.FillRect({5, 5, 15, 10}, Red);
    test::TemporaryFolder folder("gdi");
    const std::string path = folder.File("surface.png");
    surface.WritePng(path);
    // In text mode Windows would translate line ends and could stop at a byte that marks the end
    // of a file, and the comparison would fail.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const Image pixels = surface.Pixels();
    EXPECT_EQ(pixels.width, 40);
    // Checks one pixel against a known colour, because the comparison of the bytes only shows that
    // file and image agree with each other.
    EXPECT_EQ(Image::ColorOf(pixels.At(5, 5)), Red);
    EXPECT_EQ(bytes, EncodePng(pixels));
}

}  // namespace
}  // namespace scholing
