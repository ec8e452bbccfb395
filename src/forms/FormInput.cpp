// The form's routing of the window system's input: keys to the menu, the key preview and the
// focused control in that order; typed characters through the same way; the mouse to the
// control under it, or to the one that has it captured.

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/MainMenu.h"

namespace scholing {

// Goes down one level per round, trying the children from last to first because PaintControl
// paints the last on top. Hidden and disabled children are passed over, so the point falls to what
// lies behind them.
Control* Form::ControlAt(Point clientPoint)
{
    Control* hit = this;
    Point p = clientPoint;
    for (bool descended = true; descended;) {
        descended = false;
        const auto& children = hit->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            Control* child = *it;
            if (!child->Visible() || !child->Enabled() || !child->BoundsRect().Contains(p)) continue;
            // From the parent's client coordinates to the child's: with the child at (10, 20) and
            // its client area starting at (2, 2), the point (50, 60) becomes (38, 38). The loop
            // over the siblings must end here, since their bounds are in the old coordinates.
            p = p - child->BoundsRect().TopLeft() - child->ClientRect().TopLeft();
            hit = child;
            descended = true;
            break;
        }
    }
    return hit;
}

void Form::HandleKeyDown(int virtualKey, ShiftState shift)
{
    if (application_.MessageBoxOpen()) return;
    application_.Dispatch([&] {
        application_.UserInputBegins();
        RouteKeyDown(virtualKey, shift);
    });
}

// A typed character arrives in a call of its own after its key. When the menu or DialogKey uses up
// the key, dropNextChar_ makes HandleChar swallow that character, and it is set only for keys that
// yield one.
void Form::RouteKeyDown(int key, ShiftState shift)
{
    dropNextChar_ = false;
    const bool types = CharacterForKey(key, shift) != 0;
    // An open drop-down takes every key, ahead of the shortcuts.
    if (menu_ && menu_->DropDownOpen()) {
        dropNextChar_ = types;
        menu_->DropDownKey(key);
        return;
    }
    if (menu_ && menu_->HandleShortcut(key, shift)) {
        dropNextChar_ = types;
        return;
    }
    if (DialogKey(key, shift)) {
        dropNextChar_ = types;
        return;
    }
    if (keyPreview_ && OnKeyDown) {
        OnKeyDown(*this, key, shift);
        // A key dropped here leaves dropNextChar_ false, so its character still comes through
        // HandleChar.
        if (key == 0) return;
    }
    if (activeControl_) activeControl_->DoKeyDown(key, shift);
}

// Offers the key to the focused control and its parents below the form, innermost first. Then Tab,
// without Alt or Ctrl, moves the focus unless the focused control wants it; it counts as used even
// when no other control can take the focus.
bool Form::DialogKey(int key, ShiftState shift)
{
    for (Control* c = activeControl_; c && c != this; c = c->Parent())
        if (c->HandleDialogKey(key, shift)) return true;
    if (key != Key::Tab || shift.alt || shift.ctrl) return false;
    if (activeControl_ && activeControl_->WantsKey(key, shift)) return false;
    SelectNext(activeControl_, !shift.shift);
    return true;
}

// Ends a pending drop with the key, so it cannot swallow a later character.
void Form::HandleKeyUp()
{
    dropNextChar_ = false;
}

void Form::HandleChar(unsigned char character)
{
    if (application_.MessageBoxOpen()) return;
    application_.Dispatch([&] {
        if (dropNextChar_) {
            dropNextChar_ = false;
            return;
        }
        RouteChar(character);
    });
}

void Form::RouteChar(unsigned char character)
{
    if (menu_ && menu_->DropDownOpen()) return;
    if (activeControl_) activeControl_->CharComing(character);
    bool refused = false;
    if (Control* target = PassTypedChar(character, refused)) target->TakeChar(character);
    if (refused) application_.Beep();
}

Control* Form::PassTypedChar(unsigned char& character, bool& refused)
{
    refused = false;
    if (keyPreview_ && OnKeyPress) {
        OnKeyPress(*this, character);
        if (character == 0) return nullptr;
    }
    // Read only after the form's preview, so a handler that moves the focus sends the character to
    // the newly focused control.
    Control* target = activeControl_;
    if (!target) return nullptr;
    target->KeyPressHandlers(character);
    if (character == 0) return nullptr;
    // The check sees the character as the handlers left it, which may differ from the one typed.
    // Only a refusal here makes RouteChar beep; a handler's drop is silent.
    if (!target->AcceptsChar(character)) {
        refused = true;
        character = 0;
        return nullptr;
    }
    return target;
}

void Form::HandleMouseDown(Point p, MouseButton button, ShiftState shift)
{
    if (application_.MessageBoxOpen()) return;
    application_.Dispatch([&] {
        application_.UserInputBegins();
        if (menu_ && menu_->MouseDown(p)) return;
        const Point client{p.x, p.y - MenuBarHeight()};
        Control* target = ControlAt(client);
        // The focus moves before the control sees the press, so exit and enter handlers have run
        // by then. A click on the form itself leaves the focus alone.
        if (target != this && target->FocusOnClick() && target->CanFocus()) FocusControl(target);
        if (!target->Showing()) return;  // the focus change hid it
        // Set before the control's handler runs, so that ControlGoing can clear it if the handler
        // removes the control.
        mouseControl_ = target;
        native_->SetMouseCapture(true);
        // Relative to the control's own origin: a press at client (50, 45) on a control at (40,
        // 30) arrives as (10, 15).
        target->MouseDown(client - target->ToForm({0, 0}), button, shift);
    });
}

void Form::HandleMouseUp(Point p, MouseButton button, ShiftState shift)
{
    if (application_.MessageBoxOpen()) return;
    application_.Dispatch([&] {
        // The release goes to the control that was pressed, wherever the mouse is now. Pointer and
        // capture are given up before its handler runs, and also when that control has gone in the
        // meantime.
        Control* target = mouseControl_;
        mouseControl_ = nullptr;
        native_->SetMouseCapture(false);
        if (!target) return;
        const Point client{p.x, p.y - MenuBarHeight()};
        target->MouseUp(client - target->ToForm({0, 0}), button, shift);
    });
}

void Form::HandleMouseMove(Point p, ShiftState shift)
{
    if (application_.MessageBoxOpen()) return;
    application_.Dispatch([&] {
        if (menu_) menu_->MouseMove(p);
        const Point client{p.x, p.y - MenuBarHeight()};
        // While a button holds the mouse, the pressed control also stays the hovered one. A
        // negative y lies on the menu bar, where no control is hovered.
        Control* target = mouseControl_ ? mouseControl_ : (client.y >= 0 ? ControlAt(client) : nullptr);
        SetHover(target);
        if (target) target->MouseMove(client - target->ToForm({0, 0}), shift);
    });
}

void Form::HandleMouseLeave()
{
    application_.Dispatch([&] { SetHover(nullptr); });
}

void Form::SetHover(Control* control)
{
    if (control == hoverControl_) return;
    Control* old = hoverControl_;
    // Changed before MouseLeave runs, so code called from there already finds the new hover
    // control.
    hoverControl_ = control;
    if (old) old->MouseLeave();
}

}  // namespace scholing
