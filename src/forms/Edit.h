#pragma once
// A single-line text edit: caret, selection, select-all on entry, Backspace, Delete, arrows,
// Home, End, read-only, a maximum length, alignment. Positions count characters, not bytes.

#include <string>

#include "forms/Control.h"

namespace scholing {

enum class BorderStyle { None, Single };

class Edit : public Control {
public:
    Edit(Control* parent, std::string name);

    std::string Text() const;
    // Sets the text from code: the caret goes to the end, OnChange runs when it differs.
    void SetText(const std::string& text);

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    int MaxLength() const { return maxLength_; }  // 0: no limit
    void SetMaxLength(int maxLength) { maxLength_ = maxLength; }
    TextAlign Alignment() const { return alignment_; }
    void SetAlignment(TextAlign alignment);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }
    BorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(BorderStyle style);

    // The selection: start and length in characters; the caret stands at its end.
    int SelStart() const { return std::min(anchor_, caret_); }
    int SelLength() const { return std::abs(caret_ - anchor_); }
    void SetSelection(int start, int length);
    std::string SelText() const;
    void SelectAll();
    int CaretPosition() const { return caret_; }
    // Replaces the selection as if typed, without the checks of typing.
    void ReplaceSelection(const std::string& text);

    void Paint(Canvas& canvas) override;

protected:
    void KeyDown(int& key, ShiftState shift) override;
    void KeyPress(unsigned char& key) override;
    void FocusEntered() override;
    void MouseDown(Point p, MouseButton button, ShiftState shift) override;

    // Whether the user may change the text now; a data-aware edit puts its set into edit
    // state here.
    virtual bool CanModify();
    // The text changed (typed or set): OnChange.
    virtual void Changed();
    // The text to paint; a data-aware edit shows its field's display text when not focused.
    virtual std::string ShownText() const { return Text(); }
    // Sets the text without moving the caret to the end or running OnChange.
    void StoreText(const std::string& text);
    // The alignment the text is painted in.
    virtual TextAlign PaintAlignment() const { return alignment_; }

    static constexpr Color SelectionColor{0, 0, 128};

private:
    void Modify(const std::u32string& insert, bool deleteForward);
    int Margin() const { return borderStyle_ == BorderStyle::Single ? 3 : 1; }
    int TextLeft(Canvas& canvas, const std::string& shown) const;

    std::u32string text_;
    int caret_ = 0;
    int anchor_ = 0;
    bool readOnly_ = false;
    int maxLength_ = 0;
    TextAlign alignment_ = TextAlign::Left;
    bool autoSelect_ = true;
    BorderStyle borderStyle_ = BorderStyle::Single;
};

}  // namespace scholing
