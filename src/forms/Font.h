#pragma once

#include <string>

#include "base/Color.h"

namespace scholing {

// A font as controls carry it: the face name, the character height in pixels, bold, colour.
struct Font {
    std::string name = "MS Sans Serif";
    int height = 11;
    bool bold = false;
    Color color{0, 0, 0};

    // Screen fonts are 96 pixels per inch: 8 pt is 11 px, 11 pt is 15 px, 14 pt is 19 px.
    static constexpr int PointsToPixels(int points) { return (points * 96 + (points >= 0 ? 36 : -36)) / 72; }
    int Points() const { return (height * 72 + 48) / 96; }
    void SetPoints(int points) { height = PointsToPixels(points); }

    bool operator==(const Font&) const = default;
};

}  // namespace scholing
