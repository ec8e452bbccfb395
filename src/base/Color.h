#pragma once

#include <cstdint>

namespace scholing {

// A colour as red, green and blue, 0 to 255 each.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    constexpr bool operator==(const Color&) const = default;
};

}  // namespace scholing
