#pragma once

#include <string>
#include <vector>

#include "forms/Control.h"
#include "forms/Edit.h"

namespace scholing {

// Lines of text to read: shown from the top, words wrapped at the right edge when WordWrap is
// on. It can take the focus, but typing does not change it.
class Memo : public Control {
public:
    Memo(Control* parent, std::string name);

    const std::vector<std::string>& Lines() const { return lines_; }
    void SetLines(const std::vector<std::string>& lines);
    void AddLine(const std::string& line);
    void Clear() { SetLines({}); }
    // The lines joined by "\n"; setting it splits at "\n".
    std::string Text() const;
    void SetText(const std::string& text);

    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    BorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(BorderStyle style);

    // The lines as painted: wrapped to the width when WordWrap is on.
    std::vector<std::string> DisplayLines(Canvas& canvas) const;

    void Paint(Canvas& canvas) override;
    void Describe(NodeBuilder& node) const override;

private:
    int Margin() const { return borderStyle_ == BorderStyle::Single ? 3 : 1; }

    std::vector<std::string> lines_;
    bool wordWrap_ = true;
    BorderStyle borderStyle_ = BorderStyle::Single;
};

}  // namespace scholing
