#pragma once

#include <string>

#include "base/Color.h"
#include "forms/DBEdit.h"

namespace scholing {

// A data-aware edit that closes a block of amounts on the overview like a sum on paper: a rule
// LineAfstand pixels below it and the sign text to its right, in LineColor.
class TDBLineEdit : public DBEdit {
public:
    TDBLineEdit(Control* parent, std::string name);

    int LineAfstand() const { return lineAfstand_; }
    void SetLineAfstand(int distance) { lineAfstand_ = distance; }
    const std::string& Sign() const { return sign_; }
    void SetSign(const std::string& sign) { sign_ = sign; }
    int SignSize() const { return signSize_; }
    void SetSignSize(int points) { signSize_ = points; }
    int SignHeight() const { return signHeight_; }
    void SetSignHeight(int height) { signHeight_ = height; }
    Color LineColor() const { return lineColor_; }
    // Used from the next painting on.
    void SetLineColor(Color color) { lineColor_ = color; }
    int LineDikte() const { return lineDikte_; }
    void SetLineDikte(int width) { lineDikte_ = width; }

private:
    int lineAfstand_ = 0;
    std::string sign_;
    int signSize_ = 0;
    int signHeight_ = 0;
    Color lineColor_{0, 0, 0};
    int lineDikte_ = 0;
};

}  // namespace scholing
