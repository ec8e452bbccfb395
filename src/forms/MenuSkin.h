#pragma once
// Draws a main menu's bar and drop-downs in flat colours: the background Color, an icon column
// in IconBackColor, the selected item in SelectColor with a frame, checked marks in
// CheckedColor, the text in its font (Tahoma bold unless set otherwise).

#include <vector>

#include "base/Color.h"
#include "forms/Component.h"
#include "forms/Font.h"
#include "forms/Geometry.h"

namespace scholing {

class Canvas;
class MenuItem;

class MenuSkin : public Component {
public:
    explicit MenuSkin(std::string name);

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    Color IconBackColor() const { return iconBackColor_; }
    void SetIconBackColor(Color color) { iconBackColor_ = color; }
    Color SelectColor() const { return selectColor_; }
    void SetSelectColor(Color color) { selectColor_ = color; }
    Color CheckedColor() const { return checkedColor_; }
    void SetCheckedColor(Color color) { checkedColor_ = color; }
    const Font& GetFont() const { return font_; }
    void SetFont(const Font& font) { font_ = font; }
    int IconWidth() const { return iconWidth_; }
    void SetIconWidth(int width) { iconWidth_ = width; }

    int BarHeight() const { return font_.height + 9; }
    int ItemHeight() const { return font_.height + 11; }

    void PaintBar(Canvas& canvas, const Rect& bar, const std::vector<Rect>& itemRects,
                  const std::vector<MenuItem*>& items, int highlighted) const;
    void PaintDropDown(Canvas& canvas, const Rect& area, const std::vector<MenuItem*>& items, int selected) const;

    static constexpr Color FrameColor{0, 0, 128};
    static constexpr Color DisabledText{128, 128, 128};

private:
    Color color_{255, 255, 255};
    Color iconBackColor_{212, 208, 200};
    Color selectColor_{182, 189, 210};
    Color checkedColor_{0, 0, 0};
    Font font_{"Tahoma", 11, true, {0, 0, 0}};
    int iconWidth_ = 24;
};

}  // namespace scholing
