/*
 * Builds the tree of nodes for a form and carries out a node's action. A TreeBuilder first numbers
 * all controls, then describes the form and, recursively, what lies on it, handing down the
 * colours and the visible client area. With a cache, a control is painted anew only when no
 * description for the same place is kept. Ids, default labels and children are filled in
 * afterwards on a copy, as they depend on other controls. DoNodeAction goes the other way and
 * turns a node back into a menu click or mouse input.
 */
#include "forms/WindowTree.h"

#include <unordered_map>

#include "forms/Application.h"
#include "forms/ControlDrawing.h"
#include "forms/Form.h"
#include "forms/MainMenu.h"
#include "forms/MenuItem.h"
#include "forms/NodeBuilder.h"
#include "forms/WindowTreeCache.h"

namespace scholing {

namespace {

std::string Joined(const std::vector<ShownText>& texts, const char* separator)
{
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) joined += (i ? separator : "") + texts[i].text;
    return joined;
}

// Every control of the form in one order that does not depend on what shows: its place there
// is its node's id.
void Number(const Control& control, std::unordered_map<const Control*, int>& places)
{
    // The size before the insertion is the next free number. A form with A, B on A, and C gets 0,
    // 1, 2 and 3. Hidden controls count too, so hiding one does not shift the others.
    places.emplace(&control, static_cast<int>(places.size()));
    for (const Control* child : control.Children()) Number(*child, places);
}

// Gives the parts of a control's node their ids, depth first, from 1.
void NumberParts(std::vector<WindowNode>& parts, int control, int& next)
{
    for (WindowNode& part : parts) {
        // The control's place fills the low 12 bits and must stay below 4096 to keep clear of the
        // part's number. For control 3 the first part gets 3 + 4096 = 4099. As next is shared by
        // all levels, a row numbered 1 with two cells is followed by row 4.
        part.id = control | (next++ << WindowNode::PartShift);
        NumberParts(part.parts, control, next);
    }
}

class TreeBuilder {
public:
    TreeBuilder(Form& form, WindowTreeCache* cache)
        : form_(form), backend_(form.GetApplication().GetBackend()), cache_(cache)
    {
        // Describing looks places up with at, so the numbering has to be complete before Run.
        Number(form_, places_);
    }

    // The null parent marks the form as the root: it has no colours to inherit and is not cached.
    WindowNode Run() { return Describe(form_, nullptr, form_.ClientRect(), {}); }

private:
    // parentClient: the part of the parent's client area the window shows, in form client
    // coordinates; parentOrigin: where that client area starts.
    WindowNode Describe(Control& control, const NodeColours* parent, const Rect& parentClient, Point parentOrigin)
    {
        const bool isForm = &control == &form_;
        const Rect bounds = isForm ? form_.ClientRect() : control.FormRect();
        // A control partly outside its parent's visible client area is described only by what
        // shows of it.
        const Rect visible = bounds.Intersect(parentClient);
        const Point origin = bounds.TopLeft();
        // The form's own node reads its caption and menu, which change without a painting.
        const bool keeps = cache_ && parent;
        // Everything from outside the control that its description depends on. If the parent
        // moves, is clipped differently or gets another colour, the comparison in Find fails and
        // the control is described again.
        const WindowTreeCache::Place place{visible,
                                           origin,
                                           parentClient,
                                           parentOrigin,
                                           parent ? parent->background : Color{},
                                           parent ? parent->foreground : Color{}};
        const WindowTreeCache::Description* kept = keeps ? cache_->Find(control, place) : nullptr;
        WindowTreeCache::Description described;
        if (!kept) {
            described = DescribeAnew(control, parent, place, bounds);
            if (keeps) cache_->Keep(control, described);
        }
        const WindowTreeCache::Description& description = kept ? *kept : described;

        // The copy leaves the kept description without id or default label, which could go stale
        // when another control changes. Both the node and the label are read out before the
        // children are visited, because describing them alters the cache that kept points into.
        WindowNode node = description.node;
        node.id = places_.at(&control);
        node.label = description.label ? *description.label : DefaultLabel(control, node);
        int next = 1;
        NumberParts(node.parts, node.id, next);

        // DescribeAnew names both colours for the form, so parent is not dereferenced here when it
        // is null.
        const NodeColours own{node.background ? *node.background : parent->background,
                              node.foreground ? *node.foreground : parent->foreground};
        const Rect client = control.ClientRect().Offset(origin.x, origin.y);
        // Other hidden controls are left out of the tree, though they keep their number.
        for (Control* child : control.Children()) {
            if (child->Visible()) {
                node.children.push_back(Describe(*child, &own, client.Intersect(visible), client.TopLeft()));
            } else if (child->DescribedWhileHidden()) {
                node.children.push_back(DescribeHidden(*child));
            }
        }
        return node;
    }

    // Paints the control in memory, once for its own surface and once for what it draws on its
    // parent's, and lets it describe itself from the first drawing. Id, default label and children
    // are left to Describe.
    WindowTreeCache::Description DescribeAnew(Control& control, const NodeColours* parent,
                                              const WindowTreeCache::Place& place, const Rect& bounds)
    {
        const ControlDrawing drawing = ControlDrawing::Of(control, backend_, place.visible, place.origin, false);
        const std::optional<Color> fill = drawing.FillOver(place.visible);
        // A control that fills nothing shows its parent's background; the form has no parent and
        // falls back on its own colour.
        const NodeColours own{fill ? *fill : parent ? parent->background : control.GetColor(), control.GetFont().color};

        WindowTreeCache::Description description{place, {}, std::nullopt};
        WindowNode& node = description.node;
        node.name = control.Name();
        node.className = control.ClassName();
        node.bounds = bounds;
        node.states = States(control);
        // A colour equal to the parent's stays unnamed, and Describe fills it in again from the
        // parent for the children.
        if (!parent || own.background != parent->background) node.background = own.background;
        if (!parent || own.foreground != parent->foreground) node.foreground = own.foreground;

        NodeBuilder builder(node, drawing, own, place.visible, place.origin, backend_);
        control.Describe(builder);
        description.label = builder.Label();
        if (parent) {
            const ControlDrawing onParent =
                ControlDrawing::Of(control, backend_, place.parentClient, place.parentOrigin, true);
            for (const ShownText& item : onParent.Texts()) node.parentTexts.push_back(Against(item, own));
        }
        return description;
    }

    // A control that is kept in the tree while hidden: its place, name and label alone.
    WindowNode DescribeHidden(Control& control)
    {
        WindowNode node;
        node.id = places_.at(&control);
        node.name = control.Name();
        node.className = control.ClassName();
        node.states = States(control);
        node.states.invisible = true;
        // Nothing is painted for a hidden control. Its Describe still runs, over an empty drawing,
        // because the label it gives itself comes from there.
        const ControlDrawing nothing;
        NodeBuilder builder(node, nothing, {}, {}, {}, backend_);
        control.Describe(builder);
        node.label = builder.Label() ? *builder.Label() : DefaultLabel(control, node);
        return node;
    }

    // Sets only what can be asked of any control; the other states keep their default of false
    // here.
    NodeStates States(const Control& control) const
    {
        NodeStates states;
        states.focused = form_.ActiveControl() == &control;
        states.focusable = control.CanFocus();
        states.unavailable = !control.IsEnabled();
        return states;
    }

    // What a control that gives no label of its own is called: the texts it shows, or for an
    // edit or a grid the label beside it, else its name.
    static std::string DefaultLabel(const Control& control, const WindowNode& node)
    {
        // What an edit or a grid shows is its content, not what it is called, so these two skip
        // their own texts. Without a label beside them they end up with the component name, as
        // does a control whose texts are blank.
        if (node.role != NodeRole::Edit && node.role != NodeRole::Table) {
            const std::string shown = Trimmed(Joined(node.texts, " "));
            if (!shown.empty()) return shown;
        } else if (const Control* beside = LabelBeside(control)) {
            // LabelBeside returns only controls that have such a caption, so it can be
            // dereferenced unchecked.
            return Trimmed(*beside->CaptionForNeighbour());
        }
        return control.Name();
    }

    Form& form_;
    const Backend& backend_;
    WindowTreeCache* cache_;
    std::unordered_map<const Control*, int> places_;
};

}  // namespace

WindowNode DescribeWindowTree(Form& form)
{
    return TreeBuilder(form, nullptr).Run();
}

WindowNode DescribeWindowTree(Form& form, WindowTreeCache& cache)
{
    return TreeBuilder(form, &cache).Run();
}

// Uses the same numbering as TreeBuilder, so the id matches the tree as long as the form's
// controls stay the same. A control that is not on the form makes at throw.
int NodeId(const Form& form, const Control& control)
{
    std::unordered_map<const Control*, int> places;
    Number(form, places);
    return places.at(&control);
}

const Control* LabelBeside(const Control& control)
{
    if (!control.Parent()) return nullptr;
    const Control* nearest = nullptr;
    for (const Control* sibling : control.Parent()->Children()) {
        // The label has to end at or before the control's left edge: one ending at 90 counts for
        // an edit starting at 96, one ending at 97 does not.
        if (!sibling->CaptionForNeighbour() || !sibling->Visible() || sibling->BoundsRect().right > control.Left())
            continue;
        const int middle = sibling->BoundsRect().Center().y;
        // The top counts as inside and the bottom does not. For an edit from 40 to 61, a label
        // whose middle is at 49 is on its row, one at 61 is not.
        if (middle < control.Top() || middle >= control.BoundsRect().bottom) continue;
        // The largest right edge is the nearest; on a tie the earlier sibling stays.
        if (!nearest || sibling->BoundsRect().right > nearest->BoundsRect().right) nearest = sibling;
    }
    return nearest;
}

void DoNodeAction(Form& form, const WindowNode& node)
{
    if (node.action == NodeAction::None || node.states.unavailable || node.states.invisible) return;
    if (node.role == NodeRole::MenuItem) {
        // A menu item is looked up by its component name, so a node whose name is no longer found,
        // or is not a menu item, does nothing.
        Component* component = form.FindComponent(node.name);
        if (MenuItem* item = component ? component->AsMenuItem() : nullptr; item && form.Menu())
            form.GetApplication().Dispatch([&] { form.Menu()->ClickItem(*item); });
        return;
    }
    // Bounds count from the client area, while the input counts from the top of the menu bar. A
    // centre of (60, 32) under a bar 20 high is clicked at (60, 52).
    const Point p = node.bounds.Center() + Point{0, form.MenuBarHeight()};
    // Move, press and release at one point follow the order of a real click.
    form.Input().MouseMove(p, {});
    form.Input().MouseDown(p, MouseButton::Left, {});
    form.Input().MouseUp(p, MouseButton::Left, {});
}

}  // namespace scholing
