#pragma once
// A message box of our own for the X backend, drawn by cairo: the caption, the text with its
// line breaks, the icon's mark and OK or OK and Annuleren. Modal: while it waits, the other
// windows of the backend still paint but take no input. Enter answers OK; Escape and the close
// box answer Cancel when the box has it, else OK. Where an accessibility bus runs, the box is
// an alert with its text and buttons, whose action answers it.

#include <memory>
#include <string>
#include <vector>

#include "base/MessageBoxService.h"
#include "forms/Geometry.h"
#include "platform/cairo/CairoSurface.h"
#include "platform/x11/X11Accessible.h"

union _XEvent;

namespace scholing {

class X11Backend;

// The lines a box shows for its text. A carriage return belongs to the line break, as in a
// Windows message box ("\n\r" after "Fout bij openen tabellen "): it is not drawn.
std::vector<std::string> MessageBoxLines(const std::string& text);

class X11MessageBox {
public:
    // owner: the X window the box belongs to (0: none).
    X11MessageBox(X11Backend& backend, unsigned long owner, const std::string& caption, const std::string& text,
                  MessageIcon icon, MessageButtons buttons);
    X11MessageBox(const X11MessageBox&) = delete;
    X11MessageBox& operator=(const X11MessageBox&) = delete;
    ~X11MessageBox();

    // Shows the box and waits for the answer.
    MessageAnswer Run();

private:
    struct Button {
        Rect area;
        std::string caption;
        MessageAnswer answer;
    };

    void Layout(const std::string& text);
    void Paint();
    void PaintIcon();
    void PutOnScreen();
    void OnEvent(const _XEvent& event);
    MessageAnswer EscapeAnswer() const;
    WindowNode Describe() const;
    Rect OnScreen() const;

    X11Backend& backend_;
    unsigned long owner_;
    MessageIcon icon_;
    MessageButtons buttons_;
    unsigned long window_ = 0;
    std::string caption_;
    std::vector<std::string> lines_;
    std::vector<Button> buttonAreas_;
    Size size_;
    Rect textArea_;
    int lineHeight_ = 0;
    std::unique_ptr<CairoSurface> buffer_;
    int pressed_ = -1;  // the button the mouse went down on
    bool answered_ = false;
    MessageAnswer answer_ = MessageAnswer::Ok;
    std::unique_ptr<X11Accessible> accessible_;  // null without an accessibility bus
};

}  // namespace scholing
