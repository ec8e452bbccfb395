#pragma once
// A top-level window: the root of a control tree, the owner of the focus and the router of all
// input. Keys go, in this order, to the menu's shortcuts, to the form's own key handlers (when
// KeyPreview is on: the key down, then the typed character), to the focused control's
// handlers and last to the control's built-in behaviour; a handler that drops a key or a
// character (sets it to 0) ends its way, and a typed character the control does not take is
// dropped with a beep. Every call from the window system runs through the application's
// dispatcher.

#include <functional>
#include <memory>
#include <string>

#include "forms/Control.h"
#include "forms/NativeWindow.h"
#include "forms/WindowClient.h"

namespace scholing {

class Application;
class FormScaler;
class MainMenu;
class WindowTreeCache;

class Form : public Control {
public:
    Form(Application& application, std::string name, const WindowStyle& style = {});
    ~Form() override;

    Application& GetApplication() const { return application_; }
    NativeWindow& Native() const { return *native_; }
    Form* GetForm() const override { return const_cast<Form*>(this); }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    // Outer bounds on the screen.
    void SetBounds(int left, int top, int width, int height) override;
    // The client area: the surface below the menu bar.
    int ClientWidth() const { return clientSize_.width; }
    int ClientHeight() const { return clientSize_.height; }
    void SetClientSize(int width, int height);
    Rect ClientRect() const override { return {0, 0, clientSize_.width, clientSize_.height}; }
    // Where the client area starts on the surface.
    int MenuBarHeight() const;

    void SetKeyPreview(bool keyPreview) { keyPreview_ = keyPreview; }

    MainMenu* Menu() const { return menu_; }
    void SetMenu(MainMenu* menu);
    // The scaler that rescales the controls before OnResize runs (at most one).
    void SetScaler(FormScaler* scaler) { scaler_ = scaler; }

    Control* ActiveControl() const { return activeControl_; }
    // Moves the focus: exits from the old control up to the common parent, enters down to the
    // new one. Raises Error when target cannot take the focus.
    void FocusControl(Control* target);
    // The next (or previous) control in tab order after current that can take the focus and
    // is a tab stop; null when there is none.
    Control* FindNextControl(Control* current, bool forward) const;
    void SelectNext(Control* current, bool forward);

    bool Active() const { return active_; }
    // Shows the form (OnShow runs first) and activates it.
    void ShowForm();
    void HideForm();
    bool IsShown() const { return native_->Visible(); }
    // Close query, then close, then hidden. Returns whether it closed.
    bool Close();
    // Shown with a loop of its own; returns once it is hidden.
    void ShowModal();
    bool Modal() const { return modal_; }

    // Life-cycle events and hooks the window binds.
    std::function<void(Form&)> OnCreate;
    std::function<void(Form&)> OnShow;
    std::function<void(Form&)> OnActivate;
    std::function<void(Form&)> OnDeactivate;
    std::function<void(Form&, bool& canClose)> OnCloseQuery;
    std::function<void(Form&)> OnClose;
    // After every change of the client size, once the scaler has done its work.
    std::function<void(Form&)> OnResize;
    // Every move the window system reports, with the outer top-left corner.
    std::function<void(Form&, Point)> OnMoved;
    // Before every system command takes effect; an error raised here drops the command.
    std::function<void(Form&, SystemCommand)> OnSystemCommand;
    // The end of a playback script pressed the close box and the close was refused: the form
    // is about to be hidden without its close steps.
    std::function<void(Form&)> OnPlaybackEndedOpen;

    // Runs OnCreate through the dispatcher; for the code that builds a form.
    void Created();

    // For controls: the parts of the client area to paint again, because of the form as a
    // whole or of one control (and what lies on it), and painting now.
    void InvalidateClient(const Rect& clientRect);
    void ControlChanged(const Control& control, const Rect& clientRect);
    void UpdateNow();
    void ControlGoing(Control& control);
    void ControlHidden(Control& control);
    // The deepest showing, enabled control at a client point (the form itself when none).
    Control* ControlAt(Point clientPoint);

    // Paints the whole surface or a part of it: menu bar, client area, open drop-downs.
    void PaintSurface(Canvas& canvas, const Rect& dirty);

    // The window: its caption, its menu bar with the menu's items.
    void Describe(NodeBuilder& node) const override;

    // The way of a character typed now up to the focused control's built-in behaviour, for
    // typing and for a paste that must pass as typed: the form's key preview, then the focused
    // control's key-press handlers, then its check. Returns the focused control, with character
    // as they left it; null when one of them dropped it or nothing has the focus. refused
    // tells that the control's check dropped it.
    Control* PassTypedChar(unsigned char& character, bool& refused);

    // Where the window system's input for this form enters: the native window reports here,
    // and playback and tests deliver input through it as a window system would.
    WindowClient& Input() const { return *input_; }

private:
    class SurfaceInput;
    friend class SurfaceInput;

    void HandlePaint(Canvas& canvas, const Rect& dirty);
    void HandleKeyDown(int virtualKey, ShiftState shift);
    void HandleKeyUp();
    void HandleChar(unsigned char character);
    void HandleMouseDown(Point p, MouseButton button, ShiftState shift);
    void HandleMouseUp(Point p, MouseButton button, ShiftState shift);
    void HandleMouseMove(Point p, ShiftState shift);
    void HandleMouseLeave();
    void HandleActivated();
    void HandleDeactivated();
    void HandleMoved();
    void HandleResized(Size surface);
    bool HandleSystemCommand(SystemCommand command);
    void RouteKeyDown(int key, ShiftState shift);
    void RouteChar(unsigned char character);
    bool DialogKey(int key, ShiftState shift);
    void SurfaceResized(Size surface);
    void PaintControl(Control& control, Canvas& canvas);
    void SetHover(Control* control);

    Application& application_;
    std::unique_ptr<WindowTreeCache> treeCache_;  // what assistive technology was told of each control
    std::unique_ptr<WindowClient> input_;
    std::unique_ptr<NativeWindow> native_;
    std::string caption_;
    Size clientSize_;
    bool keyPreview_ = false;
    MainMenu* menu_ = nullptr;
    FormScaler* scaler_ = nullptr;
    Control* activeControl_ = nullptr;
    Control* mouseControl_ = nullptr;
    Control* hoverControl_ = nullptr;
    bool active_ = false;
    bool modal_ = false;
    bool closing_ = false;
    bool dropNextChar_ = false;
};

}  // namespace scholing
