/*
 * Turns a form into indented text, one line per control. DescribeWindow has the tree of nodes
 * built afresh, without a cache, and Write walks it from the form down, appending to one string.
 * For each node the helpers gather fields in a list, which Write then joins with spaces.
 */
#include "forms/WindowDescription.h"

#include <vector>

#include "forms/WindowTree.h"

namespace scholing {

namespace {

// Escaping keeps a text on its line and its closing quote recognisable: a"b comes out as "a\"b".
std::string Quote(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        default: quoted += c;
        }
    }
    return quoted + '"';
}

void AddColour(std::vector<std::string>& fields, const char* which, const std::optional<Color>& color)
{
    // An absent colour adds no field at all, which tells the reader that it is inherited.
    if (!color) return;
    fields.push_back(std::string(which) + "=" + std::to_string(color->red) + "," + std::to_string(color->green) +
                     "," + std::to_string(color->blue));
}

void AddTexts(std::vector<std::string>& fields, const std::vector<ShownText>& texts)
{
    for (const ShownText& item : texts) {
        // The colours follow as fields of their own, so they belong to the text before them:
        // *"Jan" bg=255,255,0.
        fields.push_back((item.current ? "*" : "") + Quote(item.text));
        AddColour(fields, "bg", item.background);
        AddColour(fields, "fg", item.foreground);
    }
}

// The parts a control's line lists: a grid's rows, a page control's tabs, a status bar's panels.
void AddParts(std::vector<std::string>& fields, const WindowNode& node)
{
    for (const WindowNode& part : node.parts) {
        if (node.role == NodeRole::Table) {
            // Row 0 is the title row; the rows of the set count from 1.
            if (part.row == 0) {
                fields.push_back("titles");
            } else {
                fields.push_back("row " + std::to_string(part.row));
                if (part.states.selected) fields.push_back("current");
            }
            for (const WindowNode& cell : part.parts) AddTexts(fields, cell.texts);
        } else if (node.role == NodeRole::PageTabList || node.role == NodeRole::StatusBar) {
            AddTexts(fields, part.texts);
        }
    }
}

void Write(const WindowNode& node, int depth, std::string& text)
{
    const Rect& b = node.bounds;
    // The dash holds the place of a missing name so that the class stays the second field. Bounds
    // are written as position and size: left 10, top 20, right 110, bottom 45 gives 10,20,100,25.
    std::vector<std::string> fields{node.name.empty() ? "-" : node.name, node.className,
                                    std::to_string(b.left) + "," + std::to_string(b.top) + "," +
                                        std::to_string(b.Width()) + "," + std::to_string(b.Height())};
    if (node.states.focused) fields.push_back("focused");
    AddColour(fields, "bg", node.background);
    AddColour(fields, "fg", node.foreground);
    AddTexts(fields, node.texts);
    AddParts(fields, node);
    // Texts painted on the parent's surface come last, after the control's own texts and parts.
    AddTexts(fields, node.parentTexts);

    text += std::string(2 * depth, ' ');
    for (std::size_t i = 0; i < fields.size(); ++i) text += (i ? " " : "") + fields[i];
    text += '\n';
    // Skipping an invisible node leaves out everything below it as well.
    for (const WindowNode& child : node.children)
        if (!child.states.invisible) Write(child, depth + 1, text);
}

}  // namespace

std::string DescribeWindow(Form& form)
{
    std::string text;
    Write(DescribeWindowTree(form), 0, text);
    return text;
}

}  // namespace scholing
