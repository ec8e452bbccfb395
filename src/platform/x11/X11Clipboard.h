#pragma once
// The CLIPBOARD selection of an X server, as a clipboard of text. What we copy we own, on a
// window of our own that no one sees, and we hand it out as UTF8_STRING for as long as we own
// it (TARGETS tells what we offer). Another owner's text is asked for as UTF8_STRING; an owner
// that does not answer within a bounded wait gives no text, so a hung program cannot freeze
// ours. Texts that need the incremental transfer are not taken.

#include <string>

union _XEvent;

namespace scholing {

class X11Backend;

class X11Clipboard {
public:
    explicit X11Clipboard(X11Backend& backend) : backend_(backend) {}
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    std::string Text();
    void SetText(const std::string& text);
    // Answers a selection event that concerns the clipboard's window; false for any other.
    bool OnEvent(const _XEvent& event);

private:
    unsigned long Window();
    void AnswerRequest(const _XEvent& event);

    X11Backend& backend_;
    unsigned long window_ = 0;  // made when first needed; it goes with the connection
    bool owned_ = false;        // the selection is ours until another client takes it
    std::string text_;          // what we offer while we own the selection
};

}  // namespace scholing
