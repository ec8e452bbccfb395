#pragma once

#include <string>

#include "forms/Control.h"

namespace scholing {

// One line of text. It takes its parent's colour unless given one, and while AutoSize is on it
// is as large as its text.
class Label : public Control {
public:
    Label(Control* parent, std::string name, std::string caption = {});

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TextAlign Alignment() const { return alignment_; }
    void SetAlignment(TextAlign alignment);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

    void Paint(Canvas& canvas) override;
    const std::string* CaptionForNeighbour() const override { return &caption_; }
    void Describe(NodeBuilder& node) const override;

protected:
    void FontChanged() override { AdjustSize(); }

private:
    void AdjustSize();

    std::string caption_;
    TextAlign alignment_ = TextAlign::Left;
    bool autoSize_ = true;
};

}  // namespace scholing
