/*
 * Rescales a form's controls whenever SurfaceResized reports a new client size. The scaler enters
 * itself in the form when built and takes itself out when destroyed, so the form must outlive it.
 * Each run measures all controls, then sets their bounds, then their fonts, and keeps the new size
 * for the next run.
 */
#include "forms/FormScaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "forms/Form.h"

namespace scholing {

namespace {

// Follows ownership, not parentage, and looks inside components that are not controls too; an
// owner comes before what it owns.
void CollectControls(const Component& owner, std::vector<Control*>& out)
{
    for (const auto& component : owner.Components()) {
        if (Control* control = component->AsControl()) out.push_back(control);
        CollectControls(*component, out);
    }
}

// Halves round away from zero: 15 at a ratio of 1.5 gives 23, and -15 gives -23.
int Scale(int value, double ratio)
{
    return static_cast<int>(std::lround(value * ratio));
}

}  // namespace

FormScaler::FormScaler(Form& form, std::string name, Size designClient)
    : Component(std::move(name)), form_(form), reference_(designClient)
{
    form_.SetScaler(this);
}

FormScaler::~FormScaler()
{
    form_.SetScaler(nullptr);
}

void FormScaler::ClientResized(Size client)
{
    // Without a usable reference there is no ratio to divide by, so this size becomes the
    // reference and nothing is scaled.
    if (reference_.width <= 0 || reference_.height <= 0) {
        reference_ = client;
        return;
    }
    // From 400 x 300 to 600 x 330 the ratios are 1.5 and 1.1: a left of 20 becomes 30 and a height
    // of 20 becomes 22. With the aspect ratio kept, both are 1.1 and that left becomes 22.
    double rx = static_cast<double>(client.width) / reference_.width;
    double ry = static_cast<double>(client.height) / reference_.height;
    if (keepAspectRatio_) rx = ry = std::min(rx, ry);

    std::vector<Control*> controls;
    CollectControls(form_, controls);
    struct Planned {
        Control* control;
        Rect bounds;
    };
    // All new bounds are worked out before any is set, because setting one control can make others
    // realign, and those would then be scaled from bounds already changed.
    std::vector<Planned> plan;
    plan.reserve(controls.size());
    for (Control* control : controls) {
        const Rect b = control->BoundsRect();
        int left = b.left, top = b.top, width = b.Width(), height = b.Height();
        switch (control->GetAlign()) {
        case Align::None:
            left = Scale(b.left, rx);
            width = Scale(b.Width(), rx);
            top = Scale(b.top, ry);
            height = Scale(b.Height(), ry);
            break;
        case Align::Top:
        case Align::Bottom: height = Scale(b.Height(), ry); break;
        case Align::Left:
        case Align::Right: width = Scale(b.Width(), rx); break;
        case Align::Client: break;
        }
        plan.push_back({control, Rect::FromBounds(left, top, width, height)});
    }

    for (const auto& [control, bounds] : plan) {
        // A filling or edge-aligned control keeps what its parent's alignment gives it.
        switch (control->GetAlign()) {
        case Align::None: control->SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height()); break;
        case Align::Top:
        case Align::Bottom: control->SetHeight(bounds.Height()); break;
        case Align::Left:
        case Align::Right: control->SetWidth(bounds.Width()); break;
        case Align::Client: break;
        }
    }
    // Fonts after the bounds, so a control that sizes itself to its text has the last word.
    if (client.height >= 100) {
        if (form_.Tag() != IgnoreTag) form_.ScaleFonts(ry);
        for (Control* control : controls)
            if (control->Tag() != IgnoreTag) control->ScaleFonts(ry);
    }
    reference_ = client;
}

}  // namespace scholing
