#pragma once
// A single-line text edit: caret, selection, select-all on entry, Backspace, Delete, arrows,
// Home, End, read-only, a maximum length, alignment. Positions count characters, not bytes.
//
// The clipboard as a Windows edit has it: Ctrl+Insert and Ctrl+C copy, Shift+Delete and
// Ctrl+X cut, Shift+Insert and Ctrl+V paste, Ctrl+A selects all. Ctrl+C, Ctrl+X and Ctrl+V act
// on their typed character (3, 24, 22) when it reaches the edit, so a key-press handler that
// drops it turns them off. A paste takes the clipboard's text up to its first line break, whole or
// not at all (with a beep, or a data-aware edit's field's error for text that is no value of
// the field): each character must be one the edit would take as typed, and
// through Shift+Insert also one that the form's and the edit's key-press handlers let through
// (as they leave it). A read-only edit copies but neither cuts nor pastes.

#include <string>

#include "forms/Control.h"

namespace scholing {

class Application;

enum class BorderStyle { None, Single };

class Edit : public Control {
public:
    Edit(Control* parent, std::string name);

    std::string Text() const;
    // Sets the text from code: the caret goes to the end, OnChange runs when it differs.
    void SetText(const std::string& text);

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    int MaxLength() const { return maxLength_; }  // 0: no limit; one character more is refused
    void SetMaxLength(int maxLength) { maxLength_ = maxLength; }
    TextAlign Alignment() const { return alignment_; }
    void SetAlignment(TextAlign alignment);
    BorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(BorderStyle style);

    // The selection: start and length in characters; the caret stands at its end.
    int SelStart() const { return std::min(anchor_, caret_); }
    int SelLength() const { return std::abs(caret_ - anchor_); }
    void SetSelection(int start, int length);
    std::string SelText() const;
    void SelectAll();
    int CaretPosition() const { return caret_; }

    void Paint(Canvas& canvas) override;
    void Describe(NodeBuilder& node) const override;
    // A printable character fits the limit, in place of the selection.
    bool AcceptsChar(unsigned char key) const override;

protected:
    void KeyDown(int& key, ShiftState shift) override;
    void KeyPress(unsigned char& key) override;
    void FocusEntered() override;
    void MouseDown(Point p, MouseButton button, ShiftState shift) override;

    // Whether the user may change the text now; a data-aware edit puts its set into edit
    // state here.
    virtual bool CanModify();
    // The most characters the user may give the text (0: no limit); a data-aware edit's
    // field may hold fewer than MaxLength.
    virtual int TextLimit() const { return maxLength_; }
    // The text changed (typed or set): OnChange.
    virtual void Changed();
    // The text to paint; a data-aware edit shows its field's display text when not focused.
    virtual std::string ShownText() const { return Text(); }
    // The alignment the text is painted in.
    virtual TextAlign PaintAlignment() const { return alignment_; }
    // A paste refused for one of its characters: a beep; a data-aware edit first raises its
    // field's error for text that is no value of the field.
    virtual void PasteRefused(Application& application, const std::string& pasted);

    static constexpr Color SelectionColor{0, 0, 128};

private:
    // Replaces the selection, or deletes a character next to the caret; false when nothing
    // changed or the edit may not change.
    bool Modify(const std::u32string& insert, bool deleteForward);
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard(bool asTyped);
    // Whether every pasted character passes, each one meeting the text the ones before it
    // made; taken gets them as they passed.
    bool PassPasted(Form& form, const std::u32string& pasted, bool asTyped, std::u32string& taken);
    int Margin() const { return borderStyle_ == BorderStyle::Single ? 3 : 1; }
    int TextLeft(Canvas& canvas, const std::string& shown) const;

    std::u32string text_;
    int caret_ = 0;
    int anchor_ = 0;
    bool readOnly_ = false;
    int maxLength_ = 0;
    TextAlign alignment_ = TextAlign::Left;
    BorderStyle borderStyle_ = BorderStyle::Single;
};

}  // namespace scholing
