#pragma once

namespace scholing {

// The window that the five window settings apply to. Each setter takes effect at once: a new
// width or height rescales the window before the next setting is read.
class WindowSettingsTarget {
public:
    virtual ~WindowSettingsTarget() = default;
    virtual int ScreenWidth() const = 0;   // the primary screen, pixels
    virtual int ScreenHeight() const = 0;
    virtual void SetLeft(int left) = 0;    // outer frame, screen pixels
    virtual void SetTop(int top) = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    virtual void SetTabHeight(int tabHeight) = 0;  // tabs of PageControl1, 0 to 32767
};

}  // namespace scholing
