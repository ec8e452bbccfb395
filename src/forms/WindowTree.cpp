#include "forms/WindowTree.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "forms/Application.h"
#include "forms/Canvas.h"
#include "forms/DBGrid.h"
#include "forms/Edit.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/MainMenu.h"
#include "forms/Memo.h"
#include "forms/MenuItem.h"
#include "forms/PageControl.h"
#include "forms/ProgressBar.h"
#include "forms/SpeedButton.h"
#include "forms/StatusBar.h"
#include "forms/TabSheet.h"
#include "forms/ToolBar.h"
#include "tablestore/Table.h"

namespace scholing {

namespace {

// A fill or a text as painted, in form client coordinates, cut to the clip in force.
struct Mark {
    bool text = false;
    Rect rect;
    Color color;                      // the fill's colour, the text's colour
    std::optional<Color> background;  // a text's own background
    std::string content;
};

// Keeps what a control paints; lines and pictures show no text and no colour of a state.
class Recorder final : public PaintDevice {
public:
    explicit Recorder(const Backend& backend) : backend_(backend) {}

    void SetClip(const Rect& clip) override { clip_ = clip; }
    void FillRect(const Rect& rect, Color color) override { Add({false, rect, color, std::nullopt, {}}); }
    void DrawLine(Point, Point, Color, int) override {}
    void DrawText(Point origin, const std::string& text, const Font& font, std::optional<Color> background) override
    {
        const Size size = MeasureText(text, font);
        Add({true, Rect::FromBounds(origin.x, origin.y, size.width, size.height), font.color, background, text});
    }
    void DrawImage(Point, const Image&) override {}
    Size MeasureText(const std::string& text, const Font& font) const override
    {
        return backend_.MeasureText(text, font);
    }

    std::vector<Mark> Take() { return std::move(marks_); }

private:
    void Add(Mark mark)
    {
        mark.rect = mark.rect.Intersect(clip_);
        if (!mark.rect.IsEmpty()) marks_.push_back(std::move(mark));
    }

    const Backend& backend_;
    Rect clip_;
    std::vector<Mark> marks_;
};

bool Covers(const Rect& outer, const Rect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// One control's painting, read back as the picture shows it.
class Drawing {
public:
    explicit Drawing(std::vector<Mark> marks) : marks_(std::move(marks)), shown_(marks_.size())
    {
        // A later fill, or text on a background of its own, over all of a text hides it.
        for (std::size_t i = 0; i < marks_.size(); ++i) {
            shown_[i] = marks_[i].text;
            for (std::size_t later = i + 1; shown_[i] && later < marks_.size(); ++later)
                if (Opaque(marks_[later]) && Covers(marks_[later].rect, marks_[i].rect)) shown_[i] = false;
        }
    }

    // The texts nothing painted over, in the order painted.
    std::vector<ShownText> Texts() const
    {
        std::vector<ShownText> items;
        for (std::size_t i = 0; i < marks_.size(); ++i)
            if (shown_[i]) items.push_back(TextItem(i));
        return items;
    }

    // The first shown text whose middle lies in area; else no text, on the colour there.
    ShownText In(const Rect& area) const
    {
        for (std::size_t i = 0; i < marks_.size(); ++i)
            if (shown_[i] && area.Contains(marks_[i].rect.Center())) return TextItem(i);
        return {{}, ColourAt(area.Center(), marks_.size()), std::nullopt, false};
    }

    // The colour of the first fill over all of area: what a control fills itself with.
    std::optional<Color> FillOver(const Rect& area) const
    {
        if (area.IsEmpty()) return std::nullopt;
        for (const Mark& mark : marks_)
            if (!mark.text && Covers(mark.rect, area)) return mark.color;
        return std::nullopt;
    }

private:
    static bool Opaque(const Mark& mark) { return !mark.text || mark.background; }

    ShownText TextItem(std::size_t index) const
    {
        const Mark& mark = marks_[index];
        return {mark.content, mark.background ? mark.background : ColourAt(mark.rect.Center(), index), mark.color,
                false};
    }

    // What was painted last at p before the mark at index.
    std::optional<Color> ColourAt(Point p, std::size_t before) const
    {
        for (std::size_t i = before; i-- > 0;) {
            const Mark& mark = marks_[i];
            if (Opaque(mark) && mark.rect.Contains(p)) return mark.text ? *mark.background : mark.color;
        }
        return std::nullopt;
    }

    std::vector<Mark> marks_;
    std::vector<bool> shown_;  // per mark: a text the picture shows
};

struct Colours {
    Color background;
    Color foreground;
};

std::string ClassName(const Control& control)
{
    const char* mangled = typeid(control).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Joined(const std::vector<ShownText>& texts, const char* separator)
{
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) joined += (i ? separator : "") + texts[i].text;
    return joined;
}

// A text's colours named only where they differ from its control's.
ShownText Against(ShownText item, const Colours& control)
{
    if (item.background == control.background) item.background.reset();
    if (item.foreground == control.foreground) item.foreground.reset();
    return item;
}

// Every control of the form in one order that does not depend on what shows: its place there
// is its node's id.
void Number(const Control& control, std::unordered_map<const Control*, int>& places)
{
    places.emplace(&control, static_cast<int>(places.size()));
    for (const Control* child : control.Children()) Number(*child, places);
}

// Gives the parts of a control's node their ids, depth first, from 1.
void NumberParts(std::vector<WindowNode>& parts, int control, int& next)
{
    for (WindowNode& part : parts) {
        part.id = control | (next++ << WindowNode::PartShift);
        NumberParts(part.parts, control, next);
    }
}

class TreeBuilder {
public:
    explicit TreeBuilder(Form& form) : form_(form), backend_(form.GetApplication().GetBackend())
    {
        Number(form_, places_);
    }

    WindowNode Run() { return Describe(form_, nullptr, form_.ClientRect(), {}); }

private:
    // parentClient: the part of the parent's client area the window shows, in form client
    // coordinates; parentOrigin: where that client area starts.
    WindowNode Describe(Control& control, const Colours* parent, const Rect& parentClient, Point parentOrigin)
    {
        const bool isForm = &control == &form_;
        const Rect bounds = isForm ? form_.ClientRect() : control.FormRect();
        const Rect visible = bounds.Intersect(parentClient);
        const Point origin = bounds.TopLeft();
        const Drawing drawing(PaintOf(control, visible, origin, false));

        const std::optional<Color> fill = drawing.FillOver(visible);
        const Colours own{fill ? *fill : parent ? parent->background : control.GetColor(), control.GetFont().color};

        WindowNode node;
        node.id = places_.at(&control);
        node.name = control.Name();
        node.className = ClassName(control);
        node.bounds = bounds;
        node.states = States(control);
        if (!parent || own.background != parent->background) node.background = own.background;
        if (!parent || own.foreground != parent->foreground) node.foreground = own.foreground;

        const auto inControl = [&](const Rect& area) { return area.Offset(origin.x, origin.y).Intersect(visible); };
        const auto add = [&](const ShownText& item) { node.texts.push_back(Against(item, own)); };
        if (isForm) {
            node.role = NodeRole::Window;
            add({form_.Caption(), std::nullopt, std::nullopt, false});
            if (form_.Menu()) node.parts.push_back(MenuBar(*form_.Menu()));
        } else if (auto* grid = dynamic_cast<DBGrid*>(&control)) {
            node.role = NodeRole::Table;
            AddGrid(node, *grid, drawing, own, inControl(grid->DataArea()), origin);
        } else if (auto* bar = dynamic_cast<StatusBar*>(&control)) {
            node.role = NodeRole::StatusBar;
            if (!bar->SimplePanel())
                for (int i = 0; i < bar->PanelCount(); ++i) {
                    WindowNode panel = Part(NodeRole::StatusPanel, bar->PanelRect(i).Offset(origin.x, origin.y));
                    panel.texts.push_back(Against(drawing.In(inControl(bar->PanelRect(i))), own));
                    panel.label = Trimmed(panel.texts.front().text);
                    node.parts.push_back(std::move(panel));
                }
        } else if (auto* pages = dynamic_cast<PageControl*>(&control)) {
            node.role = NodeRole::PageTabList;
            for (int i = 0; i < pages->PageCount(); ++i) {
                WindowNode tab = Part(NodeRole::PageTab, pages->TabRect(i).Offset(origin.x, origin.y));
                ShownText item = drawing.In(inControl(pages->TabRect(i)));
                item.current = i == pages->ActivePageIndex();
                tab.label = Trimmed(item.text);
                tab.states.selectable = true;
                tab.states.selected = item.current;
                tab.states.unavailable = node.states.unavailable;
                tab.action = NodeAction::Switch;
                tab.texts.push_back(Against(item, own));
                node.parts.push_back(std::move(tab));
            }
        } else if (auto* memo = dynamic_cast<Memo*>(&control)) {
            node.role = NodeRole::Edit;
            node.states.readOnly = true;
            Recorder measuring(backend_);
            Canvas canvas(measuring, {});
            for (const std::string& line : memo->DisplayLines(canvas)) add({line, std::nullopt, std::nullopt, false});
            node.value = Joined(node.texts, "\n");
        } else if (auto* edit = dynamic_cast<Edit*>(&control)) {
            node.role = NodeRole::Edit;
            node.states.readOnly = edit->ReadOnly();
            add(drawing.In(visible));
            node.value = node.texts.front().text;
        } else {
            node.role = dynamic_cast<Label*>(&control)         ? NodeRole::Label
                        : dynamic_cast<SpeedButton*>(&control) ? NodeRole::Button
                        : dynamic_cast<ToolBar*>(&control)     ? NodeRole::ToolBar
                        : dynamic_cast<TabSheet*>(&control)    ? NodeRole::Page
                        : dynamic_cast<ProgressBar*>(&control) ? NodeRole::ProgressBar
                                                               : NodeRole::Pane;
            if (node.role == NodeRole::Button) node.action = NodeAction::Press;
            if (auto* progress = dynamic_cast<ProgressBar*>(&control)) node.value = Percentage(*progress);
            for (const ShownText& item : drawing.Texts()) add(item);
        }
        if (!isForm)
            for (const ShownText& item : Drawing(PaintOf(control, parentClient, parentOrigin, true)).Texts())
                node.parentTexts.push_back(Against(item, own));
        node.label = LabelOf(control, node);

        int next = 1;
        NumberParts(node.parts, node.id, next);

        const Rect client = control.ClientRect().Offset(origin.x, origin.y);
        for (Control* child : control.Children()) {
            if (child->Visible()) {
                node.children.push_back(Describe(*child, &own, client.Intersect(visible), client.TopLeft()));
            } else if (auto* sheet = dynamic_cast<TabSheet*>(child)) {
                node.children.push_back(HiddenPage(*sheet));
            }
        }
        return node;
    }

    std::string LabelOf(const Control& control, const WindowNode& node) const
    {
        if (auto* sheet = dynamic_cast<const TabSheet*>(&control)) return Trimmed(sheet->Caption());
        if (node.role == NodeRole::Window) return form_.Caption();
        // A grid's cell editor goes by the column it edits.
        if (auto* grid = dynamic_cast<const DBGrid*>(control.Parent());
            grid && node.role == NodeRole::Edit && grid->SelectedIndex() >= 0 && grid->SelectedIndex() < grid->ColumnCount())
            return Trimmed(grid->Column(grid->SelectedIndex()).TitleCaption());
        if (node.role != NodeRole::Edit && node.role != NodeRole::Table) {
            const std::string shown = Trimmed(Joined(node.texts, " "));
            if (!shown.empty()) return shown;
        } else if (const auto* beside = LabelBeside(control)) {
            return Trimmed(beside->Caption());
        }
        return control.Name();
    }

    NodeStates States(const Control& control) const
    {
        NodeStates states;
        states.focused = form_.ActiveControl() == &control;
        states.focusable = control.CanFocus();
        states.unavailable = !control.IsEnabled();
        return states;
    }

    WindowNode HiddenPage(const TabSheet& sheet) const
    {
        WindowNode node;
        node.id = places_.at(&sheet);
        node.name = sheet.Name();
        node.className = ClassName(sheet);
        node.role = NodeRole::Page;
        node.label = Trimmed(sheet.Caption());
        node.states = States(sheet);
        node.states.invisible = true;
        return node;
    }

    static WindowNode Part(NodeRole role, const Rect& bounds)
    {
        WindowNode part;
        part.role = role;
        part.bounds = bounds;
        return part;
    }

    static std::string Percentage(const ProgressBar& bar)
    {
        const int range = bar.Max() - bar.Min();
        const int percent = range > 0 ? (bar.Position() - bar.Min()) * 100 / range : 0;
        return std::to_string(percent) + "%";
    }

    WindowNode MenuBar(const MainMenu& menu) const
    {
        const int height = form_.MenuBarHeight();
        WindowNode bar = Part(NodeRole::MenuBar, {0, -height, form_.ClientWidth(), 0});
        const auto rects = menu.BarItemRects();
        const auto items = menu.Items();
        std::size_t shown = 0;
        for (MenuItem* item : items) {
            if (!item->Visible()) continue;
            WindowNode node = MenuNode(*item, rects[shown++].Offset(0, -height));
            for (MenuItem* sub : item->Items())
                if (sub->Visible()) {
                    WindowNode subNode = MenuNode(*sub, {});
                    subNode.states.invisible = menu.OpenItem() != item;
                    node.parts.push_back(std::move(subNode));
                }
            bar.parts.push_back(std::move(node));
        }
        return bar;
    }

    static WindowNode MenuNode(const MenuItem& item, const Rect& bounds)
    {
        WindowNode node = Part(NodeRole::MenuItem, bounds);
        node.name = item.Name();
        node.label = item.Caption();
        node.action = NodeAction::Execute;
        node.states.unavailable = !item.Enabled();
        return node;
    }

    void AddGrid(WindowNode& node, DBGrid& grid, const Drawing& drawing, const Colours& own, const Rect& data,
                 Point origin) const
    {
        const auto cell = [&](const Rect& rect) { return rect.Offset(origin.x, origin.y).Intersect(data); };
        std::vector<std::string> titles(grid.ColumnCount());
        for (int column = 0; column < grid.ColumnCount(); ++column) titles[column] = grid.Column(column).TitleCaption();
        if (grid.Options().titles) {
            WindowNode row = Part(NodeRole::Row, {});
            for (int column = 0; column < grid.ColumnCount(); ++column)
                if (const Rect title = cell(grid.TitleRect(column)); !title.IsEmpty()) {
                    WindowNode header = Part(NodeRole::ColumnHeader, title);
                    header.texts.push_back(Against(drawing.In(title), own));
                    header.label = Trimmed(header.texts.front().text);
                    row.bounds = row.bounds.IsEmpty() ? title : row.bounds.Union(title);
                    row.parts.push_back(std::move(header));
                }
            node.parts.push_back(std::move(row));
        }
        const Table* table = grid.DataSet();
        if (!table || !table->Active()) return;
        const int lines = std::min(grid.VisibleRowCount(), table->RowCount() - grid.TopRow());
        for (int line = 0; line < lines; ++line) {
            WindowNode row = Part(NodeRole::Row, {});
            row.row = grid.TopRow() + line + 1;
            row.label = std::to_string(row.row);
            row.states.selectable = true;
            row.states.selected = row.row - 1 == table->CurrentRow();
            for (int column = 0; column < grid.ColumnCount(); ++column) {
                const Rect area = cell(grid.CellRect(column, line));
                if (area.IsEmpty()) continue;
                ShownText item = drawing.In(area);
                item.current = row.states.selected && column == grid.SelectedIndex();
                WindowNode entry = Part(NodeRole::Cell, area);
                entry.label = Trimmed(titles[column]);
                entry.value = item.text;
                entry.states.selectable = true;
                entry.states.selected = item.current;
                entry.states.focused = item.current && grid.Focused();
                entry.texts.push_back(Against(item, own));
                row.bounds = row.bounds.IsEmpty() ? area : row.bounds.Union(area);
                row.parts.push_back(std::move(entry));
            }
            node.parts.push_back(std::move(row));
        }
    }

    // What control paints on itself (or, onParent, on its parent's surface at origin), cut to clip.
    std::vector<Mark> PaintOf(Control& control, const Rect& clip, Point origin, bool onParent)
    {
        Recorder recorder(backend_);
        Canvas canvas(recorder, clip);
        canvas.Translate(origin.x, origin.y);
        if (onParent) {
            control.PaintOnParent(canvas);
        } else {
            control.Paint(canvas);
        }
        return recorder.Take();
    }

    Form& form_;
    const Backend& backend_;
    std::unordered_map<const Control*, int> places_;
};

}  // namespace

WindowNode DescribeWindowTree(Form& form)
{
    return TreeBuilder(form).Run();
}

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
    for (const auto* nodes : {&tree.parts, &tree.children})
        for (const WindowNode& node : *nodes)
            if (const WindowNode* found = FocusedNode(node)) return found;
    return tree.states.focused ? &tree : nullptr;
}

namespace {

void Index(const WindowNode& node, std::unordered_map<int, const WindowNode*>& index)
{
    index.emplace(node.id, &node);
    for (const auto* nodes : {&node.parts, &node.children})
        for (const WindowNode& child : *nodes) Index(child, index);
}

bool SameStates(NodeStates a, NodeStates b)
{
    a.focused = b.focused;  // told as a focus event of its own
    return a.focusable == b.focusable && a.readOnly == b.readOnly && a.selected == b.selected &&
           a.selectable == b.selectable && a.unavailable == b.unavailable && a.invisible == b.invisible;
}

void Compare(const WindowNode& after, const std::unordered_map<int, const WindowNode*>& before,
             std::vector<NodeChange>& changes)
{
    if (const auto found = before.find(after.id); found != before.end()) {
        const WindowNode& old = *found->second;
        if (old.label != after.label) changes.push_back({NodeEvent::NameChange, after.id});
        if (old.value != after.value) changes.push_back({NodeEvent::ValueChange, after.id});
        if (!SameStates(old.states, after.states)) changes.push_back({NodeEvent::StateChange, after.id});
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
    if (focusAfter && (!focusBefore || focusBefore->id != focusAfter->id))
        changes.push_back({NodeEvent::Focus, focusAfter->id});
    return changes;
}

int NodeId(const Form& form, const Control& control)
{
    std::unordered_map<const Control*, int> places;
    Number(form, places);
    return places.at(&control);
}

const Label* LabelBeside(const Control& control)
{
    if (!control.Parent()) return nullptr;
    const Label* nearest = nullptr;
    for (const Control* sibling : control.Parent()->Children()) {
        const auto* label = dynamic_cast<const Label*>(sibling);
        if (!label || !label->Visible() || label->BoundsRect().right > control.Left()) continue;
        const int middle = label->BoundsRect().Center().y;
        if (middle < control.Top() || middle >= control.BoundsRect().bottom) continue;
        if (!nearest || label->BoundsRect().right > nearest->BoundsRect().right) nearest = label;
    }
    return nearest;
}

void DoNodeAction(Form& form, const WindowNode& node)
{
    if (node.action == NodeAction::None || node.states.unavailable || node.states.invisible) return;
    if (node.role == NodeRole::MenuItem) {
        if (auto* item = dynamic_cast<MenuItem*>(form.FindComponent(node.name)); item && form.Menu())
            form.GetApplication().Dispatch([&] { form.Menu()->ClickItem(*item); });
        return;
    }
    const Point p = node.bounds.Center() + Point{0, form.MenuBarHeight()};
    form.Input().MouseMove(p, {});
    form.Input().MouseDown(p, MouseButton::Left, {});
    form.Input().MouseUp(p, MouseButton::Left, {});
}

}  // namespace scholing
