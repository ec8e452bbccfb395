// The cairo raster surface: its primitives, and the test form painted into it, read back at
// named places.

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "forms/Canvas.h"
#include "forms/ClassicLook.h"
#include "forms/TestFormFixture.h"
#include "platform/cairo/CairoSurface.h"

namespace scholing {
namespace {

// Cairo and fontconfig keep their font caches until told otherwise; the leak checker would
// report them.
class FontCaches : public ::testing::Environment {
public:
    void TearDown() override
    {
        // Cairo lets go first, since its font caches hold on to fontconfig's objects, and only
        // then is fontconfig itself shut down.
        cairo_debug_reset_static_data();
        FcFini();
    }
};
// Registered while the program's globals are initialised, before the tests run. GoogleTest takes
// ownership of the object and deletes it.
const auto* const fontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

// Scans the area without its right and bottom edges, as FillRect() fills it, and wants an exact
// colour. An empty area gives false.
bool AnyPixel(const RasterSurface& surface, const Rect& area, Color color)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (surface.PixelAt({x, y}) == color) return true;
    return false;
}

TEST(CairoSurfaceTest, FillsLinesAndTextSetExactPixelsInsideTheClip)
{
    CairoSurface surface({40, 30});
    Canvas canvas(surface, {0, 0, 40, 30});
    // The corners are 2 and 10, so the pixels filled are 2 to 9 in both directions. The pixel at
    // 10,10 still has the white the surface started with.
    canvas.FillRect({2, 2, 10, 10}, {0, 128, 192});
    EXPECT_EQ(surface.PixelAt({2, 2}), (Color{0, 128, 192}));
    EXPECT_EQ(surface.PixelAt({9, 9}), (Color{0, 128, 192}));
    EXPECT_EQ(surface.PixelAt({10, 10}), (Color{255, 255, 255})) << "right and bottom edges excluded";

    canvas.Line({0, 20}, {10, 20});
    EXPECT_EQ(surface.PixelAt({0, 20}), (Color{0, 0, 0}));
    EXPECT_EQ(surface.PixelAt({9, 20}), (Color{0, 0, 0}));
    EXPECT_EQ(surface.PixelAt({10, 20}), (Color{255, 255, 255})) << "the end point is not drawn";

    canvas.Save();
    // The fill asks for the whole surface, and only the clip keeps it to columns 20 to 29. Without
    // the Restore() the text below, which starts at column 1, would be clipped away.
    canvas.IntersectClip({20, 0, 30, 30});
    canvas.FillRect({0, 0, 40, 30}, {255, 0, 0});
    canvas.Restore();
    EXPECT_EQ(surface.PixelAt({19, 5}), (Color{255, 255, 255}));
    EXPECT_EQ(surface.PixelAt({20, 5}), (Color{255, 0, 0}));

    const Font font{"MS Sans Serif", 11, true, {0, 0, 255}};
    const Size extent = surface.MeasureText("Wg", font);
    EXPECT_GT(extent.width, 8);
    EXPECT_EQ(extent.height, 11);
    // With a background colour given, the whole cell is painted before the letters. It covers the
    // rows from 12 on and with them part of the line drawn at 20.
    canvas.TextOut({1, 12}, "Wg", font, Color{255, 255, 0});
    const Rect cell = Rect::FromBounds(1, 12, extent.width, extent.height);
    EXPECT_TRUE(AnyPixel(surface, cell, {0, 0, 255})) << "unsmoothed text has the text colour";
    EXPECT_TRUE(AnyPixel(surface, cell, {255, 255, 0})) << "on the opaque background";
    EXPECT_FALSE(AnyPixel(surface, {0, 0, 40, 30}, {0, 0, 254})) << "and no blended pixels";
}

// The two proportional faces share one replacement, while the fixed-width face gets a fixed-width
// one, so columns of text keep lining up.
TEST(CairoSurfaceTest, TheWindowsFacesMapToFreeOnes)
{
    EXPECT_EQ(CairoSurface::FaceFor("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(CairoSurface::FaceFor("Tahoma"), "Liberation Sans");
    EXPECT_EQ(CairoSurface::FaceFor("Courier New"), "Liberation Mono");
}

class FormPixelsTest : public TestFormFixture {
protected:
    FormPixelsTest()
    {
        // The first row is the current one once the form is shown. The negative amount is in the
        // second, because red is expected only off the current line.
        database.Exec("INSERT INTO \"Regels.db\" (CAT, OMSCHRIJVING, BEDRAG) VALUES ('1', 'Boeken', 100), "
                      "('6', 'Vergoeding', -300)");
        OpenTables();
        ui.form.ShowForm();
    }

    // Paints the complete form on a new surface at each call, so nothing of an earlier page can
    // remain. A test has to render again after it changes the form.
    std::unique_ptr<CairoSurface> Render()
    {
        const Size size = ui.form.Native().SurfaceSize();
        auto surface = std::make_unique<CairoSurface>(size);
        const Rect all{0, 0, size.width, size.height};
        Canvas canvas(*surface, all);
        ui.form.PaintSurface(canvas, all);
        return surface;
    }
    // A rectangle of a control, in the surface's coordinates.
    Rect OnSurface(const Control& control, const Rect& rect) const
    {
        // ToForm() counts from the form's client area, while the surface begins with the menu bar,
        // so the bar's height is added to the vertical offset.
        const Point origin = control.ToForm({0, 0});
        return rect.Offset(origin.x, origin.y + ui.form.MenuBarHeight());
    }
};

TEST_F(FormPixelsTest, GridCellsShowTheColoursTheDrawEventSet)
{
    const auto surface = Render();
    // CellRect() takes the column first and then the row. The top left pixel of a cell shows its
    // background, as the text starts further in, so it can be compared exactly; the text's own
    // colour has to be searched for.
    const Rect current = OnSurface(ui.grid, ui.grid.CellRect(1, 0));
    const Rect other = OnSurface(ui.grid, ui.grid.CellRect(1, 1));
    const Rect negative = OnSurface(ui.grid, ui.grid.CellRect(2, 1));
    EXPECT_EQ(surface->PixelAt(OnSurface(ui.grid, ui.grid.CellRect(0, 0)).TopLeft()), TestForm::CellBlue);
    EXPECT_EQ(surface->PixelAt(current.TopLeft()), TestForm::LineBlue);
    EXPECT_TRUE(AnyPixel(*surface, current, TestForm::White)) << "the current line's text";
    EXPECT_EQ(surface->PixelAt(other.TopLeft()), TestForm::White);
    EXPECT_TRUE(AnyPixel(*surface, other, {0, 0, 0})) << "another line's text in the grid's font colour";
    EXPECT_TRUE(AnyPixel(*surface, negative, TestForm::Red)) << "a negative amount off the current line";
    // Red belongs to the amount alone: the description in the same row must not have it.
    EXPECT_FALSE(AnyPixel(*surface, other, TestForm::Red));
    const Rect title = OnSurface(ui.grid, ui.grid.TitleRect(1));
    EXPECT_EQ(surface->PixelAt(title.Center()), (Color{0, 128, 192}));
    EXPECT_TRUE(AnyPixel(*surface, title, TestForm::White)) << "the title's white text";
}

TEST_F(FormPixelsTest, PanelsShowTheirColoursAndCaptions)
{
    ui.pages.SetActivePageIndex(1);
    auto surface = Render();
    const Rect panel = OnSurface(ui.sharePanel, {0, 0, ui.sharePanel.Width(), ui.sharePanel.Height()});
    // A point well inside the panel, clear of the bevel at its edge and of its controls.
    EXPECT_EQ(surface->PixelAt({panel.left + 300, panel.top + 200}), TestForm::PanelBlue);
    EXPECT_EQ(surface->PixelAt(panel.TopLeft()), Canvas::ButtonShadow) << "the lowered outer bevel";

    ui.pages.SetActivePageIndex(2);
    surface = Render();
    const Rect info = OnSurface(ui.infoPanel, {0, 0, ui.infoPanel.Width(), ui.infoPanel.Height()});
    // Sampled near the right edge, where a left-aligned caption does not reach, so the pixel shows
    // the panel's own colour.
    EXPECT_EQ(surface->PixelAt({info.right - 5, info.top + 10}), TestForm::Red);
    EXPECT_TRUE(AnyPixel(*surface, {info.left, info.top, info.left + 90, info.bottom}, TestForm::White))
        << "the caption, left-aligned";
}

TEST_F(FormPixelsTest, TheActiveTabIsRaisedAndJoinedToItsPageAndTheStatusTextsShareALine)
{
    // Both window sizes are tried with each page in turn. The status texts are checked on page 0
    // only.
    for (const Size size : {Size{630, 479}, Size{1008, 766}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ui.form.SetClientSize(size.width, size.height);
        for (int page = 0; page < ui.pages.PageCount(); ++page) {
            ui.pages.SetActivePageIndex(page);
            const auto surface = Render();
            const test::SurfacePixel pixel = [&](Point p) { return surface->PixelAt(p); };
            test::ExpectTheActiveTabJoinsItsPage(ui, pixel);
            if (page == 0) test::ExpectTheStatusTextsStandOnOneLine(ui, pixel);
        }
    }
}

TEST_F(FormPixelsTest, AScreenshotIsAPngOfTheWholeSurface)
{
    // A second backend that makes its surfaces with CairoSurface, so that there are real pixels to
    // save. The form on it shares the fixture's open database.
    HeadlessBackend rasterBackend({1024, 768}, CairoSurface::Create);
    Application rasterApplication(rasterBackend);
    TestForm rasterForm(rasterApplication, database);
    rasterForm.form.ShowForm();
    const std::string path = (std::filesystem::path(database.Directory()) / "form.png").string();
    rasterApplication.SaveScreenshot(rasterForm.form, path);
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as the declaration
    // of a function.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A PNG opens with an 8-byte signature and a 25-byte header chunk, 33 bytes together. The
    // assertion also keeps the fixed positions read below inside the string.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // PNG stores its numbers with the highest byte first: 00 00 02 76 is 2 * 256 + 118 = 630. The
    // casts to unsigned char keep a byte of 128 or more from spreading its sign over the higher
    // bits.
    const auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    const Size size = rasterForm.form.Native().SurfaceSize();
    // The width follows the signature, the chunk's length and its type, 8 + 4 + 4 = 16, and the
    // height comes 4 bytes later.
    EXPECT_EQ(be32(16), static_cast<unsigned>(size.width));
    EXPECT_EQ(be32(20), static_cast<unsigned>(size.height));
}

}  // namespace
}  // namespace scholing
