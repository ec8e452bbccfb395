/*
 * Ties a native window to the control tree it shows. Calls from the window system enter through a
 * small adapter and run inside the application's dispatcher, while calls that place or size the
 * form change the native window and read its bounds back. Changes of size meet in SurfaceResized,
 * which takes off the menu bar, realigns, rescales and repaints before OnResize runs.
 */
#include "forms/Form.h"

#include <algorithm>

#include "base/Errors.h"
#include "forms/Application.h"
#include "forms/Canvas.h"
#include "forms/FormScaler.h"
#include "forms/MainMenu.h"
#include "forms/NodeBuilder.h"
#include "forms/WindowTree.h"
#include "forms/WindowTreeCache.h"

namespace scholing {

class Form::SurfaceInput : public WindowClient {
public:
    explicit SurfaceInput(Form& form) : form_(form) {}

    void Paint(Canvas& canvas, const Rect& dirty) override { form_.HandlePaint(canvas, dirty); }
    void KeyDown(int virtualKey, ShiftState shift) override { form_.HandleKeyDown(virtualKey, shift); }
    void KeyUp(int, ShiftState) override { form_.HandleKeyUp(); }
    void Char(unsigned char character) override { form_.HandleChar(character); }
    void MouseDown(Point p, MouseButton button, ShiftState shift) override { form_.HandleMouseDown(p, button, shift); }
    void MouseUp(Point p, MouseButton button, ShiftState shift) override { form_.HandleMouseUp(p, button, shift); }
    void MouseMove(Point p, ShiftState shift) override { form_.HandleMouseMove(p, shift); }
    void MouseLeave() override { form_.HandleMouseLeave(); }
    void Activated() override { form_.HandleActivated(); }
    void Deactivated() override { form_.HandleDeactivated(); }
    void Moved(Point) override { form_.HandleMoved(); }
    void Resized(Size surface) override { form_.HandleResized(surface); }
    bool SystemCommandRequested(SystemCommand command) override { return form_.HandleSystemCommand(command); }
    // The node is declared outside the dispatched block, so when an error ends that block the
    // caller still gets a node, the empty one.
    WindowNode DescribeTree() override
    {
        WindowNode tree;
        form_.application_.Dispatch([&] { tree = DescribeWindowTree(form_, *form_.treeCache_); });
        return tree;
    }
    // Describes the tree anew and looks the id up in it; an id that is not found does nothing.
    void DoDefaultAction(int nodeId) override
    {
        WindowNode tree = DescribeTree();
        if (const WindowNode* node = FindNode(tree, nodeId)) DoNodeAction(form_, *node);
    }

private:
    Form& form_;
};

// The input adapter must exist before the native window, which is given a reference to it on
// creation. The null parent makes the form the root of its tree.
Form::Form(Application& application, std::string name, const WindowStyle& style)
    : Control(nullptr, std::move(name)), application_(application), treeCache_(std::make_unique<WindowTreeCache>())
{
    application_.Register(*this);
    input_ = std::make_unique<SurfaceInput>(*this);
    native_ = application_.GetBackend().CreateNativeWindow(*input_, style);
    if (application_.Icon().width > 0) native_->SetIcon(application_.Icon());
    SetFont(Font{});
}

// Components go first, while the tree cache and native window still exist: ControlGoing needs the
// cache, and a FormScaler's destructor calls SetScaler. The native window goes before the adapter
// it refers to.
Form::~Form()
{
    DestroyComponents();
    native_.reset();
    application_.Unregister(*this);
}

void Form::SetCaption(const std::string& caption)
{
    if (caption == caption_) return;
    caption_ = caption;
    native_->SetCaption(caption_);
    application_.Record("caption " + caption_);
}

// Stores what the native window reports afterwards, not the values asked for, so the two agree
// even if the window system adjusts them.
void Form::SetBounds(int left, int top, int width, int height)
{
    native_->SetBounds(Rect::FromBounds(left, top, width, height));
    StoreBounds(native_->Bounds());
}

// The surface includes the menu bar: a client height of 400 under a bar of 20 asks for a surface
// of 420, and SurfaceResized takes the 20 off again.
void Form::SetClientSize(int width, int height)
{
    native_->SetSurfaceSize({width, height + MenuBarHeight()});
    StoreBounds(native_->Bounds());
}

int Form::MenuBarHeight() const
{
    return menu_ ? menu_->BarHeight() : 0;
}

void Form::SetMenu(MainMenu* menu)
{
    menu_ = menu;
    SurfaceResized(native_->SurfaceSize());
    // SurfaceResized returns early when the client size stays the same, as with a new menu of
    // equal bar height, so the repaint is asked for here too. The inflated top edge of minus the
    // bar height becomes 0 on the surface, which takes in the bar.
    InvalidateClient(ClientRect().Inflate(0, MenuBarHeight()));
}


void Form::ShowForm()
{
    if (IsShown()) return;
    application_.Dispatch([&] {
        if (OnShow) OnShow(*this);
    });
    native_->Show();
}

void Form::HideForm()
{
    if (menu_) menu_->CloseDropDown();
    native_->Hide();
    active_ = false;
}

bool Form::Close()
{
    // A handler of OnCloseQuery or OnClose that calls Close again gets false instead of a second
    // round of events.
    if (closing_) return false;
    // Clears the flag on every way out, a throwing handler included; a flag left set would make
    // each later Close fail.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{closing_};
    closing_ = true;
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(*this, canClose);
    if (!canClose) return false;
    if (OnClose) OnClose(*this);
    HideForm();
    return true;
}

void Form::ShowModal()
{
    modal_ = true;
    application_.ShowModal(*this);
    modal_ = false;
}

void Form::Created()
{
    application_.Dispatch([&] {
        if (OnCreate) OnCreate(*this);
    });
}

// Drops the form's pointers into the control's subtree, so later input cannot reach it. They are
// cleared directly, without DoExit or MouseLeave. FocusControl relies on this: a null active
// control after an exit handler means hidden, not refocused, and the move goes on.
void Form::ControlGoing(Control& control)
{
    treeCache_->Changed(control);
    if (activeControl_ && control.Contains(activeControl_)) activeControl_ = nullptr;
    if (mouseControl_ && control.Contains(mouseControl_)) mouseControl_ = nullptr;
    if (hoverControl_ && control.Contains(hoverControl_)) hoverControl_ = nullptr;
}

void Form::ControlHidden(Control& control)
{
    ControlGoing(control);
}

void Form::Describe(NodeBuilder& node) const
{
    node.SetRole(NodeRole::Window);
    node.AddText(caption_);
    node.SetLabel(caption_);
    if (menu_) node.AddPart(menu_->DescribeBar());
}

void Form::HandleActivated()
{
    application_.Dispatch([&] {
        active_ = true;
        // Only a form without a focused control picks the first tab stop; one activated again
        // keeps its focus.
        if (!activeControl_) {
            if (Control* first = FindNextControl(nullptr, true)) FocusControl(first);
        }
        if (OnActivate) OnActivate(*this);
    });
}

void Form::HandleDeactivated()
{
    application_.Dispatch([&] {
        active_ = false;
        if (menu_) menu_->CloseDropDown();
        if (OnDeactivate) OnDeactivate(*this);
    });
}

void Form::HandleMoved()
{
    application_.Dispatch([&] {
        StoreBounds(native_->Bounds());
        if (OnMoved) OnMoved(*this, native_->Bounds().TopLeft());
    });
}

void Form::HandleResized(Size surface)
{
    application_.Dispatch([&] { SurfaceResized(surface); });
}

// The outer bounds are stored before the size comparison, as they can change while the client size
// does not. The new client size must be set before Realign, because ClientRect is derived from it,
// and the scaler then measures controls already aligned.
void Form::SurfaceResized(Size surface)
{
    StoreBounds(native_->Bounds());
    const Size client{surface.width, std::max(0, surface.height - MenuBarHeight())};
    if (client == clientSize_) return;
    clientSize_ = client;
    Realign();
    if (scaler_) scaler_->ClientResized(clientSize_);
    InvalidateClient(ClientRect().Inflate(0, MenuBarHeight()));
    if (OnResize) OnResize(*this);
}

// Returns true for a command left to the caller to carry out, false for one handled here or
// dropped.
bool Form::HandleSystemCommand(SystemCommand command)
{
    if (application_.MessageBoxOpen()) return false;
    // Stays false when an error ends the dispatched block early, and the command is then dropped.
    bool proceed = false;
    application_.Dispatch([&] {
        application_.UserInputBegins();
        if (menu_) menu_->CloseDropDown();
        if (OnSystemCommand) OnSystemCommand(*this, command);
        proceed = true;
    });
    if (!proceed) return false;
    switch (command) {
    case SystemCommand::Close:
        application_.Dispatch([&] { Close(); });
        return false;
    case SystemCommand::MenuKey:
        if (menu_) application_.Dispatch([&] { menu_->OpenFirst(); });
        return false;
    case SystemCommand::SystemMenu:
    case SystemCommand::Move:
    case SystemCommand::ContextHelp:
        return true;
    }
    return true;
}

}  // namespace scholing
