#pragma once
// One control's painting read back as the picture shows it: the control paints into memory as
// it does for the screen (its paint handlers run), and the fills and texts are kept in form
// client coordinates, cut to the clip in force. Lines and pictures show no text and no colour
// of a state, so they are not kept.

#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "forms/Geometry.h"
#include "forms/WindowNode.h"

namespace scholing {

class Backend;
class Control;

// A fill or a text as painted.
struct PaintMark {
    bool text = false;
    Rect rect;
    Color color;                      // the fill's colour, the text's colour
    std::optional<Color> background;  // a text's own background
    std::string content;
};

class ControlDrawing {
public:
    ControlDrawing() = default;
    explicit ControlDrawing(std::vector<PaintMark> marks);

    // What control paints on itself (or, onParent, on its parent's surface at origin), cut to
    // clip; both in form client coordinates.
    static ControlDrawing Of(Control& control, const Backend& backend, const Rect& clip, Point origin, bool onParent);

    // The texts nothing painted over, in the order painted.
    std::vector<ShownText> Texts() const;
    // The first shown text whose middle lies in area; else no text, on the colour there.
    ShownText In(const Rect& area) const;
    // The colour of the first fill over all of area: what a control fills itself with.
    std::optional<Color> FillOver(const Rect& area) const;

private:
    static bool Opaque(const PaintMark& mark) { return !mark.text || mark.background; }
    ShownText TextItem(std::size_t index) const;
    // What was painted last at p before the mark at index.
    std::optional<Color> ColourAt(Point p, std::size_t before) const;

    std::vector<PaintMark> marks_;
    std::vector<bool> shown_;  // per mark: a text the picture shows
};

}  // namespace scholing
