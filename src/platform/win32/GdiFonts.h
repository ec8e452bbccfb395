#pragma once
// The GDI fonts of the toolkit's fonts, made once per face, height and weight and kept until
// the cache goes away. Colour is not part of a GDI font: painting sets it on the device.

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "forms/Font.h"
#include "platform/win32/Win32Api.h"

namespace scholing {

class GdiFonts {
public:
    GdiFonts() = default;
    GdiFonts(const GdiFonts&) = delete;
    GdiFonts& operator=(const GdiFonts&) = delete;
    ~GdiFonts();

    // The font's height is its character height, so a 8-point font asks for 11 pixels.
    HFONT Get(const Font& font) const;

    // One line of text on dc: its advance width and the font's cell height (ascent plus
    // descent), as GDI's text output fills it. Every device of the toolkit measures alike,
    // so a text measured once is not measured again.
    Size MeasureText(HDC dc, const std::string& text, const Font& font) const;

private:
    using Key = std::tuple<std::string, int, bool>;
    mutable std::map<Key, HFONT> fonts_;
    // The window measures the same few texts at every painting, and GDI is slow at it.
    mutable std::unordered_map<std::string, Size> measured_;
};

}  // namespace scholing
