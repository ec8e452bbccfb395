#pragma once
// What a control is given to tell what it is in the window's tree (WindowTree.h): its node,
// with the id, name, class, bounds, states and colours already set, and what its painting
// showed. The control sets its role, texts, value and parts; the tree builder then adds what
// it paints on its parent, its label (unless the control gave one) and its children.

#include <memory>
#include <optional>
#include <string>

#include "forms/ControlDrawing.h"
#include "forms/WindowNode.h"

namespace scholing {

class Backend;
class Canvas;

// The colours a control paints itself in, against which its texts name their own.
struct NodeColours {
    Color background;
    Color foreground;
};

class NodeBuilder {
public:
    // drawing: what the control painted, in form client coordinates; visible: the part of it
    // the window shows; origin: where its own coordinates start.
    NodeBuilder(WindowNode& node, const ControlDrawing& drawing, NodeColours own, const Rect& visible, Point origin,
                const Backend& backend);
    ~NodeBuilder();
    NodeBuilder(const NodeBuilder&) = delete;
    NodeBuilder& operator=(const NodeBuilder&) = delete;

    WindowNode& Node() { return node_; }
    void SetRole(NodeRole role) { node_.role = role; }
    // What the control is called instead of the tree's rule.
    void SetLabel(std::string label) { label_ = std::move(label); }
    const std::optional<std::string>& Label() const { return label_; }

    // Texts of the node: one as TextIn gives it, one without colours of its own, and every
    // text the painting shows, in the order painted.
    void AddText(const ShownText& item) { node_.texts.push_back(item); }
    void AddText(const std::string& text);
    void AddShownTexts();
    // The text painted in area (form client coordinates), its colours named where they differ
    // from the control's; else no text, on the colour there.
    ShownText TextIn(const Rect& area) const;
    // The same for the whole of what shows of the control.
    ShownText TextShown() const;
    // area in form client coordinates, cut to what shows.
    Rect InForm(const Rect& area) const;
    // area in form client coordinates as it lies, shown or not.
    Rect OnForm(const Rect& area) const { return area.Offset(origin_.x, origin_.y); }

    // A part of the control's own (a row, a cell, a tab, a panel) at bounds in form client
    // coordinates; AddPart keeps it in the node's order.
    static WindowNode Part(NodeRole role, const Rect& bounds);
    void AddPart(WindowNode part) { node_.parts.push_back(std::move(part)); }

    // A canvas that measures text as the window paints it and paints nothing.
    Canvas& Measuring();

private:
    class MeasuringDevice;

    WindowNode& node_;
    const ControlDrawing& drawing_;
    NodeColours own_;
    Rect visible_;
    Point origin_;
    const Backend& backend_;
    std::optional<std::string> label_;
    std::unique_ptr<MeasuringDevice> measuringDevice_;
    std::unique_ptr<Canvas> measuring_;
};

// A text's colours named only where they differ from its control's.
ShownText Against(ShownText item, const NodeColours& control);

// text without the blanks around it.
std::string Trimmed(const std::string& text);

}  // namespace scholing
