/*
 * Keeps the tree of controls and turns changes of place, visibility, colour or font into
 * repainting and layout. The links parent_ and children_ own nothing; lifetime belongs to
 * Component. A setter calls Invalidate, which finds the form by climbing parent_, and where room
 * is shared out it calls Realign on the parent, which sets the bounds of the aligned children in
 * turn. Since the form is reached through parent_, whatever needs it must run while that link
 * stands. Keys meet the bound handler first and the overridable reaction second; a click goes the
 * other way round.
 */
#include "forms/Control.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "base/Errors.h"
#include "forms/Canvas.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/ImageSurface.h"
#include "forms/NodeBuilder.h"

namespace scholing {

Control::Control(Control* parent, std::string name) : Component(std::move(name))
{
    SetParent(parent);
}

Control::~Control()
{
    // The form is found through parent_, so it must hear of this before Detach cuts the link.
    if (Form* form = GetForm(); form && form != this) form->ControlGoing(*this);
    // Children that this control owns are destroyed later, in the Component destructor, when
    // children_ and tabList_ are already gone. With a null parent_ their own Detach returns at
    // once instead of reaching into those lists.
    for (Control* child : children_) child->parent_ = nullptr;
    Detach();
}

void Control::Detach()
{
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    auto& tabs = parent_->tabList_;
    tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
    parent_ = nullptr;
}

void Control::SetParent(Control* parent)
{
    if (parent == parent_) return;
    if (parent_) {
        // The old area can only be invalidated while still attached; after Detach there is no form
        // to tell.
        Invalidate();
        Control* old = parent_;
        Detach();
        old->Realign();
    }
    if (parent && !parent->acceptsControls_)
        throw Error(parent->Name() + " kan geen andere onderdelen bevatten");
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->tabList_.push_back(this);
        parent_->Realign();
        Invalidate();
    }
}

Form* Control::GetForm() const
{
    return parent_ ? parent_->GetForm() : nullptr;
}

bool Control::Contains(const Control* other) const
{
    // Climbs from other towards the root, so a control contains itself, and a null other gives
    // false.
    for (; other; other = other->parent_)
        if (other == this) return true;
    return false;
}

void Control::SetBounds(int left, int top, int width, int height)
{
    const Rect bounds = Rect::FromBounds(left, top, std::max(width, 0), std::max(height, 0));
    if (bounds == bounds_) return;
    const bool resized = bounds.GetSize() != bounds_.GetSize();
    // Invalidated on both sides of the assignment: first the area being left, then the area now
    // taken.
    Invalidate();
    bounds_ = bounds;
    Invalidate();
    if (resized) {
        Resized();
        Realign();
    }
    // An aligned control can't choose its place freely, so the parent lays out again. When the
    // parent's Realign made this call, its aligning_ flag ends the nested one at once.
    if (parent_ && align_ != Align::None) parent_->Realign();
}

Point Control::ToForm(Point p) const
{
    // Adds each step's position and the origin of the parent's client area, stopping at the root,
    // whose own bounds don't count. A point (1,1) in a control at (10,5), on a panel at (20,30)
    // whose client area starts at (2,2), becomes (13,8) on the panel and (33,38) on a form whose
    // client area starts at (0,0).
    for (const Control* c = this; c && c->parent_; c = c->parent_) {
        const Rect client = c->parent_->ClientRect();
        p = p + c->bounds_.TopLeft() + client.TopLeft();
    }
    return p;
}

Rect Control::FormRect() const
{
    const Point topLeft = ToForm({0, 0});
    return Rect::FromBounds(topLeft.x, topLeft.y, Width(), Height());
}

void Control::SetAlign(Align align)
{
    if (align == align_) return;
    align_ = align;
    if (parent_) parent_->Realign();
}

void Control::SetVisible(bool visible)
{
    if (visible == visible_) return;
    // InvalidateRect does nothing for a control that isn't showing, so hiding must invalidate
    // before the flag changes and showing after it.
    if (!visible) Invalidate();
    visible_ = visible;
    if (visible) Invalidate();
    if (Form* form = GetForm(); form && !visible && form != this) form->ControlHidden(*this);
    if (parent_ && align_ != Align::None) parent_->Realign();
}

bool Control::Showing() const
{
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void Control::SetEnabled(bool enabled)
{
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Invalidate();
    // Disabling is reported like hiding, as CanFocus turns false in both cases.
    if (Form* form = GetForm(); form && !enabled && form != this) form->ControlHidden(*this);
}

bool Control::IsEnabled() const
{
    for (const Control* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

void Control::SetTabOrder(int order)
{
    if (!parent_) return;
    auto& tabs = parent_->tabList_;
    tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
    // The limit is taken after the removal, so the largest order means the end: in A, B, C, giving
    // A order 5 leaves B, C, clamps to 2 and yields B, C, A. The painting order in children_ stays
    // as it was.
    order = std::clamp(order, 0, static_cast<int>(tabs.size()));
    tabs.insert(tabs.begin() + order, this);
}

bool Control::CanFocus() const
{
    return acceptsFocus_ && Showing() && IsEnabled() && GetForm();
}

bool Control::Focused() const
{
    const Form* form = GetForm();
    return form && form->ActiveControl() == this;
}

void Control::SetFocus()
{
    if (Form* form = GetForm()) form->FocusControl(this);
}

Color Control::GetColor() const
{
    const Control* c = this;
    while (c->parentColor_ && c->parent_) c = c->parent_;
    return c->color_;
}

void Control::SetColor(Color color)
{
    // An equal colour still has to be stored while the parent's is followed, because the call also
    // ends the following.
    if (!parentColor_ && color == color_) return;
    color_ = color;
    parentColor_ = false;
    Invalidate();
}

void Control::SetParentColor(bool parentColor)
{
    if (parentColor == parentColor_) return;
    // Copies the colour in force before the flag changes, so letting go of the parent doesn't
    // alter the look. Afterwards GetColor would return the old color_.
    if (!parentColor) color_ = GetColor();
    parentColor_ = parentColor;
    Invalidate();
}

const Font& Control::GetFont() const
{
    const Control* c = this;
    while (c->parentFont_ && c->parent_) c = c->parent_;
    return c->font_;
}

void Control::SetFont(const Font& font)
{
    if (!parentFont_ && font == font_) return;
    font_ = font;
    parentFont_ = false;
    NotifyFontChanged();
}

void Control::SetParentFont(bool parentFont)
{
    if (parentFont == parentFont_) return;
    if (!parentFont) font_ = GetFont();
    parentFont_ = parentFont;
    NotifyFontChanged();
}

void Control::NotifyFontChanged()
{
    FontChanged();
    // A child with its own font stops the walk, and with it everything below that child, since
    // those fonts are resolved no higher than there.
    for (Control* child : children_)
        if (child->parentFont_) child->NotifyFontChanged();
    Invalidate();
}

Size Control::MeasureText(const std::string& text, const Font& font) const
{
    if (const Form* form = GetForm()) return form->GetApplication().GetBackend().MeasureText(text, font);
    return ImageSurface::FixedTextSize(text, font);
}

void Control::Invalidate()
{
    // ClientRect can be overridden, so the union covers the control's own box as well as a client
    // area that differs from it.
    InvalidateRect(ClientRect().Union({0, 0, Width(), Height()}));
}

void Control::InvalidateRect(const Rect& rect)
{
    Form* form = GetForm();
    if (!form || !Showing()) return;
    // The form's rectangle is already in client coordinates; any other control's must first be
    // moved by its origin on the form.
    if (form == this) {
        form->InvalidateClient(rect);
    } else {
        const Point origin = ToForm({0, 0});
        form->ControlChanged(*this, rect.Offset(origin.x, origin.y));
    }
}

void Control::Repaint()
{
    Invalidate();
    if (Form* form = GetForm()) form->UpdateNow();
}

void Control::DoKeyDown(int& key, ShiftState shift)
{
    if (OnKeyDown) OnKeyDown(*this, key, shift);
    if (key != 0) KeyDown(key, shift);
}

void Control::DoKeyPress(unsigned char& key)
{
    KeyPressHandlers(key);
    if (key != 0) KeyPress(key);
}

void Control::KeyPressHandlers(unsigned char& key)
{
    if (OnKeyPress) OnKeyPress(*this, key);
}

void Control::DoEnter()
{
    FocusEntered();
    if (OnEnter) OnEnter(*this);
}

void Control::DoExit()
{
    FocusLeaving();
    if (OnExit) OnExit(*this);
}

void Control::Click()
{
    Clicked();
    if (OnClick) OnClick(*this);
}

void Control::Paint(Canvas& canvas)
{
    canvas.FillRect({0, 0, Width(), Height()}, GetColor());
}

void Control::PaintOnParent(Canvas&) {}

void Control::Describe(NodeBuilder& node) const
{
    node.SetRole(NodeRole::Pane);
    node.AddShownTexts();
}

std::string Control::ClassName() const
{
    // Control is polymorphic, so typeid gives the class of the actual object, not Control.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
    // raw name is used.
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const auto colons = name.rfind("::");
    // Keeps what follows the last "::": in scholing::DBEdit it is found at 8, and the text from 10
    // on is DBEdit.
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::optional<Rect> Control::ClickArea() const
{
    if (!Showing()) return std::nullopt;
    return FormRect();
}

bool Control::WantsKey(int, ShiftState) const
{
    return false;
}

bool Control::HandleDialogKey(int, ShiftState)
{
    return false;
}

void Control::KeyDown(int&, ShiftState) {}
void Control::KeyPress(unsigned char&) {}

void Control::MouseDown(Point, MouseButton, ShiftState) {}

void Control::MouseUp(Point p, MouseButton button, ShiftState)
{
    // A button released outside the control is no click.
    if (button == MouseButton::Left && Rect{0, 0, Width(), Height()}.Contains(p)) Click();
}

void Control::MouseMove(Point, ShiftState) {}
void Control::MouseLeave() {}

void Control::ScaleFonts(double ratio)
{
    // A followed font is scaled where it is set, and NotifyFontChanged brings the news down from
    // there.
    if (parentFont_) return;
    // Halves round away from zero: a height of 13 at ratio 1.5 is 19.5 and becomes 20.
    font_.height = static_cast<int>(std::lround(font_.height * ratio));
    NotifyFontChanged();
}

void Control::Realign()
{
    // Placing a child calls back here through SetBounds, and the flag keeps that from starting a
    // second layout over the first.
    if (aligning_) return;
    aligning_ = true;
    Rect area = AlignRect();
    const auto place = [&](Align which) {
        for (Control* child : children_) {
            // A hidden client-aligned child takes no room from the others, and keeps the room
            // it would fill: a page control's hidden pages are laid out like the shown one.
            if (child->align_ != which || (!child->visible_ && which != Align::Client)) continue;
            switch (which) {
            case Align::Top:
                child->SetBounds(area.left, area.top, area.Width(), child->Height());
                // Read after SetBounds, which is virtual, so the area shrinks by the height the
                // child really took.
                area.top += child->Height();
                break;
            case Align::Bottom:
                child->SetBounds(area.left, area.bottom - child->Height(), area.Width(), child->Height());
                area.bottom -= child->Height();
                break;
            case Align::Left:
                child->SetBounds(area.left, area.top, child->Width(), area.Height());
                area.left += child->Width();
                break;
            case Align::Right:
                child->SetBounds(area.right - child->Width(), area.top, child->Width(), area.Height());
                area.right -= child->Width();
                break;
            case Align::Client:
                child->SetBounds(area.left, area.top, area.Width(), area.Height());
                break;
            case Align::None: break;
            }
        }
    };
    // The order decides who gets the corners. In a 200 by 100 area, a top child 20 high takes the
    // full width, a left child 50 wide then gets the 80 below it, and a client child fills the
    // remaining 150 by 80. Client children take nothing off the area, so several of them lie over
    // each other.
    place(Align::Top);
    place(Align::Bottom);
    place(Align::Left);
    place(Align::Right);
    place(Align::Client);
    aligning_ = false;
}

}  // namespace scholing
