// Finding nodes in a window's tree and telling what changed between two trees of one window.

#include <unordered_map>

#include "forms/WindowTree.h"

namespace scholing {

// Searches depth first, parts before children. The result points into tree and is valid only as
// long as that tree is.
const WindowNode* FindNode(const WindowNode& tree, int id)
{
    if (tree.id == id) return &tree;
    for (const auto* nodes : {&tree.parts, &tree.children})
        for (const WindowNode& node : *nodes)
            if (const WindowNode* found = FindNode(node, id)) return found;
    return nullptr;
}

const WindowNode* FocusedNode(const WindowNode& tree)
{
    // Looking below before testing the node itself makes the deepest one win: with both a grid and
    // its cell focused, the cell is returned.
    for (const auto* nodes : {&tree.parts, &tree.children})
        for (const WindowNode& node : *nodes)
            if (const WindowNode* found = FocusedNode(node)) return found;
    return tree.states.focused ? &tree : nullptr;
}

namespace {

// The index holds pointers into the tree, which must therefore outlive it.
void Index(const WindowNode& node, std::unordered_map<int, const WindowNode*>& index)
{
    index.emplace(node.id, &node);
    for (const auto* nodes : {&node.parts, &node.children})
        for (const WindowNode& child : *nodes) Index(child, index);
}

bool SameStates(NodeStates a, NodeStates b)
{
    // Both states are copies, so levelling the focus here leaves the trees as they are.
    a.focused = b.focused;  // told as a focus event of its own
    return a.focusable == b.focusable && a.readOnly == b.readOnly && a.selected == b.selected &&
           a.selectable == b.selectable && a.unavailable == b.unavailable && a.invisible == b.invisible;
}

void Compare(const WindowNode& after, const std::unordered_map<int, const WindowNode*>& before,
             std::vector<NodeChange>& changes)
{
    // A node that is new in after yields no change of its own, but the walk still goes on below
    // it. Nodes that vanished are not told either.
    if (const auto found = before.find(after.id); found != before.end()) {
        const WindowNode& old = *found->second;
        if (old.label != after.label) changes.push_back({NodeEvent::NameChange, after.id});
        if (old.value != after.value) changes.push_back({NodeEvent::ValueChange, after.id});
        if (!SameStates(old.states, after.states)) changes.push_back({NodeEvent::StateChange, after.id});
        // Told only on becoming selected, and in addition to the state change: a cell newly
        // selected gives StateChange and then Selection, one that loses it only StateChange.
        if (after.states.selected && !old.states.selected) changes.push_back({NodeEvent::Selection, after.id});
    }
    for (const auto* nodes : {&after.parts, &after.children})
        for (const WindowNode& child : *nodes) Compare(child, before, changes);
}

}  // namespace

std::vector<NodeChange> NodeChanges(const WindowNode& before, const WindowNode& after)
{
    std::unordered_map<int, const WindowNode*> index;
    Index(before, index);
    std::vector<NodeChange> changes;
    Compare(after, index, changes);
    const WindowNode* focusBefore = FocusedNode(before);
    const WindowNode* focusAfter = FocusedNode(after);
    // Focus that disappears altogether gives no event. A focused node that is new is told here,
    // although Compare passes it over.
    if (focusAfter && (!focusBefore || focusBefore->id != focusAfter->id))
        changes.push_back({NodeEvent::Focus, focusAfter->id});
    return changes;
}

}  // namespace scholing
