#pragma once

namespace scholing {

// The expense page's progress bar (ProgressBar_Scholing), as the re-aggregation drives it; the
// window implements it.
class ProgressHook {
public:
    virtual ~ProgressHook() = default;
    virtual void SetMaximum(int maximum) = 0;
    virtual void SetPosition(int position) = 0;
    // Advances the position by the bar's step, which is 1.
    virtual void StepIt() = 0;
};

}  // namespace scholing
