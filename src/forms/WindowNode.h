#pragma once
// The window as it stands, as a tree of what it shows: one node per control and one per part
// a control draws of its own (a grid's rows and cells, a page control's tabs, a status bar's
// panels, the menu's items). The text of `describe` and what assistive technology is told are
// both read from this one tree, so they cannot disagree.

#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "forms/Geometry.h"

namespace scholing {

enum class NodeRole {
    Window,
    Dialog,
    MenuBar,
    MenuItem,
    ToolBar,
    Button,
    PageTabList,
    PageTab,
    Page,
    Pane,
    Label,
    Edit,
    Table,
    Row,
    ColumnHeader,
    Cell,
    StatusBar,
    StatusPanel,
    ProgressBar,
};

// What a click on the node does, as assistive technology offers it.
enum class NodeAction { None, Press, Switch, Execute };

struct NodeStates {
    bool focused = false;
    bool focusable = false;
    bool readOnly = false;
    bool selected = false;
    bool selectable = false;
    bool unavailable = false;  // disabled, or on a disabled parent
    bool invisible = false;    // a hidden page, a menu item in a closed drop-down

    bool operator==(const NodeStates&) const = default;
};

// A text the node shows, in the colours it is drawn on and in where they differ from its node's.
struct ShownText {
    std::string text;
    std::optional<Color> background;
    std::optional<Color> foreground;
    bool current = false;  // the active page's tab, the current cell

    bool operator==(const ShownText&) const = default;
};

struct WindowNode {
    // Unique in the window and the same for as long as its control lives: the control's place
    // among all controls of the form (0 the form), with the part's place within its control
    // (from 1) shifted above PartShift.
    int id = 0;
    std::string name;       // the component's name; empty for a part or a control without one
    std::string className;  // the control's class; empty for a part
    NodeRole role = NodeRole::Pane;
    NodeAction action = NodeAction::None;
    Rect bounds;            // in the form's client coordinates: the menu bar lies above 0
    std::string label;      // what it is called: its caption, else the label beside it
    std::string value;      // an edit's text or a cell's amount as shown
    NodeStates states;
    int row = 0;            // a grid row's row of the set, from 1; 0 for the title row
    // A control's own colours, named only where they differ from its parent's.
    std::optional<Color> background;
    std::optional<Color> foreground;
    std::vector<ShownText> texts;        // what it shows of its own, its parts' texts apart
    std::vector<ShownText> parentTexts;  // what it paints on its parent's surface
    std::vector<WindowNode> parts;       // what it draws of its own: rows, cells, tabs, panels, items
    std::vector<WindowNode> children;    // the controls on it; hidden ones only as an invisible page

    static constexpr int PartShift = 12;  // room for the controls' places below it

    bool operator==(const WindowNode&) const = default;
};

}  // namespace scholing
