#pragma once

#include <string>

#include "forms/Control.h"

namespace scholing {

// Shows Position between Min and Max as a filled part of its width.
class ProgressBar : public Control {
public:
    ProgressBar(Control* parent, std::string name);

    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetRange(int min, int max);
    void SetMax(int max) { SetRange(std::min(min_, max), max); }
    int Position() const { return position_; }
    // Kept within Min and Max.
    void SetPosition(int position);

    void Paint(Canvas& canvas) override;
    void Describe(NodeBuilder& node) const override;

    static constexpr Color BarColor{0, 0, 128};

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

}  // namespace scholing
