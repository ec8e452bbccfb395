/*
 * Keeps an ATK object per node id in step with a window's described tree and signals what differs
 * between two descriptions. Painted is the main path: it describes the tree anew, compares it with
 * told_, emits the signals, drops the objects of nodes that went and makes the new tree told_.
 * Shown and Activated send the window events outside that comparison. Objects are made in
 * ObjectOf, so looking one up for a signal may create it. Signals run their listeners at once and
 * these may call back in here, so a tree that is walked meanwhile has to be held by its shared
 * pointer.
 */
#include "platform/x11/X11Accessible.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "forms/WindowTree.h"
#include "platform/x11/AtkApplication.h"
#include "platform/x11/AtkNodeObject.h"

namespace scholing {

namespace {

using atk_node::ChildrenOf;

// Searches depth first and gives a pointer into the tree it was handed, valid only as long as that
// tree. The root's own id gives null, just as an unknown id does.
const WindowNode* ParentIn(const WindowNode& tree, int id)
{
    for (const WindowNode* child : ChildrenOf(tree)) {
        if (child->id == id) return &tree;
        if (const WindowNode* found = ParentIn(*child, id)) return found;
    }
    return nullptr;
}

// Whether the nodes of one id in two trees are one thing: a control made later takes the places
// of those after it, and a row or the grid's cell editor that is called otherwise now shows
// another line or column.
bool SameThing(const WindowNode& before, const WindowNode& after)
{
    // Only a nameless row or edit is told apart by its label. For other nodes a new label alone
    // leaves them the same thing, so their object is kept.
    const bool movable = after.name.empty() && (after.role == NodeRole::Row || after.role == NodeRole::Edit);
    return before.role == after.role && before.name == after.name && before.className == after.className &&
           (!movable || before.label == after.label);
}

// Walks the new tree and looks each id up in the old one. An id the old tree lacks is not renewed
// but new, and TellChildren finds it by its absence there.
void Renewed(const WindowNode& before, const WindowNode& after, std::set<int>& renewed)
{
    if (const WindowNode* old = FindNode(before, after.id); old && !SameThing(*old, after)) renewed.insert(after.id);
    for (const WindowNode* child : ChildrenOf(after)) Renewed(before, *child, renewed);
}

std::set<int> Renewed(const WindowNode& before, const WindowNode& after)
{
    std::set<int> renewed;
    Renewed(before, after, renewed);
    return renewed;
}

void Ids(const WindowNode& node, std::set<int>& ids)
{
    ids.insert(node.id);
    for (const WindowNode* child : ChildrenOf(node)) Ids(*child, ids);
}

// A text change as ATK tells it: what went and what came at the first character that differs.
void TellText(AtkObject* object, const std::string& before, const std::string& after)
{
    // ATK counts text positions in characters, not bytes, so the UTF-8 is split first and the
    // indexes below can be passed on as they are.
    const auto characters = [](const std::string& text) {
        std::vector<std::string> split;
        for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p))
            split.emplace_back(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
        return split;
    };
    const auto old = characters(before);
    const auto now = characters(after);
    std::size_t head = 0;
    while (head < old.size() && head < now.size() && old[head] == now[head]) ++head;
    // The tail may not reach back into the head, or a repeated character would count twice. From
    // "aa" to "aaa" the head is 2 and the tail stays 0, which gives one "a" inserted at 2.
    std::size_t tail = 0;
    while (tail < old.size() - head && tail < now.size() - head && old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    const auto joined = [](const std::vector<std::string>& split, std::size_t from, std::size_t to) {
        std::string text;
        for (std::size_t i = from; i < to; ++i) text += split[i];
        return text;
    };
    const auto position = static_cast<gint>(head);
    // The removal goes out before the insertion, both at the same position. From "cat" to "cart"
    // the head is 2 and the tail 1: nothing was removed, and "r" is inserted at 2 with length 1.
    if (const std::string removed = joined(old, head, old.size() - tail); !removed.empty())
        g_signal_emit_by_name(object, "text-remove", position, static_cast<gint>(old.size() - tail - head), removed.c_str());
    if (const std::string inserted = joined(now, head, now.size() - tail); !inserted.empty())
        g_signal_emit_by_name(object, "text-insert", position, static_cast<gint>(now.size() - tail - head), inserted.c_str());
}

void TellStates(AtkObject* object, const NodeStates& before, const NodeStates& after)
{
    const struct {
        bool NodeStates::*flag;
        AtkStateType state;
        bool set;  // what the flag being set means for the state
    } table[] = {
        {&NodeStates::unavailable, ATK_STATE_ENABLED, false},  {&NodeStates::unavailable, ATK_STATE_SENSITIVE, false},
        {&NodeStates::invisible, ATK_STATE_VISIBLE, false},    {&NodeStates::invisible, ATK_STATE_SHOWING, false},
        {&NodeStates::selected, ATK_STATE_SELECTED, true},     {&NodeStates::selectable, ATK_STATE_SELECTABLE, true},
        {&NodeStates::focusable, ATK_STATE_FOCUSABLE, true},   {&NodeStates::readOnly, ATK_STATE_READ_ONLY, true},
        {&NodeStates::readOnly, ATK_STATE_EDITABLE, false},
    };
    // One flag can stand for two states, and for some with the opposite sense. When unavailable
    // turns true, its entries hold false, so true == false tells ENABLED and SENSITIVE as off.
    for (const auto& entry : table)
        if (before.*entry.flag != after.*entry.flag)
            atk_object_notify_state_change(object, entry.state, (after.*entry.flag) == entry.set);
}

}  // namespace

X11Accessible::X11Accessible(AtkApplication& application, std::function<WindowNode()> describe,
                             std::function<Rect()> surface, std::function<void(int)> act)
    : application_(application), describe_(std::move(describe)), surface_(std::move(surface)), act_(std::move(act))
{
}

X11Accessible::~X11Accessible()
{
    if (shown_ && objects_.count(0)) application_.RemoveWindow(objects_.at(0));
    // Others may hold references of their own, so an object can outlive this one. It is cut from
    // its source before our reference goes.
    for (auto& [id, object] : objects_) {
        CutAtkNode(object);
        g_object_unref(object);
    }
}

// The reference lasts only until current_ is reset, which Stale and Painted do. Code that emits
// signals while reading keeps the pointer from Current instead.
const WindowNode& X11Accessible::Tree()
{
    return *Current();
}

std::shared_ptr<const WindowNode> X11Accessible::Current()
{
    // Described once and then shared by the lookups that follow, until somebody resets current_.
    if (!current_) current_ = std::make_shared<const WindowNode>(describe_());
    return current_;
}

void X11Accessible::Shown(bool shown)
{
    if (shown == shown_) return;
    current_.reset();
    AtkObject* root = ObjectOf(Tree().id);
    if (!root) return;
    shown_ = shown;
    // With nothing told, the next Painted only takes its tree as the starting point, so what
    // changed while the window was hidden is not sent as a series of changes.
    told_.reset();
    if (shown) {
        application_.AddWindow(root);
        g_signal_emit_by_name(root, "create");
    } else {
        // The reverse of showing: the root is still among the application's windows while
        // listeners hear that it goes.
        g_signal_emit_by_name(root, "destroy");
        application_.RemoveWindow(root);
    }
}

void X11Accessible::Activated(bool active)
{
    if (active == active_) return;
    active_ = active;
    // A hidden window only keeps the flag, from which WindowActive answers.
    if (!shown_) return;
    current_.reset();
    AtkObject* root = ObjectOf(Tree().id);
    atk_object_notify_state_change(root, ATK_STATE_ACTIVE, active);
    g_signal_emit_by_name(root, active ? "activate" : "deactivate");
    if (!active) return;
    // As a desktop's toolkits do: the control with the focus is told again with its window.
    told_ = Current();
    if (const WindowNode* focused = FocusedNode(*told_))
        atk_object_notify_state_change(ObjectOf(focused->id), ATK_STATE_FOCUSED, TRUE);
}

void X11Accessible::Painted()
{
    current_.reset();
    if (!shown_) return;
    // Kept: a listener may read the tree while it is told, and reading may describe it anew.
    const std::shared_ptr<const WindowNode> now = Current();
    if (told_) {
        // The order matters: removals are told while the old objects are still in the map, then
        // the renewed ids are forgotten, and only then do additions make new objects under the
        // same ids. Changes within nodes come last, when the children are settled.
        const std::set<int> renewed = Renewed(*told_, *now);
        TellChildren(*told_, *now, renewed, false);
        for (const int id : renewed) Forget(id);
        TellChildren(*told_, *now, renewed, true);
        // A renewed node has a new object with nothing older to compare, so its name, value and
        // state changes are left out. A focus change is told all the same.
        for (const NodeChange& change : NodeChanges(*told_, *now))
            if (change.event == NodeEvent::Focus || !renewed.count(change.id)) TellChange(*told_, *now, change);
        // The focus stayed with an id that is now another thing: the cell editor in another column.
        if (const WindowNode* focused = FocusedNode(*now); focused && renewed.count(focused->id))
            if (const WindowNode* before = FocusedNode(*told_); before && before->id == focused->id)
                atk_object_notify_state_change(ObjectOf(focused->id), ATK_STATE_FOCUSED, TRUE);
    }
    // Sweeps up objects that no removal signal covered, such as those deeper inside a removed
    // branch or under a parent that has no object.
    std::set<int> ids;
    Ids(*now, ids);
    for (auto it = objects_.begin(); it != objects_.end();) {
        // The iterator moves on before Forget erases the entry it stood on; std::map leaves the
        // others valid.
        const int id = (it++)->first;
        if (!ids.count(id)) Forget(id);
    }
    told_ = now;
}

void X11Accessible::Forget(int id)
{
    const auto found = objects_.find(id);
    if (found == objects_.end()) return;
    CutAtkNode(found->second);
    g_object_unref(found->second);
    objects_.erase(found);
}

void X11Accessible::TellChildren(const WindowNode& before, const WindowNode& after, const std::set<int>& renewed,
                                 bool added)
{
    const WindowNode* old = FindNode(before, after.id);
    const auto children = ChildrenOf(after);
    const auto parent = objects_.find(after.id);
    // A parent without an object was never asked for, so there is nothing to signal from. A
    // renewed parent is itself told as removed and added by its own parent where that has an
    // object.
    if (old && !renewed.count(after.id) && parent != objects_.end()) {
        const auto oldChildren = ChildrenOf(*old);
        const auto among = [&](const WindowNode* child, const std::vector<const WindowNode*>& others) {
            // A renewed child counts as missing on both sides, so its id is told as removed in the
            // first pass and as added in the second.
            if (renewed.count(child->id)) return false;
            for (const WindowNode* other : others)
                if (other->id == child->id) return true;
            return false;
        };
        if (added) {
            for (std::size_t i = 0; i < children.size(); ++i)
                if (!among(children[i], oldChildren))
                    g_signal_emit_by_name(parent->second, "children-changed::add", static_cast<guint>(i),
                                          ObjectOf(children[i]->id));
        } else {
            // Goes from the last child to the first so that the indexes still to be told stay
            // right: when A B C loses B and C, 2 is told and then 1. Children without an object
            // are passed over.
            for (std::size_t i = oldChildren.size(); i-- > 0;) {
                const auto gone = objects_.find(oldChildren[i]->id);
                if (among(oldChildren[i], children) || gone == objects_.end()) continue;
                g_signal_emit_by_name(parent->second, "children-changed::remove", static_cast<guint>(i), gone->second);
                Forget(oldChildren[i]->id);
            }
        }
    }
    for (const WindowNode* child : children) TellChildren(before, *child, renewed, added);
}

void X11Accessible::TellChange(const WindowNode& before, const WindowNode& after, const NodeChange& change)
{
    const WindowNode* node = FindNode(after, change.id);
    AtkObject* object = ObjectOf(change.id);
    if (!node || !object) return;
    const WindowNode* old = FindNode(before, change.id);
    switch (change.event) {
    case NodeEvent::NameChange: g_object_notify(G_OBJECT(object), "accessible-name"); break;
    case NodeEvent::ValueChange:
        // Text listeners get the exact edit before the general value notice. A node that was not
        // in the old tree counts as having had empty text, so all of its value is an insertion.
        if (HasAtkText(*node)) TellText(object, old ? old->value : std::string(), node->value);
        g_object_notify(G_OBJECT(object), "accessible-value");
        break;
    case NodeEvent::StateChange:
        if (old) TellStates(object, old->states, node->states);
        break;
    case NodeEvent::Selection: {
        // Told by what holds the selection: the tab list, or the grid for its rows and cells.
        const WindowNode* holder = ParentIn(after, change.id);
        if (holder && holder->role == NodeRole::Row) holder = ParentIn(after, holder->id);
        if (AtkObject* container = holder ? ObjectOf(holder->id) : nullptr)
            g_signal_emit_by_name(container, "selection-changed");
        break;
    }
    case NodeEvent::Focus:
        // The loss of focus is told first, and only if the node that had it is still in the new
        // tree.
        if (const WindowNode* left = FocusedNode(before); left && left->id != change.id && FindNode(after, left->id))
            atk_object_notify_state_change(ObjectOf(left->id), ATK_STATE_FOCUSED, FALSE);
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
        break;
    }
}

const WindowNode* X11Accessible::Node(int id)
{
    return FindNode(Tree(), id);
}

const WindowNode* X11Accessible::ParentOf(int id)
{
    return ParentIn(Tree(), id);
}

// The object is borrowed: the map holds the reference. Null means the tree has no such node. An
// object that no longer fits its node is replaced under the same id, so a pointer from an earlier
// call may be out of date.
AtkObject* X11Accessible::ObjectOf(int id)
{
    const WindowNode* node = Node(id);
    if (!node) return nullptr;
    const auto found = objects_.find(id);
    if (found != objects_.end()) {
        if (AtkNodeFits(found->second, *node)) return found->second;
        CutAtkNode(found->second);
        g_object_unref(found->second);
        objects_.erase(found);
    }
    AtkObject* object = NewAtkNode(*this, *node);
    objects_.emplace(id, object);
    return object;
}

AtkObject* X11Accessible::Application()
{
    return application_.Root();
}

Rect X11Accessible::OnScreen(const WindowNode& node)
{
    const Rect surface = surface_();
    if (node.id == Tree().id) return surface;
    // The surface holds the menu bar above the form's client area.
    const int menuBar = surface.Height() - Tree().bounds.Height();
    // With a surface 320 high at (100, 50) and a tree 300 high, the menu bar takes 20, so a node
    // at (10, 10) lies at (110, 80) on the screen.
    return node.bounds.Offset(surface.left, surface.top + menuBar);
}

}  // namespace scholing
