#pragma once

#include <string>

#include "base/Color.h"
#include "forms/DBEdit.h"
#include "forms/Font.h"
#include "forms/Geometry.h"

namespace scholing {

class Canvas;

// A data-aware edit that closes a block of amounts on the overview like a sum on paper: a rule
// LineAfstand pixels below it and the sign text to its right, in LineColor. Both lie outside
// the edit, on its parent, and are drawn as part of the parent's painting, so they stay
// whenever the parent repaints; changes of place or of a property repaint them.
class TDBLineEdit : public DBEdit {
public:
    TDBLineEdit(Control* parent, std::string name);

    int LineAfstand() const { return lineAfstand_; }
    void SetLineAfstand(int distance);
    const std::string& Sign() const { return sign_; }
    void SetSign(const std::string& sign);
    void SetSignSize(int points);
    void SetSignHeight(int height);
    Color LineColor() const { return lineColor_; }
    void SetLineColor(Color color);
    void SetLineDikte(int width);
    // The colour the sign is drawn on: the parent's at the last drawing on a form or a panel,
    // black until then.
    Color SignBackground() const { return signBackground_; }

    // Draws the rule and the sign on a canvas in the parent's client coordinates.
    void DrawSumLine(Canvas& canvas);

    void SetBounds(int left, int top, int width, int height) override;
    void PaintOnParent(Canvas& canvas) override;
    // A sum line shows a total of other rows: the window's posting rules pass it by.
    DataSource* EditedSource() const override { return nullptr; }
    // The sign is a further font: its size and its height above the edit's bottom edge grow
    // with the amount beside it, so that it stays level with the amount's text.
    void ScaleFonts(double ratio) override;

private:
    Font SignFont() const;
    // The sign as 8-bit Windows text can hold it.
    std::string SignText() const;
    // What DrawSumLine covers, in own coordinates.
    Rect DecorationRect() const;
    // Repaints the decoration where it stands now; a change calls it before and after.
    void InvalidateDecoration();

    int lineAfstand_ = 0;
    std::string sign_;
    int signSize_ = 0;
    int signHeight_ = 0;
    Color lineColor_{0, 0, 0};
    int lineDikte_ = 0;
    Color signBackground_{0, 0, 0};
};

}  // namespace scholing
