#pragma once

#include <string>

#include "forms/Canvas.h"
#include "forms/Control.h"

namespace scholing {

enum class Bevel { None, Raised, Lowered };

// A plain area with optional bevels and a one-line caption; aligned children lie inside the
// bevels.
class Panel : public Control {
public:
    Panel(Control* parent, std::string name);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TextAlign Alignment() const { return alignment_; }
    void SetAlignment(TextAlign alignment);
    Bevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(Bevel bevel);
    Bevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(Bevel bevel);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    // The space between the outer and the inner bevel, in the panel's colour.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);

    void Paint(Canvas& canvas) override;

protected:
    Rect AlignRect() const override;

private:
    int EdgeSize() const;

    std::string caption_;
    TextAlign alignment_ = TextAlign::Center;
    Bevel bevelOuter_ = Bevel::Raised;
    Bevel bevelInner_ = Bevel::None;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
};

}  // namespace scholing
