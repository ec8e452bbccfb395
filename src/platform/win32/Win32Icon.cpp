/*
 * Draws the image into a 32-bit colour bitmap and a one-bit mask, joins them into an icon and
 * deletes both, since CreateIconIndirect copies them. When one of these system calls fails, the
 * cleanup still runs before the Error is thrown, so a constructed object holds an icon.
 */
#include "platform/win32/Win32Icon.h"

#include <vector>

#include "base/Errors.h"

namespace scholing {

Win32Icon::Win32Icon(const Image& image)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = image.width;
    // A negative height orders the rows top-down, matching the image's y.
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The mask: one bit per pixel, rows padded to 16 bits, set where the icon is transparent.
    const int stride = (image.width + 15) / 16 * 2;
    // A width of 17 gives a stride of 4 bytes.
    std::vector<BYTE> mask(static_cast<std::size_t>(stride) * image.height, 0);
    if (colour) {
        auto* pixels = static_cast<std::uint32_t*>(bits);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint32_t pixel = image.At(x, y);
                const bool opaque = Image::IsOpaque(pixel);
                pixels[static_cast<std::size_t>(y) * image.width + x] = opaque ? (0xFF000000u | pixel) : 0;
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1 of its row.
                if (!opaque) mask[static_cast<std::size_t>(y) * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            }
    }
    const HBITMAP monochrome = CreateBitmap(image.width, image.height, 1, 1, mask.data());
    if (colour && monochrome) {
        ICONINFO iconInfo{TRUE, 0, 0, monochrome, colour};
        icon_ = CreateIconIndirect(&iconInfo);
    }
    if (colour) DeleteObject(colour);
    if (monochrome) DeleteObject(monochrome);
    if (!icon_) throw Error("Pictogram kan niet worden aangemaakt");
}

Win32Icon::~Win32Icon()
{
    DestroyIcon(icon_);
}

}  // namespace scholing
