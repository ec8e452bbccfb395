/*
 * Keeps two caches, one of font handles and one of measured text sizes. MeasureText gets its font
 * through Get, so measuring a text can create the font that painting uses later. Both caches
 * change inside const methods and have no lock.
 */
#include "platform/win32/GdiFonts.h"

#include "base/Errors.h"
#include "platform/win32/WideText.h"

namespace scholing {

GdiFonts::~GdiFonts()
{
    for (const auto& entry : fonts_) DeleteObject(entry.second);
}

HFONT GdiFonts::Get(const Font& font) const
{
    const Key key{font.name, font.height, font.bold};
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // LF_FACESIZE counts the terminating null, so the name is cut one character shorter.
    const std::wstring face = WideFromUtf8(font.name).substr(0, LF_FACESIZE - 1);
    // A negative height asks GDI for character height; a positive one would mean cell height.
    const HFONT handle = CreateFontW(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                     DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    if (!handle) throw Error("Lettertype niet beschikbaar: " + font.name);
    fonts_.emplace(key, handle);
    return handle;
}

Size GdiFonts::MeasureText(HDC dc, const std::string& text, const Font& font) const
{
    // The key: the font's name, height and weight, then the text.
    std::string key = font.name;
    // The null ends the name and the weight letter ends the digits, so height 1 with text "1"
    // cannot be taken for height 11.
    key += '\0';
    key += std::to_string(font.height);
    key += font.bold ? "b" : "n";
    key += text;
    if (const auto it = measured_.find(key); it != measured_.end()) return it->second;
    // Texts typed come and go; a cache that fills up starts again.
    if (measured_.size() >= 4096) measured_.clear();
    const HGDIOBJ previous = SelectObject(dc, Get(font));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE extent{0, 0};
    const std::wstring wide = WideFromUtf8(text);
    // An empty text has width 0 but still gets the font's full height.
    if (!wide.empty()) GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &extent);
    SelectObject(dc, previous);
    const Size size{extent.cx, metrics.tmHeight};
    measured_.emplace(std::move(key), size);
    return size;
}

}  // namespace scholing
