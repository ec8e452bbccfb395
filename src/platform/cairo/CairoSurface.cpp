/*
 * Draws into one in-memory image along two paths. Fills and text go through the cairo context,
 * which applies its own clip; lines and images write straight into the pixel memory through Plot,
 * which has to test clip_ itself. SetClip therefore keeps both clips equal. Code that touches the
 * pixels directly must flush the surface first, and mark it dirty after writing, or cairo may work
 * with stale contents. Reading a pixel back and saving a PNG flush for the same reason.
 */
#include "platform/cairo/CairoSurface.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>

#include "base/Errors.h"
#include "base/FileBytes.h"
#include "forms/PixelPainting.h"

namespace scholing {

namespace {

void SetColor(cairo_t* cairo, Color color)
{
    cairo_set_source_rgb(cairo, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
}

// Called by cairo, possibly several times for one PNG; closure is the std::string that WritePng
// passes in, and the pieces are joined in the order they arrive.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// The image is at least 1 by 1, while size_ and the clip keep the requested size, so a 0 by 0
// surface has a valid image on which nothing can be drawn.
CairoSurface::CairoSurface(Size size, Color background)
    : size_(size), clip_{0, 0, size.width, size.height}
{
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, size.width), std::max(1, size.height));
    cairo_ = cairo_create(surface_);
    // cairo_create hands the surface's error on to the context, so one check covers both calls.
    // The destructor does not run when a constructor throws, so both objects are released here.
    if (cairo_status(cairo_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cairo_);
        cairo_surface_destroy(surface_);
        throw Error("Kan geen tekenvlak van " + std::to_string(size.width) + " bij " + std::to_string(size.height) +
                    " maken");
    }
    // This covers shapes; text follows the font options below, which need their own setting.
    cairo_set_antialias(cairo_, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cairo_, options);
    cairo_font_options_destroy(options);
    // Copied because clip_ is emptied next. SetClip must come before the fill, since FillRect cuts
    // its rectangle to clip_ and would paint nothing while that is empty.
    const Rect all = clip_;
    clip_ = {};
    SetClip(all);
    FillRect(all, background);
}

CairoSurface::~CairoSurface()
{
    cairo_destroy(cairo_);
    cairo_surface_destroy(surface_);
}

std::unique_ptr<RasterSurface> CairoSurface::Create(Size size)
{
    return std::make_unique<CairoSurface>(size);
}

// Names are compared exactly, case included; a face not listed goes to cairo unchanged.
std::string CairoSurface::FaceFor(const std::string& windowsFace)
{
    if (windowsFace == "MS Sans Serif" || windowsFace == "Tahoma" || windowsFace == "Arial") return "Liberation Sans";
    if (windowsFace == "Courier New") return "Liberation Mono";
    if (windowsFace == "Times New Roman") return "Liberation Serif";
    return windowsFace;
}

// The new clip replaces the former one and is cut to the surface, which is what lets Plot write
// without a bounds check of its own. cairo_clip can only shrink the current clip, hence the reset
// first.
void CairoSurface::SetClip(const Rect& clip)
{
    clip_ = clip.Intersect({0, 0, size_.width, size_.height});
    cairo_reset_clip(cairo_);
    cairo_rectangle(cairo_, clip_.left, clip_.top, clip_.Width(), clip_.Height());
    cairo_clip(cairo_);
}

void CairoSurface::FillRect(const Rect& rect, Color color)
{
    const Rect r = rect.Intersect(clip_);
    if (r.IsEmpty()) return;
    SetColor(cairo_, color);
    cairo_rectangle(cairo_, r.left, r.top, r.Width(), r.Height());
    cairo_fill(cairo_);
}

// Needs the flush and mark_dirty its callers put around a whole run of pixels. A row starts at y
// times the stride, which is counted in bytes; x then counts 32-bit pixels. Red 255, green 128,
// blue 0 is stored as 0xFFFF8000.
void CairoSurface::Plot(int x, int y, Color color)
{
    if (!clip_.Contains({x, y})) return;
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    auto* pixel = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride) + x;
    *pixel = 0xFF000000u | (std::uint32_t{color.red} << 16) | (std::uint32_t{color.green} << 8) | color.blue;
}

void CairoSurface::DrawLine(Point from, Point to, Color color, int width)
{
    cairo_surface_flush(surface_);
    PlotLine(from, to, color, width, [this](int x, int y, Color c) { Plot(x, y, c); });
    cairo_surface_mark_dirty(surface_);
}

void CairoSurface::SelectFont(const Font& font) const
{
    cairo_select_font_face(cairo_, FaceFor(font.name).c_str(), CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo_, std::max(1, font.height));
}

// The width is the advance, not the inked width, so spaces at the end count too. The height is the
// font's nominal height, whatever the glyphs measure.
Size CairoSurface::MeasureText(const std::string& text, const Font& font) const
{
    SelectFont(font);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo_, text.c_str(), &extents);
    return {static_cast<int>(std::lround(extents.x_advance)), font.height};
}

// The background covers the measured cell and is painted first, so that the glyphs end up on top.
void CairoSurface::DrawText(Point origin, const std::string& text, const Font& font, std::optional<Color> background)
{
    if (background) {
        const Size extent = MeasureText(text, font);
        FillRect(Rect::FromBounds(origin.x, origin.y, extent.width, extent.height), *background);
    }
    if (text.empty()) return;
    SelectFont(font);
    cairo_font_extents_t extents;
    cairo_font_extents(cairo_, &extents);
    // The character cell is the font's height; the baseline lies at the share the ascent takes.
    const double baseline = origin.y + font.height * extents.ascent / (extents.ascent + extents.descent);
    // With origin.y 10, height 16, ascent 12 and descent 4 the baseline is 10 + 16 * 12 / 16 = 22.
    // It is rounded to put the glyphs on a whole pixel row.
    SetColor(cairo_, font.color);
    cairo_move_to(cairo_, origin.x, std::round(baseline));
    cairo_show_text(cairo_, text.c_str());
    // cairo_show_text leaves the current point behind the last glyph; it is dropped so that the
    // next path starts fresh.
    cairo_new_path(cairo_);
}

void CairoSurface::DrawImage(Point origin, const Image& image)
{
    cairo_surface_flush(surface_);
    PlotImage(origin, image, [this](int x, int y, Color c) { Plot(x, y, c); });
    cairo_surface_mark_dirty(surface_);
}

// Outside the surface the answer is a default Color. The clip plays no part in reading.
Color CairoSurface::PixelAt(Point p) const
{
    if (p.x < 0 || p.y < 0 || p.x >= size_.width || p.y >= size_.height) return {};
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const std::uint32_t pixel =
        *(reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(p.y) * stride) + p.x);
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}

void CairoSurface::WritePng(const std::string& path) const
{
    cairo_surface_flush(surface_);
    // Written as every other file is, so that a FIFO or a device in its place is refused.
    std::string png;
    // The PNG is complete in memory before the path is touched, so a failed encoding leaves an
    // existing file as it was.
    if (cairo_surface_write_to_png_stream(surface_, AppendPng, &png) != CAIRO_STATUS_SUCCESS ||
        !WriteFileBytes(path, png))
        throw Error("Kan schermafdruk " + path + " niet schrijven");
}

}  // namespace scholing
