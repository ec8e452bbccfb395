#pragma once
// A user at the keyboard and mouse of a form on the headless backend: keys, characters typed
// on keys of their own, clicks in the middle of a control or at a point of the client area.

#include <string>

#include "forms/Form.h"
#include "platform/headless/HeadlessBackend.h"

namespace scholing {

class HeadlessUser {
public:
    HeadlessUser(HeadlessBackend& backend, const Form& form) : backend_(backend), form_(form) {}

    HeadlessWindow& Window() const { return *backend_.Windows().front(); }
    void Key(int virtualKey, ShiftState shift = {}) const { Window().SendKey(virtualKey, shift); }
    void Ctrl(int virtualKey) const { Key(virtualKey, {false, true, false}); }
    void Shift(int virtualKey) const { Key(virtualKey, {true, false, false}); }
    // Each character on a key of its own, as a keyboard with those keys gives it.
    void Type(const std::string& text) const
    {
        for (char c : text) {
            Window().Client().KeyDown(0xE7, {});
            Window().SendChar(static_cast<unsigned char>(c));
            Window().Client().KeyUp(0xE7, {});
        }
    }
    void Click(const Control& control) const { ClickAt(control.FormRect().Center()); }
    void ClickAt(Point clientPoint) const { Window().Click({clientPoint.x, clientPoint.y + form_.MenuBarHeight()}); }

private:
    HeadlessBackend& backend_;
    const Form& form_;
};

}  // namespace scholing
