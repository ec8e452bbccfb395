/*
 * Paints with GDI into a bitmap whose pixels this code can also reach directly through bits_.
 * Fills, lines and text go through the device context, while DrawImage, PixelAt and Pixels work on
 * the memory itself. GDI may hold drawing calls back in a batch, so each of those three flushes
 * before it touches the pixels. SetClip keeps the clip twice, as a GDI region and as clip_,
 * because direct writes pass GDI by.
 */
#include "platform/win32/GdiSurface.h"

#include "base/Errors.h"
#include "forms/PngWriter.h"
#include "platform/win32/WideText.h"

namespace scholing {

namespace {

// Selects a GDI object into a device context for the length of a scope, and deletes it after
// when it was made for the scope.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object, bool owned) : dc_(dc), object_(object), owned_(owned)
    {
        previous_ = SelectObject(dc_, object_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection()
    {
        // The order matters: GDI does not delete a pen that is still selected, so the former
        // object goes back first.
        SelectObject(dc_, previous_);
        if (owned_) DeleteObject(object_);
    }

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ previous_;
    bool owned_;
};

HPEN CreateLinePen(Color color, int width)
{
    if (width <= 1) return CreatePen(PS_SOLID, 1, ToCOLORREF(color));
    // Flat ends, so a wide line ends where a thin one does.
    const LOGBRUSH brush{BS_SOLID, ToCOLORREF(color), 0};
    return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, static_cast<DWORD>(width), &brush,
                        0, nullptr);
}

}  // namespace

// Negative sizes become 0. The bitmap itself is at least 1 by 1, since GDI makes none of size
// zero, but size_ keeps the 0 and all bounds checks use that.
GdiSurface::GdiSurface(Size size, const GdiFonts& fonts)
    : fonts_(fonts), size_{std::max(size.width, 0), std::max(size.height, 0)}, clip_{0, 0, size_.width, size_.height}
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = std::max(size_.width, 1);
    info.bmiHeader.biHeight = -std::max(size_.height, 1);  // top-down
    info.bmiHeader.biPlanes = 1;
    // With 32 bits a pixel the rows need no padding, so Row can step by the width alone.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc_ || !bitmap_) {
        // A constructor that throws gets no destructor call, so whichever half was made is freed
        // here.
        if (bitmap_) DeleteObject(bitmap_);
        if (dc_) DeleteDC(dc_);
        throw Error("Onvoldoende geheugen voor een venster van " + std::to_string(size_.width) + " bij " +
                    std::to_string(size_.height) + " beeldpunten");
    }
    bits_ = static_cast<std::uint32_t*>(bits);
    previousBitmap_ = SelectObject(dc_, bitmap_);
    SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    FillRect(clip_, {255, 255, 255});
}

GdiSurface::~GdiSurface()
{
    // The bitmap must leave the device context before it can be deleted.
    SelectObject(dc_, previousBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

void GdiSurface::SetClip(const Rect& clip)
{
    // Cutting the clip to the surface also keeps the direct writes of DrawImage within the bitmap.
    clip_ = clip.Intersect({0, 0, size_.width, size_.height});
    const HRGN region = CreateRectRgn(clip_.left, clip_.top, clip_.right, clip_.bottom);
    SelectClipRgn(dc_, region);
    // SelectClipRgn works with a copy, so the region can go at once.
    DeleteObject(region);
}

void GdiSurface::FillRect(const Rect& rect, Color color)
{
    const RECT area = ToRECT(rect);
    const HBRUSH brush = CreateSolidBrush(ToCOLORREF(color));
    ::FillRect(dc_, &area, brush);
    DeleteObject(brush);
}

void GdiSurface::DrawLine(Point from, Point to, Color color, int width)
{
    const Selection pen(dc_, CreateLinePen(color, width), true);
    MoveToEx(dc_, from.x, from.y, nullptr);
    // LineTo leaves out the end point: a thin line from (0,0) to (5,0) paints x 0 to 4.
    LineTo(dc_, to.x, to.y);
}

void GdiSurface::DrawText(Point origin, const std::string& text, const Font& font, std::optional<Color> background)
{
    const std::wstring wide = WideFromUtf8(text);
    // The font belongs to the cache in fonts_, so the selection must not delete it.
    const Selection selected(dc_, fonts_.Get(font), false);
    SetTextColor(dc_, ToCOLORREF(font.color));
    if (background) {
        SetBkMode(dc_, OPAQUE);
        SetBkColor(dc_, ToCOLORREF(*background));
    } else {
        SetBkMode(dc_, TRANSPARENT);
    }
    TextOutW(dc_, origin.x, origin.y, wide.data(), static_cast<int>(wide.size()));
}

void GdiSurface::DrawImage(Point origin, const Image& image)
{
    // Transparency is per pixel, so the pixels go straight into the bitmap.
    GdiFlush();
    // Starting from the clipped rectangle skips hidden pixels: with origin x at -3 and the clip's
    // left at 0, the first column read is image column 3.
    const Rect target = Rect::FromBounds(origin.x, origin.y, image.width, image.height).Intersect(clip_);
    for (int y = target.top; y < target.bottom; ++y)
        for (int x = target.left; x < target.right; ++x) {
            const std::uint32_t pixel = image.At(x - origin.x, y - origin.y);
            // Pixels that are not opaque leave what is below them. The mask clears the top byte,
            // as the surface stores its pixels without alpha.
            if (Image::IsOpaque(pixel)) Row(y)[x] = pixel & 0x00FFFFFFu;
        }
}

Size GdiSurface::MeasureText(const std::string& text, const Font& font) const
{
    return fonts_.MeasureText(dc_, text, font);
}

Color GdiSurface::PixelAt(Point p) const
{
    // A point outside the surface gives a default Color instead of reading beyond the bitmap.
    if (p.x < 0 || p.y < 0 || p.x >= size_.width || p.y >= size_.height) return {};
    GdiFlush();
    return Image::ColorOf(Row(p.y)[p.x]);
}

Image GdiSurface::Pixels() const
{
    GdiFlush();
    Image image(size_.width, size_.height);
    // The top byte is set to 0xFF so that every pixel of the copy counts as opaque.
    for (int y = 0; y < size_.height; ++y)
        for (int x = 0; x < size_.width; ++x) image.Set(x, y, 0xFF000000u | Row(y)[x]);
    return image;
}

void GdiSurface::WritePng(const std::string& path) const
{
    WritePngFile(path, Pixels());
}

void GdiSurface::CopyTo(HDC target, const Rect& area) const
{
    // Parts of area outside the surface are left out, so target keeps its own pixels there.
    const Rect part = area.Intersect({0, 0, size_.width, size_.height});
    if (part.IsEmpty()) return;
    BitBlt(target, part.left, part.top, part.Width(), part.Height(), dc_, part.left, part.top, SRCCOPY);
}

}  // namespace scholing
