#pragma once
// The layout pass that runs after every rescale of the window: what plain proportional
// stretching gets wrong, computed from the sizes the scaler left and the screen's width.
// Nothing is kept between passes: each result follows from its arguments alone.

#include <array>
#include <string>
#include <vector>

#include "forms/Edit.h"
#include "forms/Geometry.h"

namespace scholing {

class DBGrid;
class MessageBoxService;
class StatusBar;

// Whole multiples of 640 pixels in the primary screen's width.
int ScreenFactor(int screenWidth);
// PageControl1's tab height: 27 pixels per unit of the screen factor.
int TabHeight(int screenFactor);
// How much narrower than its page the expense grid is: 2 pixels per unit.
int GridSideMargin(int screenFactor);
// The width of each of PageControl1's three tabs, which then span the window less 12 pixels.
int TabWidth(int windowWidth);
// A page's height less its top panel (0 for none) and its status bar.
int SheetFreeHeight(int panelHeight, int pageHeight, int barHeight);
// The width that takes a control from its left edge to the page's right edge, where the
// status bar below it ends.
int SheetFreeWidth(int left, int pageWidth);
// A label's height after the pass, by class: up to 20 pixels 18, up to 35 35, up to 40 40;
// a higher label, and one whose tag is not 0, keeps its height.
int NormalizedLabelHeight(int height, int tag);

// What of a data grid's width its columns cannot use.
struct GridFrame {
    int width = 0;
    int scrollBarWidth = 0;  // the system's vertical scroll bar
    bool columnLines = false;
    BorderStyle border = BorderStyle::Single;
    bool ctl3D = true;
};
GridFrame GridFrameOf(const DBGrid& grid);

// Spreads the difference between the grid's usable width and the columns' widths evenly: a
// surplus in whole pixels per column (what is left over stays unused), a shortfall rounded up
// per column.
std::vector<int> FitColumnsToGrid(std::vector<int> widths, const GridFrame& grid);

// The expense grid's columns CAT, OMSCHRIJVING and BEDRAG, in that order.
using ExpenseColumns = std::array<int, 3>;
// 6, 70 and 12 percent of the grid's width, each rounded away from zero.
ExpenseColumns ExpenseColumnShares(int gridWidth);
// OMSCHRIJVING widened until the three fill the grid's width. Where the rounded shares
// already add up to more (grids of 1 to 6 and of 9 pixels) nothing is widened.
ExpenseColumns WidenDescriptionColumn(ExpenseColumns columns, int gridWidth);
// The width of the column showing that field, wherever the user has dragged it: CAT's,
// OMSCHRIJVING's, else BEDRAG's.
int ExpenseColumnWidth(const ExpenseColumns& columns, const std::string& fieldName);

// The sizes the expense page has after the scaler's rescale, with PageControl1 already at its
// new tab height (TabHeight), which the pages and their status bars follow at once.
struct ExpenseGridSizes {
    GridFrame grid;       // DBGrid_Scholing
    Size sheet;           // TabSheet_Scholing
    int memoHeight = 0;   // Memo_Scholing
    int statusBarTop = 0; // StatusBar_Scholing
    int statusBarHeight = 0;
    int screenFactor = 0;
};
// What the pass sets on the expense page. The columns come from the grid's width before the
// pass narrows the grid to its page; the next pass starts from the new width.
struct ExpenseGridLayout {
    ExpenseColumns columns;
    int gridWidth = 0;
    int gridHeight = 0;  // the grid ends 5 pixels above the memo
    int memoTop = 0;     // the memo sits on the status bar
};
ExpenseGridLayout LayoutExpenseGrid(const ExpenseGridSizes& sizes);

// The widths of a status bar's first three panels for the window's outer width: an eighth, a
// third and a seventh of it. The fourth panel keeps its width.
std::array<int, 3> StatusPanelWidths(int windowWidth);
// Sets them on bar; any error on the way shows the warning "Fout: Statusbarvakjes" with an OK
// button, and the caller goes on.
void SetStatusPanelWidths(StatusBar& bar, int windowWidth, MessageBoxService& messages);

// A data grid's row height for the line height of its font, so that no scaled font outgrows
// its rows: the text stands 2 pixels below a row's top with 1 pixel to spare.
int GridRowHeight(int lineHeight);

}  // namespace scholing
