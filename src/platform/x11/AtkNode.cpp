/*
 * Presents the nodes of a window's tree to ATK as GObjects that keep a borrowed source and a node
 * id instead of a copy of the node. Calls look the id up again through NodeOf, so answers follow
 * the tree, and a cut object finds no node and gives an empty answer or an error value.
 * InterfacesOf turns a node into a set of bits, TypeOf turns that set into a GType registered on
 * first use, and NewAtkNode makes the instance and ties it to its source. CutAtkNode has to run
 * before the source goes away, as clients may hold their references longer.
 */
#include "platform/x11/AtkNode.h"

#include <map>

#include "platform/x11/AtkNodeObject.h"

namespace scholing {

using atk_node::NodeObject;
using atk_node::NodeOf;
using atk_node::Self;

namespace atk_node {

// Null both for a cut object and for an id the source does not know, so callers test the result
// before they go on. A result that is not null also proves that source is set, which is why the
// methods below then use source without a second test.
const WindowNode* NodeOf(gpointer object)
{
    NodeObject* self = Self(object);
    return self->source ? self->source->Node(self->id) : nullptr;
}

// Parts come before children, and this order is the child index ATK sees: with 2 parts and 3
// children, index 2 is the first child. GetNChildren, RefChild and GetIndexInParent have to agree
// on it. The pointers lead into node's own lists, so they are for use within one call and must not
// be stored.
std::vector<const WindowNode*> ChildrenOf(const WindowNode& node)
{
    std::vector<const WindowNode*> children;
    for (const WindowNode& part : node.parts) children.push_back(&part);
    for (const WindowNode& child : node.children) children.push_back(&child);
    return children;
}

// Finds the object of any node of the same window; object merely supplies the source. A null node
// passes through as null, so the result of a failed lookup can be handed in directly. The object
// is borrowed, and methods that must return a reference add one themselves.
AtkObject* Sibling(gpointer object, const WindowNode* node)
{
    NodeObject* self = Self(object);
    return node && self->source ? self->source->ObjectOf(node->id) : nullptr;
}

}  // namespace atk_node

namespace {

using atk_node::ChildrenOf;
using atk_node::Sibling;

// Powers of two, as the bits are added up to one number that is TypeOf's key and ends the type's
// name.
enum Interface : unsigned {
    Component = 1,
    Action = 2,
    Text = 4,
    Value = 8,
    Table = 16,
    TableCell = 32,
    Selection = 64,
    Window = 128,
};

// The action counts as well as the role, so two buttons can need different types: one with an
// action gives 1 + 2 = 3, one without gives 1.
unsigned InterfacesOf(const WindowNode& node)
{
    unsigned interfaces = Component;
    if (node.action != NodeAction::None) interfaces |= Action;
    if (HasAtkText(node)) interfaces |= Text;
    switch (node.role) {
    case NodeRole::Window:
    case NodeRole::Dialog: interfaces |= Window; break;
    case NodeRole::ProgressBar: interfaces |= Value; break;
    // The grid's selection is its table's: a selection interface would make its cell editor
    // a child that is not selected.
    case NodeRole::Table: interfaces |= Table; break;
    // Text was already added above, so a cell without an action comes to 1 + 4 + 32 = 37.
    case NodeRole::Cell: interfaces |= TableCell; break;
    case NodeRole::PageTabList: interfaces |= Selection; break;
    default: break;
    }
    return interfaces;
}

AtkRole RoleOf(const WindowNode& node)
{
    switch (node.role) {
    case NodeRole::Window: return ATK_ROLE_FRAME;
    case NodeRole::Dialog: return ATK_ROLE_ALERT;  // only message boxes are
    case NodeRole::MenuBar: return ATK_ROLE_MENU_BAR;
    // Tested at each call: an item that gains parts becomes a menu without needing another object,
    // as parts play no role in InterfacesOf.
    case NodeRole::MenuItem: return node.parts.empty() ? ATK_ROLE_MENU_ITEM : ATK_ROLE_MENU;
    case NodeRole::ToolBar: return ATK_ROLE_TOOL_BAR;
    case NodeRole::Button: return ATK_ROLE_PUSH_BUTTON;
    case NodeRole::PageTabList: return ATK_ROLE_PAGE_TAB_LIST;
    case NodeRole::PageTab: return ATK_ROLE_PAGE_TAB;
    case NodeRole::Page: return ATK_ROLE_PANEL;
    case NodeRole::Pane: return ATK_ROLE_PANEL;
    case NodeRole::Label: return ATK_ROLE_LABEL;
    case NodeRole::Edit: return ATK_ROLE_ENTRY;
    case NodeRole::Table: return ATK_ROLE_TABLE;
    case NodeRole::Row: return ATK_ROLE_TABLE_ROW;
    case NodeRole::ColumnHeader: return ATK_ROLE_COLUMN_HEADER;
    case NodeRole::Cell: return ATK_ROLE_TABLE_CELL;
    case NodeRole::StatusBar: return ATK_ROLE_STATUSBAR;
    case NodeRole::StatusPanel: return ATK_ROLE_LABEL;
    case NodeRole::ProgressBar: return ATK_ROLE_PROGRESS_BAR;
    }
    return ATK_ROLE_PANEL;
}

// The action's name for scripts, and as the Dutch edition of the desktop says it.
struct ActionNames {
    const char* name;
    const char* localized;
};

// The names are literals, so the pointers stay valid for ATK's callers, who borrow them. None
// gives null names, which both getters pass on.
ActionNames ActionNamesOf(NodeAction action)
{
    switch (action) {
    case NodeAction::Press: return {"press", "Drukken"};
    case NodeAction::Switch: return {"switch", "Schakelen"};
    case NodeAction::Execute: return {"activate", "Uitvoeren"};
    case NodeAction::None: break;
    }
    return {nullptr, nullptr};
}

// The class above ScholingNode, which Finalize needs to chain up.
gpointer parentClass = nullptr;

// AtkObject

const gchar* GetName(AtkObject* object)
{
    const WindowNode* node = NodeOf(object);
    if (!node) return nullptr;
    *Self(object)->name = node->label;
    // ATK borrows this pointer, so the label is copied into the object first. It lasts until the
    // next GetName on the same object or the object's end, even if the tree drops the node in
    // between.
    return Self(object)->name->c_str();
}

const gchar* GetDescription(AtkObject*)
{
    return "";
}

AtkObject* GetParent(AtkObject* object)
{
    NodeObject* self = Self(object);
    if (!self->source) return nullptr;
    if (const WindowNode* parent = self->source->ParentOf(self->id)) return self->source->ObjectOf(parent->id);
    // A node without a parent is the root, which hangs under the application object.
    return self->source->Application();
}

gint GetNChildren(AtkObject* object)
{
    const WindowNode* node = NodeOf(object);
    return node ? static_cast<gint>(node->parts.size() + node->children.size()) : 0;
}

AtkObject* RefChild(AtkObject* object, gint index)
{
    const WindowNode* node = NodeOf(object);
    if (!node || index < 0) return nullptr;
    const auto children = ChildrenOf(*node);
    if (index >= static_cast<gint>(children.size())) return nullptr;
    // ObjectOf lends its object while ref_child must give the caller a reference, hence the
    // g_object_ref below.
    AtkObject* child = Sibling(object, children[static_cast<std::size_t>(index)]);
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint GetIndexInParent(AtkObject* object)
{
    NodeObject* self = Self(object);
    if (!self->source) return -1;
    if (const WindowNode* parent = self->source->ParentOf(self->id)) {
        const auto siblings = ChildrenOf(*parent);
        for (std::size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i]->id == self->id) return static_cast<gint>(i);
        return -1;
    }
    AtkObject* application = self->source->Application();
    // The root is not in any node's lists, so its index is its place among the application's
    // windows. The reference can be dropped before the test, as only the pointer's value is
    // compared.
    for (gint i = 0; i < atk_object_get_n_accessible_children(application); ++i) {
        AtkObject* window = atk_object_ref_accessible_child(application, i);
        g_object_unref(window);
        if (window == object) return i;
    }
    return -1;
}

AtkRole GetRole(AtkObject* object)
{
    const WindowNode* node = NodeOf(object);
    return node ? RoleOf(*node) : ATK_ROLE_INVALID;
}

AtkStateSet* RefStateSet(AtkObject* object)
{
    AtkStateSet* set = atk_state_set_new();
    NodeObject* self = Self(object);
    const WindowNode* node = NodeOf(object);
    if (!node) {
        // Defunct stands alone: there is no node to read other states from, and source may be
        // null.
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    const NodeStates& states = node->states;
    const bool window = node->role == NodeRole::Window || node->role == NodeRole::Dialog;
    if (!states.unavailable) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    if (!states.invisible) {
        atk_state_set_add_state(set, ATK_STATE_VISIBLE);
        // Visible is the node's own state, showing also needs the window to be shown, so a node in
        // a hidden window can be visible without showing.
        if (self->source->WindowShown()) atk_state_set_add_state(set, ATK_STATE_SHOWING);
    }
    if (states.focusable) atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    if (states.focused) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    if (states.selectable) atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
    if (states.selected) atk_state_set_add_state(set, ATK_STATE_SELECTED);
    if (window && self->source->WindowActive()) atk_state_set_add_state(set, ATK_STATE_ACTIVE);
    if (window) atk_state_set_add_state(set, ATK_STATE_MODAL);
    if (node->role == NodeRole::Edit) {
        if (!states.readOnly) atk_state_set_add_state(set, ATK_STATE_EDITABLE);
        if (states.readOnly) atk_state_set_add_state(set, ATK_STATE_READ_ONLY);
        // The present text decides: a value with a line break is multi-line, an empty one
        // single-line, so this state can change with the contents.
        atk_state_set_add_state(set, node->value.find('\n') == std::string::npos ? ATK_STATE_SINGLE_LINE
                                                                                 : ATK_STATE_MULTI_LINE);
    }
    return set;
}

// AtkComponent

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coordinates)
{
    *x = *y = *width = *height = 0;
    const WindowNode* node = NodeOf(component);
    if (!node) return;
    NodeObject* self = Self(component);
    Rect rect = self->source->OnScreen(*node);
    if (coordinates == ATK_XY_WINDOW || coordinates == ATK_XY_PARENT) {
        const WindowNode* base = coordinates == ATK_XY_PARENT ? self->source->ParentOf(self->id) : nullptr;
        // Window coordinates start at node 0, the root. The root asked for its place in its parent
        // also lands here and is measured against itself, which gives 0, 0.
        if (!base) base = self->source->Node(0);
        const Rect origin = base ? self->source->OnScreen(*base) : Rect{};
        // A node at 340, 260 in a window at 300, 200 comes out at 40, 60; its size stays the same.
        rect = rect.Offset(-origin.left, -origin.top);
    }
    *x = rect.left;
    *y = rect.top;
    *width = rect.Width();
    *height = rect.Height();
}

// The deepest showing node whose bounds hold the point.
const WindowNode* NodeAt(AtkNodeSource& source, const WindowNode& node, Point p)
{
    // Goes backwards, so where bounds overlap the last in ChildrenOf's order wins, and a child
    // comes before a part. The search goes down into the first match and does not return to try
    // others, so a child that sticks out of its parent is found only where the parent holds the
    // point too.
    const auto children = ChildrenOf(node);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!(*it)->states.invisible && source.OnScreen(**it).Contains(p)) return NodeAt(source, **it, p);
    return &node;
}

AtkObject* RefAccessibleAtPoint(AtkComponent* component, gint x, gint y, AtkCoordType coordinates)
{
    const WindowNode* node = NodeOf(component);
    if (!node) return nullptr;
    AtkNodeSource& source = *Self(component)->source;
    Point p{x, y};
    if (coordinates == ATK_XY_WINDOW) {
        // Bounds are compared on the screen, so a window point is moved first: 40, 60 in a window
        // at 300, 200 becomes 340, 260.
        if (const WindowNode* root = source.Node(0)) p = p + source.OnScreen(*root).TopLeft();
    }
    // NodeAt answers with its starting node when no child matches, so a point outside that node
    // has to be turned away here.
    if (!source.OnScreen(*node).Contains(p)) return nullptr;
    AtkObject* found = source.ObjectOf(NodeAt(source, *node, p)->id);
    return found ? ATK_OBJECT(g_object_ref(found)) : nullptr;
}

AtkLayer GetLayer(AtkComponent* component)
{
    const WindowNode* node = NodeOf(component);
    return node && (node->role == NodeRole::Window || node->role == NodeRole::Dialog) ? ATK_LAYER_WINDOW
                                                                                      : ATK_LAYER_WIDGET;
}

void InitComponent(gpointer iface, gpointer)
{
    auto* component = static_cast<AtkComponentIface*>(iface);
    component->get_extents = GetExtents;
    component->ref_accessible_at_point = RefAccessibleAtPoint;
    component->get_layer = GetLayer;
}

// AtkAction

gint GetNActions(AtkAction* action)
{
    const WindowNode* node = NodeOf(action);
    // The interface was fixed when the object was made, but the action is read now and may have
    // become None since; the count is then 0.
    return node && node->action != NodeAction::None ? 1 : 0;
}

gboolean DoAction(AtkAction* action, gint index)
{
    const WindowNode* node = NodeOf(action);
    if (!node || index != 0 || node->action == NodeAction::None) return FALSE;
    // Later, from the window's own loop: what the action starts (a page change, a question)
    // must not run inside the caller's request.
    Self(action)->source->Act(node->id);
    // True means that the action was handed to the source, not that it has run.
    return TRUE;
}

const gchar* GetActionName(AtkAction* action, gint index)
{
    const WindowNode* node = NodeOf(action);
    return node && index == 0 ? ActionNamesOf(node->action).name : nullptr;
}

const gchar* GetLocalizedActionName(AtkAction* action, gint index)
{
    const WindowNode* node = NodeOf(action);
    return node && index == 0 ? ActionNamesOf(node->action).localized : nullptr;
}

void InitAction(gpointer iface, gpointer)
{
    auto* action = static_cast<AtkActionIface*>(iface);
    action->get_n_actions = GetNActions;
    action->do_action = DoAction;
    action->get_name = GetActionName;
    action->get_localized_name = GetLocalizedActionName;
}

// The window interface has only its signals.
void InitWindow(gpointer, gpointer) {}

// The object types

void InstanceInit(GTypeInstance* instance, gpointer)
{
    NodeObject* self = Self(instance);
    // GObject runs this for the derived types too, which have no instance function of their own,
    // so name is allocated once per object. Until NewAtkNode sets the source, the object answers
    // as defunct.
    self->source = nullptr;
    self->id = 0;
    self->name = new std::string;
}

void Finalize(GObject* object)
{
    // GObject frees the instance's memory without running C++ destructors, so name is deleted by
    // hand. The parent's finalize comes after it, as it takes down the rest of the object.
    delete Self(object)->name;
    G_OBJECT_CLASS(parentClass)->finalize(object);
}

void ClassInit(gpointer klass, gpointer)
{
    // Runs for ScholingNode alone; derived types start from a copy of its filled class. If it ran
    // for a derived type, parentClass would become ScholingNode and Finalize would call itself
    // without end.
    parentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    auto* atkClass = ATK_OBJECT_CLASS(klass);
    atkClass->get_name = GetName;
    atkClass->get_description = GetDescription;
    atkClass->get_parent = GetParent;
    atkClass->get_n_children = GetNChildren;
    atkClass->ref_child = RefChild;
    atkClass->get_index_in_parent = GetIndexInParent;
    atkClass->get_role = GetRole;
    atkClass->ref_state_set = RefStateSet;
}

GType BaseType()
{
    // The static makes the registration happen once, as GObject refuses a second type of the same
    // name.
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(AtkObjectClass);
        info.class_init = ClassInit;
        info.instance_size = sizeof(NodeObject);
        info.instance_init = InstanceInit;
        return g_type_register_static(ATK_TYPE_OBJECT, "ScholingNode", &info, GTypeFlags(0));
    }();
    return type;
}

// One type per set of interfaces, as GObject fixes them per type.
GType TypeOf(unsigned interfaces)
{
    static std::map<unsigned, GType> types;
    if (const auto found = types.find(interfaces); found != types.end()) return found->second;
    GTypeInfo info{};
    info.class_size = sizeof(AtkObjectClass);
    info.instance_size = sizeof(NodeObject);
    // An edit without an action has bits 1 + 4 = 5 and gets the type ScholingNode5.
    const std::string name = "ScholingNode" + std::to_string(interfaces);
    const GType type = g_type_register_static(BaseType(), name.c_str(), &info, GTypeFlags(0));
    const struct {
        Interface bit;
        GType iface;
        GInterfaceInitFunc init;
    } table[] = {
        {Component, ATK_TYPE_COMPONENT, InitComponent},
        {Action, ATK_TYPE_ACTION, InitAction},
        {Text, ATK_TYPE_TEXT, atk_node::InitText},
        {Value, ATK_TYPE_VALUE, atk_node::InitValue},
        {Table, ATK_TYPE_TABLE, atk_node::InitTable},
        {TableCell, ATK_TYPE_TABLE_CELL, atk_node::InitTableCell},
        {Selection, ATK_TYPE_SELECTION, atk_node::InitSelection},
        {Window, ATK_TYPE_WINDOW, InitWindow},
    };
    for (const auto& entry : table) {
        if (!(interfaces & entry.bit)) continue;
        GInterfaceInfo iface{entry.init, nullptr, nullptr};
        // GObject takes interfaces for a type only before its class is set up, so they are added
        // here, before the type is handed out and an instance can be made.
        g_type_add_interface_static(type, entry.iface, &iface);
    }
    types.emplace(interfaces, type);
    return type;
}

}  // namespace

bool HasAtkText(const WindowNode& node)
{
    return node.role == NodeRole::Edit || node.role == NodeRole::Cell;
}

AtkObject* NewAtkNode(AtkNodeSource& source, const WindowNode& node)
{
    auto* object = static_cast<AtkObject*>(g_object_new(TypeOf(InterfacesOf(node)), nullptr));
    NodeObject* self = Self(object);
    self->source = &source;
    self->id = node.id;
    object->role = RoleOf(node);
    return object;
}

bool AtkNodeFits(AtkObject* object, const WindowNode& node)
{
    // Compares whole types, so an interface too many is as much a misfit as one too few. A changed
    // role alone can still fit: a label and a status panel without actions both have component
    // only.
    return G_OBJECT_TYPE(object) == TypeOf(InterfacesOf(node));
}

void CutAtkNode(AtkObject* object)
{
    // Cleared before the signal goes out, so a listener that reads the object during the signal
    // already finds it defunct.
    Self(object)->source = nullptr;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
}

}  // namespace scholing
