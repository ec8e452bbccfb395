#pragma once
// A raster surface painted by GDI: a 32-bit bitmap in memory selected into a memory device
// context. A window paints into one and copies it to the screen, so painting never flickers
// and the pixels of a screenshot are the pixels the window shows.

#include "forms/Image.h"
#include "forms/PaintDevice.h"
#include "platform/win32/GdiFonts.h"
#include "platform/win32/Win32Api.h"

namespace scholing {

class GdiSurface final : public RasterSurface {
public:
    // White until painted; fonts must outlive the surface.
    GdiSurface(Size size, const GdiFonts& fonts);
    GdiSurface(const GdiSurface&) = delete;
    GdiSurface& operator=(const GdiSurface&) = delete;
    ~GdiSurface() override;

    void SetClip(const Rect& clip) override;
    void FillRect(const Rect& rect, Color color) override;
    void DrawLine(Point from, Point to, Color color, int width) override;
    void DrawText(Point origin, const std::string& text, const Font& font, std::optional<Color> background) override;
    void DrawImage(Point origin, const Image& image) override;
    Size MeasureText(const std::string& text, const Font& font) const override;

    Size GetSize() const override { return size_; }
    Color PixelAt(Point p) const override;
    void WritePng(const std::string& path) const override;

    Image Pixels() const;
    // Copies area (surface coordinates) to the same place of target.
    void CopyTo(HDC target, const Rect& area) const;

private:
    std::uint32_t* Row(int y) const { return bits_ + static_cast<std::size_t>(y) * size_.width; }

    const GdiFonts& fonts_;
    Size size_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;  // top-down rows of 0x00RRGGBB
    Rect clip_;
};

}  // namespace scholing
