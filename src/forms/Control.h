#pragma once
// A control of a form: a rectangle in its parent's client area that paints itself through a
// Canvas and reacts to the input the form routes to it. The form owns the focus and does the
// routing; a control only says how it reacts (the protected handlers) and the window binds its
// own handlers to the events.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "forms/Component.h"
#include "forms/Font.h"
#include "forms/Geometry.h"
#include "forms/Keys.h"
#include "forms/WindowClient.h"

namespace scholing {

class Canvas;
class DataSource;
class Field;
class Form;
class NodeBuilder;

enum class Align { None, Top, Bottom, Left, Right, Client };
enum class TextAlign { Left, Right, Center };

class Control : public Component {
public:
    Control(Control* parent, std::string name);
    ~Control() override;

    Control* AsControl() override { return this; }

    Control* Parent() const { return parent_; }
    void SetParent(Control* parent);
    // Children in painting order: the last one lies on top.
    const std::vector<Control*>& Children() const { return children_; }
    // The form the control lies on; the form itself for a form; null when it lies on none.
    virtual Form* GetForm() const;
    // Whether other is this control or lies on it, at any depth.
    bool Contains(const Control* other) const;

    // Bounds in the parent's client coordinates.
    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    Rect BoundsRect() const { return bounds_; }
    virtual void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    // The area children lie in, in the control's own coordinates.
    virtual Rect ClientRect() const { return {0, 0, Width(), Height()}; }
    // A point of this control's coordinates in the form's client coordinates.
    Point ToForm(Point p) const;
    Rect FormRect() const;  // the bounds in the form's client coordinates

    Align GetAlign() const { return align_; }
    void SetAlign(Align align);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all its parents.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsEnabled() const;  // enabled, and so are all its parents

    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    // The children in tab order.
    const std::vector<Control*>& TabList() const { return tabList_; }
    // The place among its siblings in the tab order, from 0.
    void SetTabOrder(int order);
    // A control that can take the keyboard focus, is showing and enabled.
    bool CanFocus() const;
    bool Focused() const;
    // Moves the focus here (exits, then enters, run); an error in an exit handler leaves the
    // focus where it was and goes on to the caller.
    void SetFocus();

    // The colour in force: its own, or its parent's while ParentColor.
    Color GetColor() const;
    void SetColor(Color color);
    void SetParentColor(bool parentColor);
    // The font in force: its own, or its parent's while ParentFont.
    const Font& GetFont() const;
    void SetFont(const Font& font);
    void SetParentFont(bool parentFont);

    // One line of text as the form's backend measures it (a fixed metric off any form).
    Size MeasureText(const std::string& text, const Font& font) const;

    void Invalidate();
    void InvalidateRect(const Rect& rect);  // own coordinates
    // Paints what is invalid at once.
    void Repaint();

    // Events the window binds.
    std::function<void(Control&)> OnEnter;
    std::function<void(Control&)> OnExit;
    std::function<void(Control&)> OnClick;
    std::function<void(Control&)> OnChange;
    std::function<void(Control&, int& key, ShiftState shift)> OnKeyDown;
    // The typed character may be dropped (set to 0) or replaced.
    std::function<void(Control&, unsigned char& key)> OnKeyPress;

    // A typed character is about to be routed to this focused control, before the form's key
    // preview sees it; a grid opens its cell editor here, so the editor takes the character.
    virtual void CharComing(unsigned char /*key*/) {}
    // Routing steps, called by the form: the bound handler first, then the built-in behaviour
    // unless the handler dropped the key.
    void DoKeyDown(int& key, ShiftState shift);
    void DoKeyPress(unsigned char& key);
    // The three steps of a typed character on the focused control (Form::PassTypedChar takes
    // the first two): the handlers it meets, which may drop (0) or replace it; whether the
    // control takes it at all, without taking it (a refused one is dropped with a beep); the
    // built-in behaviour.
    virtual void KeyPressHandlers(unsigned char& key);
    virtual bool AcceptsChar(unsigned char /*key*/) const { return true; }
    void TakeChar(unsigned char& key) { KeyPress(key); }
    void DoEnter();
    void DoExit();
    // A click: the built-in reaction, then OnClick.
    void Click();

    // Painting, called by the form: the control's own area, then (after its children) what it
    // draws on its parent's surface, in the parent's client coordinates.
    virtual void Paint(Canvas& canvas);
    virtual void PaintOnParent(Canvas& canvas);

    // The form routes Tab (and Shift+Tab) to a control that wants it; otherwise it moves the
    // focus.
    virtual bool WantsKey(int key, ShiftState shift) const;
    // Keys the form offers to the focused control and its parents before anything else
    // (Ctrl+Tab for a page control); true when taken.
    virtual bool HandleDialogKey(int key, ShiftState shift);
    // Whether a mouse press gives this control the focus.
    virtual bool FocusOnClick() const { return acceptsFocus_; }

    // Mouse input in own coordinates.
    virtual void MouseDown(Point p, MouseButton button, ShiftState shift);
    virtual void MouseUp(Point p, MouseButton button, ShiftState shift);
    virtual void MouseMove(Point p, ShiftState shift);
    virtual void MouseLeave();

    // Lays the aligned children out in the client area.
    void Realign();

    // What the control is in the window's tree (WindowTree.h), read from its painting: by
    // default a pane that shows the texts it paints.
    virtual void Describe(NodeBuilder& node) const;
    // Whether the tree keeps the control while it is hidden, as an invisible node (a page).
    virtual bool DescribedWhileHidden() const { return false; }
    // The class as the tree and `describe` name it.
    std::string ClassName() const;
    // The caption this control lends the edit or grid to its right on its row as its name (a
    // label's); null for a control that lends none.
    virtual const std::string* CaptionForNeighbour() const { return nullptr; }
    // Where a click on the control lands, in form client coordinates; nothing while it cannot
    // be clicked (not showing).
    virtual std::optional<Rect> ClickArea() const;

    // What the window's rules for the focused control ask of it. The data source whose row
    // this control edits, for the data-aware grid and edit themselves (controls built on them
    // leave it null); null for every other control.
    virtual DataSource* EditedSource() const { return nullptr; }
    // The field a data-aware edit (or one built on it) edits; null for every other control.
    virtual Field* EditedField() const { return nullptr; }

    // The scaler's font step: an own font (not the parent's) gets its height multiplied by
    // ratio, rounded. Controls with further fonts scale them too.
    virtual void ScaleFonts(double ratio);

protected:
    // Built-in reactions.
    virtual void KeyDown(int& key, ShiftState shift);
    virtual void KeyPress(unsigned char& key);
    virtual void Clicked() {}
    // Entering runs before OnEnter; leaving before OnExit, and an error there keeps the focus.
    virtual void FocusEntered() {}
    virtual void FocusLeaving() {}
    virtual void Resized() {}
    virtual void FontChanged() {}
    // The client area aligned children share.
    virtual Rect AlignRect() const { return ClientRect(); }

    void SetAcceptsFocus(bool accepts) { acceptsFocus_ = accepts; }
    void SetAcceptsControls(bool accepts) { acceptsControls_ = accepts; }
    // For the form's root: bounds without side effects.
    void StoreBounds(const Rect& bounds) { bounds_ = bounds; }
    void NotifyFontChanged();

private:
    void Detach();

    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    std::vector<Control*> tabList_;  // children in tab order
    Rect bounds_;
    Align align_ = Align::None;
    bool visible_ = true;
    bool enabled_ = true;
    bool tabStop_ = false;
    bool acceptsFocus_ = false;
    bool aligning_ = false;
    bool acceptsControls_ = true;
    Color color_{192, 192, 192};
    bool parentColor_ = false;
    Font font_;
    bool parentFont_ = true;
};

}  // namespace scholing
