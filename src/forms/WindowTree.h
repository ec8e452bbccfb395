#pragma once
// Builds the window's tree of nodes (WindowNode.h) by painting every visible control into
// memory and reading back what it shows, so paint handlers run as they do for the screen. Each
// control says what it is (Control::Describe, from what its painting showed); the builder adds
// what every node has.
//
// A control's label: its own caption or painted text; an edit, memo or grid that shows none
// is called after the label beside it (a label on the same parent, to its left, whose middle
// lies within the control's height, the nearest one), a grid's cell editor after its column's
// title, and a control with none of these after its component name.

#include <vector>

#include "forms/WindowNode.h"

namespace scholing {

class Control;
class Form;
class WindowTreeCache;

WindowNode DescribeWindowTree(Form& form);
// The same, describing anew only the controls that changed since cache kept them, and keeping
// what it described there.
WindowNode DescribeWindowTree(Form& form, WindowTreeCache& cache);

// The node of that id in tree, at any depth; null when it is not there.
const WindowNode* FindNode(const WindowNode& tree, int id);

// The deepest node with the keyboard focus; null when nothing has it.
const WindowNode* FocusedNode(const WindowNode& tree);

enum class NodeEvent { NameChange, ValueChange, StateChange, Selection, Focus };
struct NodeChange {
    NodeEvent event;
    int id;
};
// What changed between two trees of the same window, as assistive technology is told it: per
// node that is in both its name, value, states and a selection, then a focus that moved.
std::vector<NodeChange> NodeChanges(const WindowNode& before, const WindowNode& after);

// The id of a control's node, also while the control is hidden.
int NodeId(const Form& form, const Control& control);

// The label standing beside control on its row; null when there is none.
const Control* LabelBeside(const Control& control);

// What a click on the node does, through the form's input as a click there would (a menu item
// through its menu). Does nothing for a node without an action or one that no longer shows.
void DoNodeAction(Form& form, const WindowNode& node);

}  // namespace scholing
