// The grid in the window's tree: a title row of column headers, then a row of cells for every
// line on screen, as the painting showed them.

#include <algorithm>

#include "forms/DBGrid.h"
#include "forms/NodeBuilder.h"

namespace scholing {

void DBGrid::Describe(NodeBuilder& node) const
{
    node.SetRole(NodeRole::Table);
    const Rect data = node.InForm(DataArea());
    // Clipped to the data area, so a column lying wholly under the scroll bar or past the edge
    // comes out empty and gets no node.
    const auto cell = [&](const Rect& rect) { return node.OnForm(rect).Intersect(data); };
    if (options_.titles) {
        WindowNode row = NodeBuilder::Part(NodeRole::Row, {});
        for (int column = 0; column < ColumnCount(); ++column)
            if (const Rect title = cell(TitleRect(column)); !title.IsEmpty()) {
                WindowNode header = NodeBuilder::Part(NodeRole::ColumnHeader, title);
                header.texts.push_back(node.TextIn(title));
                header.label = Trimmed(header.texts.front().text);
                // The bounds start empty: the first visible title is taken as it is, and later
                // ones widen it.
                row.bounds = row.bounds.IsEmpty() ? title : row.bounds.Union(title);
                row.parts.push_back(std::move(header));
            }
        node.AddPart(std::move(row));
    }
    // Checked after the titles, so a closed set still describes its title row.
    if (!rows_->Active()) return;
    // With 12 rows, top row 4 and 9 visible lines, only 8 lines are described.
    const int lines = std::min(VisibleRowCount(), rows_->RowCount() - TopRow());
    for (int line = 0; line < lines; ++line) {
        WindowNode row = NodeBuilder::Part(NodeRole::Row, {});
        // Rows are numbered from 1 over the whole set, not the screen: with top row 4 the first
        // line is row 5. The comparison with CurrentRow, which counts from 0, takes the 1 off
        // again.
        row.row = TopRow() + line + 1;
        row.label = std::to_string(row.row);
        row.states.selectable = true;
        row.states.selected = row.row - 1 == rows_->CurrentRow();
        for (int column = 0; column < ColumnCount(); ++column) {
            const Rect area = cell(CellRect(column, line));
            if (area.IsEmpty()) continue;
            ShownText item = node.TextIn(area);
            // Needs both the current row and the selected column, so at most one cell is marked.
            item.current = row.states.selected && column == selected_;
            WindowNode entry = NodeBuilder::Part(NodeRole::Cell, area);
            entry.label = Trimmed(Column(column).TitleCaption());
            entry.value = item.text;
            entry.states.selectable = true;
            entry.states.selected = item.current;
            entry.states.focused = item.current && Focused();
            entry.texts.push_back(item);
            row.bounds = row.bounds.IsEmpty() ? area : row.bounds.Union(area);
            row.parts.push_back(std::move(entry));
        }
        node.AddPart(std::move(row));
    }
}

}  // namespace scholing
