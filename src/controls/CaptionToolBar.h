#pragma once

#include <optional>
#include <string>

#include "forms/Font.h"
#include "forms/Geometry.h"
#include "forms/ToolBar.h"

namespace scholing {

// A tool bar that carries one line of text over its own painting, placed by DrawToolBarCaption.
class CaptionToolBar : public ToolBar {
public:
    CaptionToolBar(Control* parent, std::string name);

    struct Caption {
        std::string text;
        Point origin;  // top-left corner, own coordinates
        Font font;
        Color background;
    };
    const std::optional<Caption>& GetCaption() const { return caption_; }
    void SetCaption(const Caption& caption);

    void Paint(Canvas& canvas) override;

private:
    std::optional<Caption> caption_;
};

// Puts text at the right end of the bar in 14-point type of colour, on the bar's colour: its
// right margin is the width of its first character, its top a quarter of the bar's height.
// Measures with the bar's current size, so the caller runs it again after the bar changed.
void DrawToolBarCaption(CaptionToolBar& bar, const std::string& text, Color color);

}  // namespace scholing
