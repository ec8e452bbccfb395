#pragma once

#include <string>

#include "forms/Canvas.h"
#include "forms/Control.h"

namespace scholing {

enum class Bevel { None, Raised, Lowered };

// A plain area with optional bevels of one pixel and a one-line caption; aligned children lie
// inside the bevels.
class Panel : public Control {
public:
    Panel(Control* parent, std::string name);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TextAlign Alignment() const { return alignment_; }
    void SetAlignment(TextAlign alignment);
    void SetBevelOuter(Bevel bevel);
    void SetBevelInner(Bevel bevel);

    void Paint(Canvas& canvas) override;

protected:
    Rect AlignRect() const override;

private:
    int EdgeSize() const;

    std::string caption_;
    TextAlign alignment_ = TextAlign::Center;
    Bevel bevelOuter_ = Bevel::Raised;
    Bevel bevelInner_ = Bevel::None;
};

}  // namespace scholing
