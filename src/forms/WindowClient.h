#pragma once
// What a backend's native window tells the toolkit. The toolkit implements it (one per form);
// a backend only translates its window system's messages into these calls, on the UI thread,
// and never routes, focuses or paints controls itself.
//
// Coordinates are the window's surface: the drawable area below the title bar, which holds the
// form's menu bar and client area. Calls must not let an exception out: the toolkit's
// dispatcher catches everything a handler raises.
//
// Final: this interface changes only by additions.

#include "forms/Geometry.h"
#include "forms/Keys.h"
#include "forms/WindowNode.h"

namespace scholing {

class Canvas;

enum class MouseButton { Left, Right, Middle };

// The window system's own commands, told before they take effect.
enum class SystemCommand {
    Close,       // the close box, Alt+F4, "Close" of the system menu
    SystemMenu,  // the system menu opens (mouse on the icon, Alt+Space)
    Move,        // a drag of the title bar or "Move" of the system menu
    ContextHelp, // the help button of the title bar
    MenuKey,     // the keyboard's access to the menu bar (F10, Alt alone)
};

class WindowClient {
public:
    virtual ~WindowClient() = default;

    // Paint the part dirty of the surface; canvas covers the whole surface, clipped to dirty.
    virtual void Paint(Canvas& canvas, const Rect& dirty) = 0;

    // A key going down (Windows virtual-key code); auto-repeat sends it again.
    virtual void KeyDown(int virtualKey, ShiftState shift) = 0;
    virtual void KeyUp(int virtualKey, ShiftState shift) = 0;
    // The character a key typed, as one Windows-1252 byte; sent after its KeyDown.
    virtual void Char(unsigned char character) = 0;

    virtual void MouseDown(Point p, MouseButton button, ShiftState shift) = 0;
    virtual void MouseUp(Point p, MouseButton button, ShiftState shift) = 0;
    virtual void MouseMove(Point p, ShiftState shift) = 0;
    virtual void MouseLeave() = 0;

    virtual void Activated() = 0;
    virtual void Deactivated() = 0;
    // The window's outer top-left corner moved to topLeft (screen pixels); also reported when
    // the toolkit itself moved it.
    virtual void Moved(Point topLeft) = 0;
    // The surface got a new size; also reported when the toolkit itself resized the window.
    virtual void Resized(Size surface) = 0;

    // Returns true when the window system is to carry the command out as usual; false when
    // the toolkit has handled it (the close box starts the form's own close) or drops it.
    virtual bool SystemCommandRequested(SystemCommand command) = 0;

    // The window as it stands, as the tree of nodes that assistive technology reads.
    virtual WindowNode DescribeTree() { return {}; }
    // What a click on the node of that id does; nothing when there is no such node now.
    virtual void DoDefaultAction(int /*nodeId*/) {}
};

}  // namespace scholing
