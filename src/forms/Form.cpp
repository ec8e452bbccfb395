#include "forms/Form.h"

#include <algorithm>

#include "base/Errors.h"
#include "forms/Application.h"
#include "forms/Canvas.h"
#include "forms/FormScaler.h"
#include "forms/MainMenu.h"
#include "forms/WindowTree.h"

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
    WindowNode DescribeTree() override
    {
        WindowNode tree;
        form_.application_.Dispatch([&] { tree = DescribeWindowTree(form_); });
        return tree;
    }
    void DoDefaultAction(int nodeId) override
    {
        WindowNode tree = DescribeTree();
        if (const WindowNode* node = FindNode(tree, nodeId)) DoNodeAction(form_, *node);
    }

private:
    Form& form_;
};

Form::Form(Application& application, std::string name, const WindowStyle& style)
    : Control(nullptr, std::move(name)), application_(application)
{
    application_.Register(*this);
    input_ = std::make_unique<SurfaceInput>(*this);
    native_ = application_.GetBackend().CreateNativeWindow(*input_, style);
    if (application_.Icon().width > 0) native_->SetIcon(application_.Icon());
    SetFont(Font{});
}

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

void Form::SetBounds(int left, int top, int width, int height)
{
    native_->SetBounds(Rect::FromBounds(left, top, width, height));
    StoreBounds(native_->Bounds());
}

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
    InvalidateClient(ClientRect().Inflate(0, MenuBarHeight()));
}

void Form::FocusControl(Control* target)
{
    if (target == activeControl_) return;
    if (target && (target->GetForm() != this || target == this || !target->CanFocus()))
        throw Error("Kan de focus niet geven aan een onzichtbaar of uitgeschakeld venster");
    Control* old = activeControl_;
    Control* common = old;
    while (common && common != this && !(target && common->Contains(target))) {
        common->DoExit();
        // An exit handler that moved the focus itself wins; one that only hid the control
        // being left (a grid its cell editor) does not stop the move.
        if (activeControl_ != old && activeControl_) return;
        common = common->Parent();
    }
    activeControl_ = target;
    if (old) old->Invalidate();
    if (!target) return;
    target->Invalidate();
    std::vector<Control*> path;
    for (Control* c = target; c && c != common && c != this; c = c->Parent()) path.push_back(c);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        (*it)->DoEnter();
        if (activeControl_ != target) return;  // an enter handler moved the focus on
    }
}

namespace {
void CollectTabOrder(const Control& parent, std::vector<Control*>& out)
{
    for (Control* child : parent.TabList()) {
        out.push_back(child);
        CollectTabOrder(*child, out);
    }
}
}  // namespace

Control* Form::FindNextControl(Control* current, bool forward) const
{
    std::vector<Control*> order;
    CollectTabOrder(*this, order);
    if (order.empty()) return nullptr;
    const int count = static_cast<int>(order.size());
    const auto found = std::find(order.begin(), order.end(), current);
    int start = found == order.end() ? (forward ? -1 : count) : static_cast<int>(found - order.begin());
    for (int step = 1; step <= count; ++step) {
        const int index = ((start + (forward ? step : -step)) % count + count) % count;
        Control* candidate = order[index];
        if (candidate != current && candidate->TabStop() && candidate->CanFocus()) return candidate;
    }
    return nullptr;
}

void Form::SelectNext(Control* current, bool forward)
{
    if (Control* next = FindNextControl(current, forward)) FocusControl(next);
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
    if (closing_) return false;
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

void Form::InvalidateClient(const Rect& clientRect)
{
    native_->Invalidate(clientRect.Offset(0, MenuBarHeight()));
}

void Form::UpdateNow()
{
    native_->Update();
}

void Form::ControlGoing(Control& control)
{
    if (activeControl_ && control.Contains(activeControl_)) activeControl_ = nullptr;
    if (mouseControl_ && control.Contains(mouseControl_)) mouseControl_ = nullptr;
    if (hoverControl_ && control.Contains(hoverControl_)) hoverControl_ = nullptr;
}

void Form::ControlHidden(Control& control)
{
    ControlGoing(control);
}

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
            p = p - child->BoundsRect().TopLeft() - child->ClientRect().TopLeft();
            hit = child;
            descended = true;
            break;
        }
    }
    return hit;
}

void Form::PaintSurface(Canvas& canvas, const Rect& dirty)
{
    const int menuHeight = MenuBarHeight();
    const SavedCanvas surface(canvas);
    canvas.IntersectClip(dirty);
    if (menu_) {
        const SavedCanvas bar(canvas);
        canvas.IntersectClip({0, 0, clientSize_.width, menuHeight});
        menu_->PaintBar(canvas, {0, 0, clientSize_.width, menuHeight});
    }
    {
        const SavedCanvas client(canvas);
        canvas.Translate(0, menuHeight);
        canvas.IntersectClip(ClientRect());
        Control::Paint(canvas);
        PaintControl(*this, canvas);
    }
    if (menu_) menu_->PaintDropDown(canvas);
}

void Form::PaintControl(Control& control, Canvas& canvas)
{
    for (Control* child : control.Children()) {
        if (!child->Visible()) continue;
        const Rect bounds = child->BoundsRect();
        if (bounds.Intersect(canvas.ClipRect()).IsEmpty()) continue;
        const SavedCanvas own(canvas);
        canvas.Translate(bounds.left, bounds.top);
        canvas.IntersectClip({0, 0, bounds.Width(), bounds.Height()});
        child->Paint(canvas);
        if (!child->Children().empty()) {
            const Rect client = child->ClientRect();
            const SavedCanvas inside(canvas);
            canvas.Translate(client.left, client.top);
            canvas.IntersectClip({0, 0, client.Width(), client.Height()});
            PaintControl(*child, canvas);
        }
    }
    for (Control* child : control.Children())
        if (child->Visible()) {
            const SavedCanvas onParent(canvas);
            child->PaintOnParent(canvas);
        }
}

void Form::HandlePaint(Canvas& canvas, const Rect& dirty)
{
    application_.Dispatch([&] { PaintSurface(canvas, dirty); });
}

void Form::HandleKeyDown(int virtualKey, ShiftState shift)
{
    if (application_.MessageBoxOpen()) return;
    application_.Dispatch([&] {
        application_.UserInputBegins();
        RouteKeyDown(virtualKey, shift);
    });
}

void Form::RouteKeyDown(int key, ShiftState shift)
{
    dropNextChar_ = false;
    const bool types = CharacterForKey(key, shift) != 0;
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
        if (key == 0) return;
    }
    if (activeControl_) activeControl_->DoKeyDown(key, shift);
}

bool Form::DialogKey(int key, ShiftState shift)
{
    for (Control* c = activeControl_; c && c != this; c = c->Parent())
        if (c->HandleDialogKey(key, shift)) return true;
    if (key != Key::Tab || shift.alt || shift.ctrl) return false;
    if (activeControl_ && activeControl_->WantsKey(key, shift)) return false;
    SelectNext(activeControl_, !shift.shift);
    return true;
}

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
    Control* target = activeControl_;
    if (!target) return nullptr;
    target->KeyPressHandlers(character);
    if (character == 0) return nullptr;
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
        if (target != this && target->FocusOnClick() && target->CanFocus()) FocusControl(target);
        if (!target->Showing()) return;  // the focus change hid it
        mouseControl_ = target;
        native_->SetMouseCapture(true);
        target->MouseDown(client - target->ToForm({0, 0}), button, shift);
    });
}

void Form::HandleMouseUp(Point p, MouseButton button, ShiftState shift)
{
    if (application_.MessageBoxOpen()) return;
    application_.Dispatch([&] {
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
    hoverControl_ = control;
    if (old) old->MouseLeave();
}

void Form::HandleActivated()
{
    application_.Dispatch([&] {
        active_ = true;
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

bool Form::HandleSystemCommand(SystemCommand command)
{
    if (application_.MessageBoxOpen()) return false;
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
