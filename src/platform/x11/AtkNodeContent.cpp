// What the node objects hold: the text of edits and cells, the progress bar's value, the grid
// as a table of its row parts with the title row's cells as column headers, and the active
// tab. Offsets in texts count characters, as ATK's do; the nodes hold UTF-8.

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/AtkNodeObject.h"

namespace scholing::atk_node {

namespace {

// AtkText

std::string TextOf(gpointer object)
{
    const WindowNode* node = NodeOf(object);
    // An empty text stands in for a missing node, so the text and value methods work on a cut
    // object without a test of their own.
    return node ? node->value : std::string();
}

// Counts characters, not bytes: "één" takes 5 bytes and gives 3. Offsets in this file are compared
// with this length, never with text.size().
gint Length(const std::string& text)
{
    return static_cast<gint>(g_utf8_strlen(text.c_str(), -1));
}

// Any range is forced into the text: an end below 0 means up to the last character, and a start
// past the end gives an empty string. In "één", 1 to -1 becomes 1 to 3 and gives "én". The result
// is newly allocated and the caller frees it with g_free.
gchar* Slice(const std::string& text, gint start, gint end)
{
    const gint length = Length(text);
    if (end < 0 || end > length) end = length;
    if (start < 0) start = 0;
    if (start > end) start = end;
    return g_utf8_substring(text.c_str(), start, end);
}

gunichar At(const std::string& text, gint offset)
{
    // GLib does not check the offset against the text's end, so this must come before the pointer
    // is worked out. Zero stands for no character.
    if (offset < 0 || offset >= Length(text)) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(text.c_str(), offset));
}

// The stretch around offset that a granularity names: a character, a word with the blanks
// after it, or a line with its line break (sentences and paragraphs are lines here).
gchar* Stretch(const std::string& text, gint offset, AtkTextGranularity granularity, gint* start, gint* end)
{
    const gint length = Length(text);
    if (offset < 0) offset = 0;
    if (offset > length) offset = length;
    // In "de kat zit", offset 4 as a word moves from back to 3, to forward to 6 and then over the
    // blank to 7, giving "kat ". Offset 2, the blank after "de", gives 0 to 3, so a blank belongs
    // to the word before it. On the second of two blanks, though, the stretch starts at that
    // blank, as the character before it stops the walk back.
    gint from = offset;
    gint to = offset;
    if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
        // At the end of the text there is no character left, so the stretch is empty.
        to = offset < length ? offset + 1 : offset;
    } else if (granularity == ATK_TEXT_GRANULARITY_WORD) {
        while (from > 0 && At(text, from - 1) != ' ' && At(text, from - 1) != '\n') --from;
        while (to < length && At(text, to) != ' ' && At(text, to) != '\n') ++to;
        while (to < length && At(text, to) == ' ') ++to;
    } else {
        while (from > 0 && At(text, from - 1) != '\n') --from;
        while (to < length && At(text, to) != '\n') ++to;
        // Takes in the line break, so that the next line starts at this end. The last line has
        // none, and to stays at length.
        if (to < length) ++to;
    }
    *start = from;
    *end = to;
    // The numbers and the string come from the same clamped range, so a caller can go on from end
    // to the next stretch.
    return Slice(text, from, to);
}

// Lets the older boundary calls share Stretch. Word start and word end give the same stretch here,
// and the boundaries not listed become lines.
AtkTextGranularity GranularityOf(AtkTextBoundary boundary)
{
    switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR: return ATK_TEXT_GRANULARITY_CHAR;
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END: return ATK_TEXT_GRANULARITY_WORD;
    default: return ATK_TEXT_GRANULARITY_LINE;
    }
}

gchar* GetText(AtkText* text, gint start, gint end)
{
    return Slice(TextOf(text), start, end);
}

gchar* GetTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    return Stretch(TextOf(text), offset, GranularityOf(boundary), start, end);
}

gchar* GetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end)
{
    return Stretch(TextOf(text), offset, granularity, start, end);
}

gunichar GetCharacterAtOffset(AtkText* text, gint offset)
{
    return At(TextOf(text), offset);
}

// The window keeps no caret of its own to tell: typing goes at the end of what is shown.
gint GetCaretOffset(AtkText* text)
{
    return Length(TextOf(text));
}

gint GetCharacterCount(AtkText* text)
{
    return Length(TextOf(text));
}

// The offset is not used: each character gets the bounds of the whole node.
void GetCharacterExtents(AtkText* text, gint, gint* x, gint* y, gint* width, gint* height, AtkCoordType coordinates)
{
    atk_component_get_extents(ATK_COMPONENT(text), x, y, width, height, coordinates);
}

gint GetNSelections(AtkText*)
{
    return 0;
}

// Gives the end of the text for any point, the same place GetCaretOffset reports.
gint GetOffsetAtPoint(AtkText* text, gint, gint, AtkCoordType)
{
    return Length(TextOf(text));
}

// AtkValue: the progress bar's position in percent.

double PercentOf(gpointer object)
{
    // atof reads the leading number and stops at what follows, so "45%" gives 45; a text without a
    // number, as from a cut object, gives 0.
    return std::atof(TextOf(object).c_str());
}

void GetValueAndText(AtkValue* value, gdouble* number, gchar** text)
{
    // Either result may be left out by passing null. The text is a copy that the caller frees.
    if (number) *number = PercentOf(value);
    if (text) *text = g_strdup(TextOf(value).c_str());
}

AtkRange* GetRange(AtkValue*)
{
    // A new range that the caller frees. Its bounds must stay equal to those of GetMinimumValue
    // and GetMaximumValue, which answer the same question for the older calls.
    return atk_range_new(0, 100, nullptr);
}

void GetCurrentValue(AtkValue* value, GValue* out)
{
    // g_value_init needs a value that has no type yet; the type set here is what the caller reads
    // it back as.
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, PercentOf(value));
}

void GetMinimumValue(AtkValue*, GValue* out)
{
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, 0);
}

void GetMaximumValue(AtkValue*, GValue* out)
{
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, 100);
}

// AtkTable: the rows of the set on screen, below the title row.

struct Grid {
    // Both fields point into the live tree, so a Grid is built anew in each call and dropped at
    // its end. titles stays null for a grid without a title row.
    const WindowNode* titles = nullptr;
    std::vector<const WindowNode*> rows;
};

Grid GridOf(gpointer object)
{
    Grid grid;
    const WindowNode* node = NodeOf(object);
    if (!node) return grid;
    for (const WindowNode& part : node->parts) {
        if (part.role != NodeRole::Row) continue;
        // Row 0 is the title row and is kept out of rows, so ATK's row numbers are places in this
        // list and not the nodes' own row numbers. If the parts have rows 0, 7 and 8, ATK's row 0
        // is row 7 and its row 1 is row 8.
        if (part.row == 0) {
            grid.titles = &part;
        } else {
            grid.rows.push_back(&part);
        }
    }
    return grid;
}

// The column is tested against the row's own cells, as a row may have fewer than Columns says.
// Null goes straight through Sibling to the caller.
const WindowNode* CellAt(const Grid& grid, gint row, gint column)
{
    if (row < 0 || row >= static_cast<gint>(grid.rows.size()) || column < 0) return nullptr;
    const auto& cells = grid.rows[static_cast<std::size_t>(row)]->parts;
    return column < static_cast<gint>(cells.size()) ? &cells[static_cast<std::size_t>(column)] : nullptr;
}

// The title row decides, and the first row only where there is none. An empty grid gives 0, which
// the index methods must test before they divide.
gint Columns(const Grid& grid)
{
    if (grid.titles) return static_cast<gint>(grid.titles->parts.size());
    return grid.rows.empty() ? 0 : static_cast<gint>(grid.rows.front()->parts.size());
}

AtkObject* Referenced(AtkObject* object)
{
    return object ? ATK_OBJECT(g_object_ref(object)) : nullptr;
}

AtkObject* RefAt(AtkTable* table, gint row, gint column)
{
    return Referenced(Sibling(table, CellAt(GridOf(table), row, column)));
}

gint GetIndexAt(AtkTable* table, gint row, gint column)
{
    // Counts the cells row by row without the title row: with 4 columns, row 2 and column 3 give 2
    // * 4 + 3 = 11. The two methods below reverse it, as 11 % 4 is 3 and 11 / 4 is 2.
    return row * Columns(GridOf(table)) + column;
}

gint GetColumnAtIndex(AtkTable* table, gint index)
{
    const gint columns = Columns(GridOf(table));
    // Without columns there is nothing to divide by, so the answer is -1.
    return columns > 0 ? index % columns : -1;
}

gint GetRowAtIndex(AtkTable* table, gint index)
{
    const gint columns = Columns(GridOf(table));
    return columns > 0 ? index / columns : -1;
}

gint GetNColumns(AtkTable* table)
{
    return Columns(GridOf(table));
}

gint GetNRows(AtkTable* table)
{
    return static_cast<gint>(GridOf(table).rows.size());
}

// Serves as both the row and the column extent, as no cell covers more than one place.
gint GetExtent(AtkTable*, gint, gint)
{
    return 1;
}

const WindowNode* Title(const Grid& grid, gint column)
{
    if (!grid.titles || column < 0 || column >= static_cast<gint>(grid.titles->parts.size())) return nullptr;
    return &grid.titles->parts[static_cast<std::size_t>(column)];
}

AtkObject* GetColumnHeader(AtkTable* table, gint column)
{
    // Borrowed, unlike RefAt's result, as ATK expects no reference from this method.
    return Sibling(table, Title(GridOf(table), column));
}

const gchar* GetColumnDescription(AtkTable* table, gint column)
{
    AtkObject* header = GetColumnHeader(table, column);
    // The string belongs to the header's object and lasts until its name is asked for again.
    return header ? atk_object_get_name(header) : nullptr;
}

const gchar* GetRowDescription(AtkTable* table, gint row)
{
    const Grid grid = GridOf(table);
    if (row < 0 || row >= static_cast<gint>(grid.rows.size())) return nullptr;
    AtkObject* line = Sibling(table, grid.rows[static_cast<std::size_t>(row)]);
    return line ? atk_object_get_name(line) : nullptr;
}

gint GetSelectedRows(AtkTable* table, gint** selected)
{
    const Grid grid = GridOf(table);
    std::vector<gint> rows;
    for (std::size_t i = 0; i < grid.rows.size(); ++i)
        if (grid.rows[i]->states.selected) rows.push_back(static_cast<gint>(i));
    *selected = nullptr;
    // No selection gives a null array and the count 0, so there is nothing to free.
    if (rows.empty()) return 0;
    *selected = static_cast<gint*>(g_malloc(rows.size() * sizeof(gint)));
    // Copied out of the vector because the caller keeps the array and frees it with g_free. With
    // the second and fourth rows selected it holds 1 and 3, and the count is 2.
    for (std::size_t i = 0; i < rows.size(); ++i) (*selected)[i] = rows[i];
    return static_cast<gint>(rows.size());
}

gint GetSelectedColumns(AtkTable*, gint** selected)
{
    *selected = nullptr;
    return 0;
}

gboolean IsRowSelected(AtkTable* table, gint row)
{
    const Grid grid = GridOf(table);
    return row >= 0 && row < static_cast<gint>(grid.rows.size()) && grid.rows[static_cast<std::size_t>(row)]->states.selected;
}

gboolean IsSelected(AtkTable* table, gint row, gint column)
{
    // Reads the cell's own state, not its row's: a selected row makes its cells selected here only
    // if the tree marks them too.
    const WindowNode* cell = CellAt(GridOf(table), row, column);
    return cell && cell->states.selected;
}

gboolean IsColumnSelected(AtkTable*, gint)
{
    return FALSE;
}

// AtkTableCell

// The cell's table and where it lies in it.
struct Place {
    // Borrowed from the source; GetTable adds the reference that its caller needs.
    AtkObject* table = nullptr;
    gint row = -1;
    gint column = -1;
};

Place PlaceOf(AtkTableCell* cell)
{
    Place place;
    NodeObject* self = Self(cell);
    if (!self->source) return place;
    const WindowNode* line = self->source->ParentOf(self->id);
    // The table is two steps up, as a cell's parent is its row. A cell elsewhere gets no table and
    // keeps row and column at -1.
    const WindowNode* table = line ? self->source->ParentOf(line->id) : nullptr;
    if (!table || table->role != NodeRole::Table) return place;
    place.table = self->source->ObjectOf(table->id);
    // Looks the cell up by id in the same list the table methods use, so both give the same row
    // and column. A cell of the title row is not in that list: it gets its table, but its place
    // stays -1, -1.
    const Grid grid = GridOf(place.table);
    for (std::size_t row = 0; row < grid.rows.size(); ++row)
        for (std::size_t column = 0; column < grid.rows[row]->parts.size(); ++column)
            if (grid.rows[row]->parts[column].id == self->id) {
                place.row = static_cast<gint>(row);
                place.column = static_cast<gint>(column);
            }
    return place;
}

gint GetSpan(AtkTableCell*)
{
    return 1;
}

GPtrArray* GetColumnHeaderCells(AtkTableCell* cell)
{
    // The array gives up one reference for each entry when it is freed, so an entry must be added
    // with a reference of its own. If the cell has no place, Title gets column -1 and finds
    // nothing, and the array is returned empty, not null.
    GPtrArray* headers = g_ptr_array_new_with_free_func(g_object_unref);
    const Place place = PlaceOf(cell);
    if (place.table)
        if (AtkObject* header = Sibling(place.table, Title(GridOf(place.table), place.column)))
            g_ptr_array_add(headers, g_object_ref(header));
    return headers;
}

GPtrArray* GetRowHeaderCells(AtkTableCell*)
{
    // Rows have no header cells, which is told by an empty array that the caller still has to
    // free.
    return g_ptr_array_new_with_free_func(g_object_unref);
}

gboolean GetPosition(AtkTableCell* cell, gint* row, gint* column)
{
    const Place place = PlaceOf(cell);
    *row = place.row;
    *column = place.column;
    // False goes together with -1 in both results.
    return place.row >= 0;
}

gboolean GetRowColumnSpan(AtkTableCell* cell, gint* row, gint* column, gint* rowSpan, gint* columnSpan)
{
    *rowSpan = *columnSpan = 1;
    return GetPosition(cell, row, column);
}

AtkObject* GetTable(AtkTableCell* cell)
{
    return Referenced(PlaceOf(cell).table);
}

// AtkSelection: the selected child, the active tab.

std::vector<const WindowNode*> Selected(gpointer object)
{
    // Keeps the order of ChildrenOf, so the index in a selection counts selected children only. If
    // the third of three tabs is active, RefSelection finds it at 0, while IsChildSelected wants
    // its child index, 2.
    std::vector<const WindowNode*> selected;
    if (const WindowNode* node = NodeOf(object))
        for (const WindowNode* child : ChildrenOf(*node))
            if (child->states.selected) selected.push_back(child);
    return selected;
}

AtkObject* RefSelection(AtkSelection* selection, gint index)
{
    const auto selected = Selected(selection);
    if (index < 0 || index >= static_cast<gint>(selected.size())) return nullptr;
    // ATK hands this reference on to the caller, so the borrowed object gets one more.
    return Referenced(Sibling(selection, selected[static_cast<std::size_t>(index)]));
}

gint GetSelectionCount(AtkSelection* selection)
{
    return static_cast<gint>(Selected(selection).size());
}

gboolean IsChildSelected(AtkSelection* selection, gint index)
{
    const WindowNode* node = NodeOf(selection);
    if (!node || index < 0) return FALSE;
    const auto children = ChildrenOf(*node);
    return index < static_cast<gint>(children.size()) && children[static_cast<std::size_t>(index)]->states.selected;
}

}  // namespace

// Only reading is filled in, here and in the other interfaces of this file. The slots that would
// set a caret, a value or a selection are left alone, so a client changes a node through its
// action.
void InitText(gpointer iface, gpointer)
{
    auto* text = static_cast<AtkTextIface*>(iface);
    text->get_text = GetText;
    text->get_text_at_offset = GetTextAtOffset;
    text->get_string_at_offset = GetStringAtOffset;
    text->get_character_at_offset = GetCharacterAtOffset;
    text->get_caret_offset = GetCaretOffset;
    text->get_character_count = GetCharacterCount;
    text->get_character_extents = GetCharacterExtents;
    text->get_n_selections = GetNSelections;
    text->get_offset_at_point = GetOffsetAtPoint;
}

void InitValue(gpointer iface, gpointer)
{
    auto* value = static_cast<AtkValueIface*>(iface);
    value->get_value_and_text = GetValueAndText;
    value->get_range = GetRange;
    value->get_current_value = GetCurrentValue;
    value->get_minimum_value = GetMinimumValue;
    value->get_maximum_value = GetMaximumValue;
}

void InitTable(gpointer iface, gpointer)
{
    auto* table = static_cast<AtkTableIface*>(iface);
    table->ref_at = RefAt;
    table->get_index_at = GetIndexAt;
    table->get_column_at_index = GetColumnAtIndex;
    table->get_row_at_index = GetRowAtIndex;
    table->get_n_columns = GetNColumns;
    table->get_n_rows = GetNRows;
    // Both slots take the same function, as they have the same parameters and the same answer.
    table->get_column_extent_at = GetExtent;
    table->get_row_extent_at = GetExtent;
    table->get_column_description = GetColumnDescription;
    table->get_column_header = GetColumnHeader;
    table->get_row_description = GetRowDescription;
    table->get_selected_columns = GetSelectedColumns;
    table->get_selected_rows = GetSelectedRows;
    table->is_column_selected = IsColumnSelected;
    table->is_row_selected = IsRowSelected;
    table->is_selected = IsSelected;
}

void InitTableCell(gpointer iface, gpointer)
{
    auto* cell = static_cast<AtkTableCellIface*>(iface);
    // One function serves both directions, and GetRowColumnSpan has to agree with its 1.
    cell->get_column_span = GetSpan;
    cell->get_row_span = GetSpan;
    cell->get_column_header_cells = GetColumnHeaderCells;
    cell->get_row_header_cells = GetRowHeaderCells;
    cell->get_position = GetPosition;
    cell->get_row_column_span = GetRowColumnSpan;
    cell->get_table = GetTable;
}

void InitSelection(gpointer iface, gpointer)
{
    auto* selection = static_cast<AtkSelectionIface*>(iface);
    selection->ref_selection = RefSelection;
    selection->get_selection_count = GetSelectionCount;
    selection->is_child_selected = IsChildSelected;
}

}  // namespace scholing::atk_node
