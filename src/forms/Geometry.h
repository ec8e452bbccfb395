/*
 * Small value types that layout, painting and mouse routing calculate with. Their operations
 * return new values and leave the operands alone, and coordinates carry no mark of the system they
 * belong to, so callers convert between surface, client and control themselves.
 */
#pragma once
// Plain geometry in pixels. A rectangle holds its left and top edges and excludes its right and
// bottom edges, as window systems count them.

#include <algorithm>

namespace scholing {

struct Point {
    int x = 0;
    int y = 0;

    constexpr bool operator==(const Point&) const = default;
    constexpr Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    constexpr Point operator-(Point other) const { return {x - other.x, y - other.y}; }
};

struct Size {
    int width = 0;
    int height = 0;

    constexpr bool operator==(const Size&) const = default;
};

// The edges are not checked or swapped: a right edge before the left gives a negative width, which
// IsEmpty treats as empty. A default rectangle is empty.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect FromBounds(int left, int top, int width, int height)
    {
        return {left, top, left + width, top + height};
    }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr Point TopLeft() const { return {left, top}; }
    constexpr Size GetSize() const { return {Width(), Height()}; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    // With edges 10 and 110, x = 109 is inside and 110 is not, so rectangles that share an edge
    // never both contain a point.
    constexpr bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr Point Center() const { return {left + Width() / 2, top + Height() / 2}; }

    constexpr Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // Moves each edge outwards, so the width grows by twice dx; negative values shrink it.
    constexpr Rect Inflate(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    constexpr Rect Intersect(const Rect& other) const
    {
        Rect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
               std::min(bottom, other.bottom)};
        // Rectangles that only touch or lie apart give the all-zero rectangle, so every empty
        // result compares equal.
        return r.IsEmpty() ? Rect{} : r;
    }
    constexpr Rect Union(const Rect& other) const
    {
        // An empty side is left out; otherwise a default rectangle would stretch the result to the
        // origin.
        if (IsEmpty()) return other;
        if (other.IsEmpty()) return *this;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace scholing
