/*
 * Shows the window's node tree to assistive technology as IAccessible objects. Answer hands out an
 * object for the root, and further objects come from it through parent, child, navigation, focus
 * and hit-test calls. An AccessibleNode holds just an id and a shared Link; each query finds its
 * node again through Guard, in a tree that Current builds on demand and Painted drops. Painted
 * also compares the new tree with the last one told and sends an event for each change. Its child
 * ids are the ones Resolved takes back.
 */
#include "platform/win32/Win32Accessible.h"

#include <atomic>
#include <utility>
#include <exception>
#include <vector>

#include "forms/WindowTree.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Oleacc.h"

namespace scholing {

// Shared by the window's side and all nodes handed out. A client may hold a node longer than the
// window lives; the shared pointer keeps the Link readable, so the node finds null there and not a
// dangling owner.
struct Win32Accessible::Link {
    Win32Accessible* owner;  // null once the window is gone
};

namespace {

LONG Role(NodeRole role)
{
    switch (role) {
    case NodeRole::Window: return ROLE_SYSTEM_CLIENT;
    case NodeRole::Dialog: return ROLE_SYSTEM_DIALOG;
    case NodeRole::MenuBar: return ROLE_SYSTEM_MENUBAR;
    case NodeRole::MenuItem: return ROLE_SYSTEM_MENUITEM;
    case NodeRole::ToolBar: return ROLE_SYSTEM_TOOLBAR;
    case NodeRole::Button: return ROLE_SYSTEM_PUSHBUTTON;
    case NodeRole::PageTabList: return ROLE_SYSTEM_PAGETABLIST;
    case NodeRole::PageTab: return ROLE_SYSTEM_PAGETAB;
    case NodeRole::Page: return ROLE_SYSTEM_PROPERTYPAGE;
    case NodeRole::Pane: return ROLE_SYSTEM_PANE;
    case NodeRole::Label: return ROLE_SYSTEM_STATICTEXT;
    case NodeRole::Edit: return ROLE_SYSTEM_TEXT;
    case NodeRole::Table: return ROLE_SYSTEM_TABLE;
    case NodeRole::Row: return ROLE_SYSTEM_ROW;
    case NodeRole::ColumnHeader: return ROLE_SYSTEM_COLUMNHEADER;
    case NodeRole::Cell: return ROLE_SYSTEM_CELL;
    case NodeRole::StatusBar: return ROLE_SYSTEM_STATUSBAR;
    case NodeRole::StatusPanel: return ROLE_SYSTEM_STATICTEXT;
    case NodeRole::ProgressBar: return ROLE_SYSTEM_PROGRESSBAR;
    }
    // Reached only for a value outside the listed roles, which then passes for a plain client
    // area.
    return ROLE_SYSTEM_CLIENT;
}

LONG State(const NodeStates& states)
{
    LONG bits = 0;
    if (states.focused) bits |= STATE_SYSTEM_FOCUSED;
    if (states.focusable) bits |= STATE_SYSTEM_FOCUSABLE;
    if (states.readOnly) bits |= STATE_SYSTEM_READONLY;
    if (states.selected) bits |= STATE_SYSTEM_SELECTED;
    if (states.selectable) bits |= STATE_SYSTEM_SELECTABLE;
    if (states.unavailable) bits |= STATE_SYSTEM_UNAVAILABLE;
    if (states.invisible) bits |= STATE_SYSTEM_INVISIBLE;
    return bits;
}

// The verbs of the Dutch edition of Windows for its own controls.
const wchar_t* ActionText(NodeAction action)
{
    switch (action) {
    case NodeAction::Press: return L"Drukken";
    case NodeAction::Switch: return L"Schakelen";
    case NodeAction::Execute: return L"Uitvoeren";
    case NodeAction::None: break;
    }
    // Null means that the node has no action; get_accDefaultAction answers that with
    // DISP_E_MEMBERNOTFOUND.
    return nullptr;
}

HRESULT Text(const std::string& text, BSTR* out)
{
    *out = nullptr;
    // An empty text is no error: S_FALSE with a null string says that there is nothing to tell.
    // Otherwise the caller owns the new string and frees it.
    if (text.empty()) return S_FALSE;
    *out = SysAllocString(WideFromUtf8(text).c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Parts come before children, and this order is a contract: child numbers, next and previous, and
// the search by point all follow it. The pointers lead into the given node, so they last no longer
// than its tree.
std::vector<const WindowNode*> ChildrenOf(const WindowNode& node)
{
    std::vector<const WindowNode*> children;
    for (const WindowNode& part : node.parts) children.push_back(&part);
    for (const WindowNode& child : node.children) children.push_back(&child);
    return children;
}

// Nodes hold no link upward here, so the parent is found by searching down from tree. The root
// itself and an unknown id both give null.
const WindowNode* ParentOf(const WindowNode& tree, int id)
{
    for (const WindowNode* child : ChildrenOf(tree)) {
        if (child->id == id) return &tree;
        if (const WindowNode* found = ParentOf(*child, id)) return found;
    }
    return nullptr;
}

// The deepest showing node whose bounds hold p (form client coordinates).
const WindowNode* NodeAt(const WindowNode& node, Point p)
{
    const auto children = ChildrenOf(node);
    // Going from last to first lets the later of two overlapping nodes win. Once a child holds the
    // point the search stays inside it, and a node with no such child is itself the answer.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!(*it)->states.invisible && (*it)->bounds.Contains(p)) return NodeAt(**it, p);
    return &node;
}

// COM objects go through Release, never through a destructor of their interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// One node of the window, known by its id.
class AccessibleNode final : public IAccessible {
public:
    AccessibleNode(std::shared_ptr<Win32Accessible::Link> link, int id) : link_(std::move(link)), id_(id) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) noexcept override
    {
        if (!object) return E_POINTER;
        // The three interfaces form one line of inheritance, so the same pointer serves for each
        // of them.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
            *object = static_cast<IAccessible*>(this);
            // The caller receives a reference of its own and must release it.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() noexcept override
    {
        // The count is kept in a local because the member is gone after the delete.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: the properties are read through IAccessible only.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override
    {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) noexcept override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) noexcept override
    {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        return Guard([&](Win32Accessible& owner, const WindowNode&) -> HRESULT {
            // The new object starts with one reference, which passes to the caller.
            if (const WindowNode* up = ParentOf(owner.Tree(), id_)) {
                *parent = new AccessibleNode(link_, up->id);
                return S_OK;
            }
            // The form's parent is the system's object of the whole window.
            const auto fromWindow = OleaccFunctions().accessibleObjectFromWindow;
            // The function is looked up at run time and can be null; the root then has no parent
            // to give.
            if (!fromWindow) return E_FAIL;
            return fromWindow(owner.Window(), static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                              reinterpret_cast<void**>(parent));
        });
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) noexcept override
    {
        if (!count) return E_POINTER;
        *count = 0;
        // The count must agree with ChildrenOf: 2 parts and 3 children make 5, and Resolved then
        // accepts the numbers 1 to 5.
        return Guard([&](Win32Accessible&, const WindowNode& self) {
            *count = static_cast<LONG>(self.parts.size() + self.children.size());
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) noexcept override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        return Resolved(child, [&](const WindowNode& node) -> HRESULT {
            // CHILDID_SELF, or this node's own id in event form, is refused: a node is not its own
            // child.
            if (node.id == id_) return E_INVALIDARG;
            *object = new AccessibleNode(link_, node.id);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) noexcept override
    {
        if (!name) return E_POINTER;
        *name = nullptr;
        return Resolved(child, [&](const WindowNode& node) { return Text(node.label, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) noexcept override
    {
        if (!value) return E_POINTER;
        *value = nullptr;
        return Resolved(child, [&](const WindowNode& node) -> HRESULT {
            // Other roles have no value at all, which differs from an empty one: an empty edit
            // returns S_OK with an empty string, not the S_FALSE of Text.
            if (node.role != NodeRole::Edit && node.role != NodeRole::Cell && node.role != NodeRole::ProgressBar)
                return DISP_E_MEMBERNOTFOUND;
            *value = SysAllocString(WideFromUtf8(node.value).c_str());
            return *value ? S_OK : E_OUTOFMEMORY;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* description) noexcept override
    {
        if (!description) return E_POINTER;
        *description = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) noexcept override
    {
        if (!role) return E_POINTER;
        // Makes the result a valid empty variant before anything can fail, so the caller can clear
        // it whatever code comes back.
        VariantInit(role);
        return Resolved(child, [&](const WindowNode& node) {
            role->vt = VT_I4;
            role->lVal = Role(node.role);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) noexcept override
    {
        if (!state) return E_POINTER;
        VariantInit(state);
        return Resolved(child, [&](const WindowNode& node) {
            state->vt = VT_I4;
            state->lVal = State(node.states);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) noexcept override
    {
        if (!help) return E_POINTER;
        *help = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) noexcept override
    {
        if (!file || !topic) return E_POINTER;
        *file = nullptr;
        *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) noexcept override
    {
        if (!shortcut) return E_POINTER;
        *shortcut = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) noexcept override
    {
        if (!focus) return E_POINTER;
        VariantInit(focus);
        return Guard([&](Win32Accessible&, const WindowNode& self) -> HRESULT {
            const WindowNode* focused = FocusedNode(self);
            if (!focused) return S_FALSE;
            Give(*focused, focus);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) noexcept override
    {
        if (!selection) return E_POINTER;
        VariantInit(selection);
        return Guard([&](Win32Accessible&, const WindowNode& self) -> HRESULT {
            // Looks at direct children only and reports the first selected one, even if more are
            // selected.
            for (const WindowNode* child : ChildrenOf(self))
                if (child->states.selected) {
                    Give(*child, selection);
                    return S_OK;
                }
            return S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) noexcept override
    {
        if (!action) return E_POINTER;
        *action = nullptr;
        return Resolved(child, [&](const WindowNode& node) -> HRESULT {
            const wchar_t* text = ActionText(node.action);
            if (!text) return DISP_E_MEMBERNOTFOUND;
            *action = SysAllocString(text);
            return *action ? S_OK : E_OUTOFMEMORY;
        });
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) noexcept override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) noexcept override
    {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        // The outer Guard is there for the owner, which Resolved does not pass to its body.
        return Guard([&](Win32Accessible& owner, const WindowNode&) {
            return Resolved(child, [&](const WindowNode& node) {
                // Bounds are in form client coordinates and the caller wants screen ones: with the
                // origin at (100,150), a node at (10,20) is reported at (110,170).
                const POINT origin = owner.ClientOrigin();
                *left = origin.x + node.bounds.left;
                *top = origin.y + node.bounds.top;
                *width = node.bounds.Width();
                *height = node.bounds.Height();
                return S_OK;
            });
        });
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) noexcept override
    {
        if (!end) return E_POINTER;
        VariantInit(end);
        return Guard([&](Win32Accessible& owner, const WindowNode&) {
            return Resolved(start, [&](const WindowNode& node) -> HRESULT {
                const WindowNode* found = nullptr;
                // First and last child start from the node itself, next and previous from its
                // place among its siblings. Directions such as up or left are not supported and
                // end in DISP_E_MEMBERNOTFOUND.
                if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
                    const auto children = ChildrenOf(node);
                    if (!children.empty()) found = direction == NAVDIR_FIRSTCHILD ? children.front() : children.back();
                } else if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS) {
                    const WindowNode* parent = ParentOf(owner.Tree(), node.id);
                    // The root has no parent in the tree, so its list is empty and the answer is
                    // S_FALSE.
                    const auto siblings = parent ? ChildrenOf(*parent) : std::vector<const WindowNode*>{};
                    for (std::size_t i = 0; i < siblings.size(); ++i)
                        if (siblings[i]->id == node.id) {
                            // There is no wrapping round: next after the last sibling and previous
                            // before the first find nothing.
                            if (direction == NAVDIR_NEXT && i + 1 < siblings.size()) found = siblings[i + 1];
                            if (direction == NAVDIR_PREVIOUS && i > 0) found = siblings[i - 1];
                        }
                } else {
                    return DISP_E_MEMBERNOTFOUND;
                }
                if (!found) return S_FALSE;
                end->vt = VT_DISPATCH;
                end->pdispVal = new AccessibleNode(link_, found->id);
                return S_OK;
            });
        });
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) noexcept override
    {
        if (!hit) return E_POINTER;
        VariantInit(hit);
        return Guard([&](Win32Accessible& owner, const WindowNode& self) -> HRESULT {
            const POINT origin = owner.ClientOrigin();
            // The reverse of accLocation: screen coordinates become form client coordinates.
            const Point p{x - origin.x, y - origin.y};
            if (!self.bounds.Contains(p)) return S_FALSE;
            // NodeAt returns self when no child holds the point, and Give then answers
            // CHILDID_SELF.
            Give(*NodeAt(self, p), hit);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) noexcept override
    {
        return Guard([&](Win32Accessible& owner, const WindowNode&) {
            return Resolved(child, [&](const WindowNode& node) -> HRESULT {
                // A node without an action is refused here, before anything is posted. For the
                // others S_OK comes back before the action has run, so a caller cannot read its
                // outcome from the result.
                if (node.action == NodeAction::None) return DISP_E_MEMBERNOTFOUND;
                // Later, so that what the click starts (a page change, a question) never runs
                // inside the caller's call.
                PostMessageW(owner.Window(), Win32Accessible::DefaultActionMessage, static_cast<WPARAM>(node.id), 0);
                return S_OK;
            });
        });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) noexcept override { return E_NOTIMPL; }

private:
    // Private, so that a node cannot live on the stack or be deleted from outside; its end comes
    // through Release.
    ~AccessibleNode() = default;

    // Runs body with this object's node as it stands; no exception leaves.
    template <class Body>
    HRESULT Guard(Body body) noexcept
    {
        try {
            // Owner and node are looked up anew at each call, as the window may be gone or a
            // repaint may have replaced the tree. A missing owner and an id that no longer exists
            // give the same answer, not connected.
            Win32Accessible* owner = link_->owner;
            if (!owner) return CO_E_OBJNOTCONNECTED;
            const WindowNode* self = FindNode(owner->Tree(), id_);
            if (!self) return CO_E_OBJNOTCONNECTED;
            // The references are meant for the length of the call. A body that needs a node later
            // must keep its id, since the next Painted lets go of the tree.
            return body(*owner, *self);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
    }

    // Runs body with the node a child id names: this one (CHILDID_SELF), its child by number
    // from 1, or any node below it by the child id of events.
    template <class Body>
    HRESULT Resolved(const VARIANT& child, Body body) noexcept
    {
        // Child ids are accepted as VT_I4 only; an empty variant is not read as CHILDID_SELF.
        if (child.vt != VT_I4) return E_INVALIDARG;
        return Guard([&](Win32Accessible&, const WindowNode& self) -> HRESULT {
            const LONG number = child.lVal;
            if (number == CHILDID_SELF) return body(self);
            // Such a number is a node id moved up by ChildIdBase, as Painted sends it: ChildIdBase
            // + 7 means node 7. The test must come before the one on position, which would reject
            // so large a number.
            if (number >= Win32Accessible::ChildIdBase) {
                const WindowNode* node = FindNode(self, number - Win32Accessible::ChildIdBase);
                return node ? body(*node) : E_INVALIDARG;
            }
            const auto children = ChildrenOf(self);
            if (number < 1 || number > static_cast<LONG>(children.size())) return E_INVALIDARG;
            // Child numbers count from 1 and the vector from 0, so number 1 is children[0].
            return body(*children[number - 1]);
        });
    }

    // Names a node the way IAccessible expects it: this object as the number CHILDID_SELF, another
    // node as a new object whose single reference goes to the caller. The variant must have been
    // initialised before.
    void Give(const WindowNode& node, VARIANT* out)
    {
        if (node.id == id_) {
            out->vt = VT_I4;
            out->lVal = CHILDID_SELF;
            return;
        }
        out->vt = VT_DISPATCH;
        out->pdispVal = new AccessibleNode(link_, node.id);
    }

    // Starts at 1, so whoever makes a node already owns a reference and must hand it on or release
    // it.
    std::atomic<ULONG> references_{1};
    std::shared_ptr<Win32Accessible::Link> link_;
    int id_;
};
#pragma GCC diagnostic pop

DWORD WinEvent(NodeEvent event)
{
    switch (event) {
    case NodeEvent::NameChange: return EVENT_OBJECT_NAMECHANGE;
    case NodeEvent::ValueChange: return EVENT_OBJECT_VALUECHANGE;
    case NodeEvent::StateChange: return EVENT_OBJECT_STATECHANGE;
    case NodeEvent::Selection: return EVENT_OBJECT_SELECTION;
    case NodeEvent::Focus: return EVENT_OBJECT_FOCUS;
    }
    return EVENT_OBJECT_STATECHANGE;
}

}  // namespace

Win32Accessible::Win32Accessible(HWND window, std::function<WindowNode()> describe)
    : window_(window), describe_(std::move(describe)), link_(std::make_shared<Link>(Link{this}))
{
    const HRESULT entered = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Success includes S_FALSE, for a thread already initialised, and that also needs its
    // CoUninitialize. After a failure, such as a thread in another apartment mode, there must be
    // none, and Answer and Painted then do nothing for clients.
    apartment_ = SUCCEEDED(entered);
}

Win32Accessible::~Win32Accessible()
{
    // Cuts off the nodes that clients still hold; their later calls return CO_E_OBJNOTCONNECTED.
    link_->owner = nullptr;
    if (apartment_) CoUninitialize();
}

std::optional<LRESULT> Win32Accessible::Answer(WPARAM wParam, LPARAM lParam) noexcept
{
    // The object id is in the low 32 bits of lParam and OBJID_CLIENT is negative, so the cast
    // makes the comparison hold on 64-bit systems, sign-extended or not. No value means that this
    // class has no answer to the message.
    if (!apartment_ || static_cast<LONG>(lParam) != OBJID_CLIENT) return std::nullopt;
    const auto fromObject = OleaccFunctions().lresultFromObject;
    if (!fromObject) return std::nullopt;
    try {
        // From the first question on, Painted reports changes, and the tree shown now is the one
        // they are measured against.
        asked_ = true;
        told_ = Current();
        AccessibleNode* root = new AccessibleNode(link_, told_->id);
        const LRESULT result = fromObject(IID_IAccessible, wParam, root);
        // The result keeps the object alive with its own reference, so the one from the
        // constructor is given back.
        root->Release();
        return result;
    } catch (...) {
        return std::nullopt;
    }
}

void Win32Accessible::Painted() noexcept
{
    // Comes before the early return: even with nobody listening, a later query must not see the
    // tree from before this painting.
    current_.reset();
    // Describing and comparing whole trees is work at every painting, so it waits until a client
    // has asked or a hook for focus events is installed.
    if (!apartment_ || !(asked_ || IsWinEventHookInstalled(EVENT_OBJECT_FOCUS))) return;
    try {
        const std::shared_ptr<const WindowNode> now = Current();
        // In the first round without an earlier tree there is nothing to compare; that round just
        // sets the starting point.
        if (told_) {
            for (const NodeChange& change : NodeChanges(*told_, *now)) {
                // Events name the root as CHILDID_SELF and other nodes by their id above
                // ChildIdBase, which keeps them apart from positions. A client passes the number
                // back to the root, where Resolved finds the node.
                const LONG child = change.id == now->id ? CHILDID_SELF : ChildIdBase + change.id;
                NotifyWinEvent(WinEvent(change.event), window_, OBJID_CLIENT, child);
            }
        }
        told_ = now;
    } catch (...) {
        // Assistive technology misses one round of changes; the window goes on.
    }
}

// The reference is good while current_ holds the tree, so it must not be kept across a call of
// Painted.
const WindowNode& Win32Accessible::Tree()
{
    return *Current();
}

std::shared_ptr<const WindowNode> Win32Accessible::Current()
{
    // Built at the first need after a painting and then shared, so calls between two paintings see
    // the same tree. Callers that must outlast a reset, such as Painted with told_, hold the
    // shared pointer.
    if (!current_) current_ = std::make_shared<const WindowNode>(describe_());
    return current_;
}

POINT Win32Accessible::ClientOrigin() const
{
    RECT client{};
    GetClientRect(window_, &client);
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    // The surface holds the menu bar above the form's client area.
    const Rect& form = current_ ? current_->bounds : Rect{};
    // The form fills the lower part of the client area, so the height left over is the offset: a
    // client of 600 with a form of 580 moves the origin down by 20. accLocation and accHitTest
    // call this inside Guard, which has filled current_ through Tree.
    origin.y += client.bottom - form.Height();
    return origin;
}

}  // namespace scholing
