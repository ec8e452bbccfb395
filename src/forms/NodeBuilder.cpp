/*
 * Describes a control by what its painting left in a ControlDrawing: texts are looked up by area
 * and lose the colours they share with the control. Areas in the control's own coordinates are
 * moved by origin_ to the form's, then cut to visible_. The node, drawing and backend are held by
 * reference and must outlive the builder.
 */
#include "forms/NodeBuilder.h"

#include "forms/Backend.h"
#include "forms/Canvas.h"
#include "forms/PaintDevice.h"

namespace scholing {

// Lets a Canvas exist without a surface: drawing calls do nothing, and only text measuring reaches
// the backend.
class NodeBuilder::MeasuringDevice final : public PaintDevice {
public:
    explicit MeasuringDevice(const Backend& backend) : backend_(backend) {}

    void SetClip(const Rect&) override {}
    void FillRect(const Rect&, Color) override {}
    void DrawLine(Point, Point, Color, int) override {}
    void DrawText(Point, const std::string&, const Font&, std::optional<Color>) override {}
    void DrawImage(Point, const Image&) override {}
    Size MeasureText(const std::string& text, const Font& font) const override
    {
        return backend_.MeasureText(text, font);
    }

private:
    const Backend& backend_;
};

NodeBuilder::NodeBuilder(WindowNode& node, const ControlDrawing& drawing, NodeColours own, const Rect& visible,
                         Point origin, const Backend& backend)
    : node_(node), drawing_(drawing), own_(own), visible_(visible), origin_(origin), backend_(backend)
{
}

// Defined here because deleting the unique_ptr's MeasuringDevice needs the complete class, which
// the header only declares.
NodeBuilder::~NodeBuilder() = default;

void NodeBuilder::AddText(const std::string& text)
{
    AddText(ShownText{text, std::nullopt, std::nullopt, false});
}

void NodeBuilder::AddShownTexts()
{
    for (const ShownText& item : drawing_.Texts()) AddText(Against(item, own_));
}

ShownText NodeBuilder::TextIn(const Rect& area) const
{
    return Against(drawing_.In(area), own_);
}

ShownText NodeBuilder::TextShown() const
{
    return Against(drawing_.In(visible_), own_);
}

Rect NodeBuilder::InForm(const Rect& area) const
{
    return OnForm(area).Intersect(visible_);
}

WindowNode NodeBuilder::Part(NodeRole role, const Rect& bounds)
{
    WindowNode part;
    part.role = role;
    part.bounds = bounds;
    return part;
}

Canvas& NodeBuilder::Measuring()
{
    // Built on first use and then shared by later calls. The device comes first because the canvas
    // is constructed on it.
    if (!measuring_) {
        measuringDevice_ = std::make_unique<MeasuringDevice>(backend_);
        measuring_ = std::make_unique<Canvas>(*measuringDevice_, Rect{});
    }
    return *measuring_;
}

ShownText Against(ShownText item, const NodeColours& control)
{
    // A colour that is already empty stays so, as an empty optional never equals a colour.
    if (item.background == control.background) item.background.reset();
    if (item.foreground == control.foreground) item.foreground.reset();
    return item;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    // Text of blanks alone must leave here, since substr would throw at npos. For "  ab " first is
    // 2 and the last non-blank 3, giving length 2.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace scholing
