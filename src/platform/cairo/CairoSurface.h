#pragma once
// A raster surface painted by cairo: fills and text by cairo, lines and images pixel by pixel
// as GDI sets them. Text is drawn without antialiasing, so every text pixel has the text colour
// and tests can read it. The faces of the Windows fonts map to metric-compatible free ones.

#include <memory>
#include <string>

#include "forms/PaintDevice.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace scholing {

class CairoSurface : public RasterSurface {
public:
    explicit CairoSurface(Size size, Color background = {255, 255, 255});
    ~CairoSurface() override;
    CairoSurface(const CairoSurface&) = delete;
    CairoSurface& operator=(const CairoSurface&) = delete;

    // For a backend's screenshots.
    static std::unique_ptr<RasterSurface> Create(Size size);
    // The free face cairo draws a Windows face with.
    static std::string FaceFor(const std::string& windowsFace);

    void SetClip(const Rect& clip) override;
    void FillRect(const Rect& rect, Color color) override;
    void DrawLine(Point from, Point to, Color color, int width) override;
    void DrawText(Point origin, const std::string& text, const Font& font, std::optional<Color> background) override;
    void DrawImage(Point origin, const Image& image) override;
    Size MeasureText(const std::string& text, const Font& font) const override;

    Size GetSize() const override { return size_; }
    Color PixelAt(Point p) const override;
    void WritePng(const std::string& path) const override;

    // The cairo image underneath, for a window backend that puts it on the screen.
    cairo_surface_t* NativeSurface() const { return surface_; }

private:
    void SelectFont(const Font& font) const;
    void Plot(int x, int y, Color color);

    Size size_;
    Rect clip_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cairo_ = nullptr;
};

}  // namespace scholing
