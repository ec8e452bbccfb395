#pragma once
// Rescales a form's controls in proportion to its client size, on every change of that size,
// before the form's OnResize runs. The size before the change is the reference (at first the
// design client size):
// - horizontal positions and widths by the ratio of the widths, vertical ones by the ratio of
//   the heights, each rounded to the nearest pixel; a control aligned to the top or bottom
//   edge gets only its height scaled, one aligned to the left or right edge only its width,
//   one filling its parent nothing (its parent's alignment places it);
// - the form's font and every own font (not taken from the parent), a grid's title fonts
//   included, by the ratio of the heights, rounded; controls whose tag is IgnoreTag keep
//   their fonts; below a client height of 100 pixels no font changes;
// - the new size becomes the reference.
// Every control the form owns is scaled, at any depth; the form itself is not.

#include "forms/Component.h"
#include "forms/Geometry.h"

namespace scholing {

class Form;

class FormScaler : public Component {
public:
    FormScaler(Form& form, std::string name, Size designClient);
    ~FormScaler() override;

    // Controls with this tag keep their fonts.
    static constexpr int IgnoreTag = 1;
    // With the aspect ratio kept, both directions take the smaller of the two ratios.
    bool KeepAspectRatio() const { return keepAspectRatio_; }
    void SetKeepAspectRatio(bool keep) { keepAspectRatio_ = keep; }
    Size Reference() const { return reference_; }

    // Called by the form after its client area got this size.
    void ClientResized(Size client);

private:
    Form& form_;
    Size reference_;
    bool keepAspectRatio_ = false;
};

}  // namespace scholing
