#pragma once
// One node of a window's tree (forms/WindowNode.h) as an AtkObject: the same roles, names,
// values, states, bounds and actions that the Windows side serves through MSAA. An object is
// known by its node's id and reads the node as the tree stands at every call; it offers the
// interfaces its role has (component for all, action, text, value, table, selection, window)
// and, once its node is gone, only the state "defunct".

#include <string>

#include "forms/WindowNode.h"

struct _AtkObject;

namespace scholing {

// What the objects of one window read their nodes from.
class AtkNodeSource {
public:
    virtual const WindowNode* Node(int id) = 0;
    virtual const WindowNode* ParentOf(int id) = 0;
    // The object of the node of that id, borrowed; null when there is no such node.
    virtual _AtkObject* ObjectOf(int id) = 0;
    // The tree's root's parent: the application.
    virtual _AtkObject* Application() = 0;
    // A node's bounds on the screen.
    virtual Rect OnScreen(const WindowNode& node) = 0;
    virtual bool WindowActive() const = 0;
    virtual bool WindowShown() const = 0;
    // The node's action, run later by the window's own loop.
    virtual void Act(int id) = 0;

protected:
    ~AtkNodeSource() = default;
};

// A new object, with one reference, for the node of that id as it stands.
_AtkObject* NewAtkNode(AtkNodeSource& source, const WindowNode& node);
// Whether object's interfaces still fit what node is.
bool AtkNodeFits(_AtkObject* object, const WindowNode& node);
// The node is gone: the object answers as defunct from now on.
void CutAtkNode(_AtkObject* object);

// The text the node offers through the text interface; false for a node without one.
bool HasAtkText(const WindowNode& node);

}  // namespace scholing
