#pragma once

#include <string>

#include "forms/Control.h"

namespace scholing {

// A strip along the top of a form for picture buttons, with edges on chosen sides. With
// AutoSize it is as high as its buttons plus its edges.
class ToolBar : public Control {
public:
    ToolBar(Control* parent, std::string name);

    int ButtonWidth() const { return buttonWidth_; }
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonSize(int width, int height);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat) { flat_ = flat; }
    // Which sides carry an edge: a raised outer line and a lowered inner one.
    struct Edges {
        bool left = false;
        bool top = true;
        bool right = false;
        bool bottom = false;
    };
    void SetEdgeBorders(Edges edges);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

    void Paint(Canvas& canvas) override;
    void Describe(NodeBuilder& node) const override;
    Rect ClientRect() const override;

private:
    void AdjustSize();

    int buttonWidth_ = 23;
    int buttonHeight_ = 22;
    bool flat_ = false;
    Edges edges_;
    bool autoSize_ = false;
};

}  // namespace scholing
