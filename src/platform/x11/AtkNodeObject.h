#pragma once
// Inside the node objects of AtkNode.h: the instance every object type shares, and the
// interfaces of their content (text, value, table, table cell, selection) for AtkNode.cpp to
// add to the types that have them.

#include <string>
#include <vector>

#include <atk/atk.h>

#include "platform/x11/AtkNode.h"

namespace scholing::atk_node {

struct NodeObject {
    AtkObject parent;
    AtkNodeSource* source;  // null once the node is gone
    int id;
    std::string* name;  // what get_name last gave, kept alive for its caller
};

inline NodeObject* Self(gpointer object)
{
    return reinterpret_cast<NodeObject*>(object);
}

// The object's node as the tree stands; null when it is gone.
const WindowNode* NodeOf(gpointer object);
// The parts and then the child controls, as the object's children.
std::vector<const WindowNode*> ChildrenOf(const WindowNode& node);
// The object of another node of the same window, borrowed.
AtkObject* Sibling(gpointer object, const WindowNode* node);

void InitText(gpointer iface, gpointer);
void InitValue(gpointer iface, gpointer);
void InitTable(gpointer iface, gpointer);
void InitTableCell(gpointer iface, gpointer);
void InitSelection(gpointer iface, gpointer);

}  // namespace scholing::atk_node
