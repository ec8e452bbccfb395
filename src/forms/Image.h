#pragma once

#include <cstdint>
#include <vector>

#include "base/Color.h"

namespace scholing {

// A small picture: rows top to bottom, one 0xAARRGGBB value per pixel; alpha 0 is transparent,
// anything else is drawn opaque.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}

    static constexpr std::uint32_t Opaque(Color c)
    {
        return 0xFF000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
    }
    static constexpr bool IsOpaque(std::uint32_t pixel) { return (pixel >> 24) != 0; }
    static constexpr Color ColorOf(std::uint32_t pixel)
    {
        return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                static_cast<std::uint8_t>(pixel)};
    }

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void Set(int x, int y, std::uint32_t pixel)
    {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y) * width + x] = pixel;
    }
};

}  // namespace scholing
