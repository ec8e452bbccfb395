#pragma once

#include <string>

#include "forms/Control.h"
#include "forms/Image.h"

namespace scholing {

// A picture button that never takes the focus: a click runs OnClick. Flat buttons show their
// edge only under the mouse or while pressed.
class SpeedButton : public Control {
public:
    SpeedButton(Control* parent, std::string name);

    void SetGlyph(const Image& glyph);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);

    void Paint(Canvas& canvas) override;
    void Describe(NodeBuilder& node) const override;
    void MouseDown(Point p, MouseButton button, ShiftState shift) override;
    void MouseUp(Point p, MouseButton button, ShiftState shift) override;
    void MouseMove(Point p, ShiftState shift) override;
    void MouseLeave() override;

private:
    Image glyph_;
    bool flat_ = true;
    bool pressed_ = false;
    bool hot_ = false;
};

}  // namespace scholing
