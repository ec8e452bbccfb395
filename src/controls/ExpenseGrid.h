#pragma once
// The rules of the expense grid that need no window: the help memo's lines, the colours of a
// data cell, and the operations the window's commands call on the grid and its table.

#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "environment/ColorScheme.h"
#include "tablestore/Table.h"

namespace scholing {

class Control;
class DBGrid;
class DBGridColumn;
class MessageBoxService;

// The memo's lines for the field of the grid's selected column ("" for none): the opening line
// and an empty line, then the field's own lines. UTF-8, as the memo takes text.
std::vector<std::string> ExpenseHelpLines(const std::string& selectedFieldName);

struct CellColors {
    Color background;
    std::optional<Color> text;  // none: the grid font's colour stays
};

// A cell's colours from the state of the expense table, whether the cell lies on the current
// line, whether it is the focused cell, and whether it shows a negative amount.
CellColors ExpenseCellColors(DataSetState linesState, bool currentLine, bool focusedCell, bool negativeAmount);

// The column shows the field BEDRAG and its value is below zero (null counts as zero).
bool ShowsNegativeAmount(const DBGridColumn& column);

// "Nieuw": a new line at the end, unless a line is being edited or inserted.
void AppendExpenseLine(Table& lines);
// Deletes the current line (a pending new one is only dropped), saves and refreshes; on a
// table without lines nothing happens.
void DeleteExpenseLine(Table& lines);
// Enter on the grid or in its cell editor: the cell's text into its field and the editor
// closed, then the next column in the order of a line (CAT, OMSCHRIJVING, BEDRAG as the grid
// was designed, wherever they have been dragged), or after the amount a new line.
void AdvanceGridCell(DBGrid& grid);
// Throws away the grid's pending line when every field it shows is null. Any error shows as a
// warning "Fout in NoEmptyRecord" and then aborts the calling command silently.
void NoEmptyRecord(DBGrid& grid, MessageBoxService& messages);
// A control that is not a data grid is left alone.
inline void NoEmptyRecord(const Control&, MessageBoxService&) {}

}  // namespace scholing
