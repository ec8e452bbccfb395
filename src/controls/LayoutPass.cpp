/*
 * Computes tab, label, panel and column sizes from the numbers passed in, and leaves it to the
 * caller to apply them; SetStatusPanelWidths alone changes a control itself. LayoutExpenseGrid
 * joins the column steps: shares of the grid's width, the description widened to fill it, then all
 * three fitted to what the scroll bar, border and column lines leave free.
 */
#include "controls/LayoutPass.h"

#include <numeric>

#include "base/ErrorTrap.h"
#include "base/RoundAwayFromZero.h"
#include "forms/DBGrid.h"
#include "forms/StatusBar.h"

namespace scholing {

namespace {

constexpr int TabHeightStep = 27;
constexpr int GridMarginStep = 2;
constexpr int GridGap = 5;
constexpr int TabWidthReduction = 12;

int UsableWidth(const GridFrame& grid)
{
    int usable = grid.width - grid.scrollBarWidth;
    if (grid.border == BorderStyle::Single) usable -= grid.ctl3D ? 4 : 2;
    return usable;
}

// percent of width, rounded away from zero. Whole percentages keep a whole product exact, so
// no binary fraction decides whether a share rounds up.
int Share(int width, int percent)
{
    // Multiplying before dividing matters: 70 percent of 15 is 1050 / 100 = 10.5, which becomes
    // 11.
    return static_cast<int>(RoundAwayFromZero(static_cast<long double>(width) * percent / 100));
}

}  // namespace

int ScreenFactor(int screenWidth)
{
    // Integer division: 1920 gives 3, 1366 gives 2, and a screen narrower than 640 gives 0, which
    // makes the tab height and grid margin 0 as well.
    return screenWidth / 640;
}

int TabHeight(int screenFactor)
{
    return TabHeightStep * screenFactor;
}

int GridSideMargin(int screenFactor)
{
    return GridMarginStep * screenFactor;
}

int TabWidth(int windowWidth)
{
    return (windowWidth - TabWidthReduction) / 3;
}

int SheetFreeHeight(int panelHeight, int pageHeight, int barHeight)
{
    return pageHeight - panelHeight - barHeight;
}

int SheetFreeWidth(int left, int pageWidth)
{
    return pageWidth - left;
}

int NormalizedLabelHeight(int height, int tag)
{
    // The results 18, 35 and 40 each map to themselves, so running the pass again changes nothing.
    // A negative height falls through unchanged.
    if (tag != 0) return height;
    if (height >= 0 && height <= 20) return 18;
    if (height >= 21 && height <= 35) return 35;
    if (height >= 36 && height <= 40) return 40;
    return height;
}

GridFrame GridFrameOf(const DBGrid& grid)
{
    return {grid.Width(), grid.ScrollBarWidth(), grid.Options().colLines, grid.GetBorderStyle(), grid.Ctl3D()};
}

std::vector<int> FitColumnsToGrid(std::vector<int> widths, const GridFrame& grid)
{
    const int count = static_cast<int>(widths.size());
    if (count == 0) return widths;
    // Each column line takes one pixel beside its column, so it counts towards the total though it
    // is in none of the widths.
    const int total = std::accumulate(widths.begin(), widths.end(), 0) + (grid.columnLines ? count : 0);
    const int usable = UsableWidth(grid);
    int change = 0;
    if (usable > total) change = (usable - total) / count;
    // Rounding up keeps the columns from ending wider than the usable width. Three columns with a
    // total of 303 and 299 usable are 4 short: (4 + 2) / 3 = 2 off each, leaving 297. Rounding
    // down would take 1 each and still leave 300.
    if (usable < total) change = -((total - usable + count - 1) / count);
    for (int& width : widths) width += change;
    return widths;
}

ExpenseColumns ExpenseColumnShares(int gridWidth)
{
    return {Share(gridWidth, 6), Share(gridWidth, 70), Share(gridWidth, 12)};
}

ExpenseColumns WidenDescriptionColumn(ExpenseColumns columns, int gridWidth)
{
    const int total = columns[0] + columns[1] + columns[2];
    if (total < gridWidth) columns[1] += gridWidth - total;
    return columns;
}

int ExpenseColumnWidth(const ExpenseColumns& columns, const std::string& fieldName)
{
    if (fieldName == "CAT") return columns[0];
    if (fieldName == "OMSCHRIJVING") return columns[1];
    return columns[2];
}

ExpenseGridLayout LayoutExpenseGrid(const ExpenseGridSizes& sizes)
{
    const int width = sizes.grid.width;
    const ExpenseColumns widened = WidenDescriptionColumn(ExpenseColumnShares(width), width);
    // With a width of 600, a 17-pixel scroll bar, column lines and a single 3-D border, the
    // widened columns are 36, 492 and 72. Their total with lines is 603 against 579 usable, so
    // each loses 8: 28, 484 and 64.
    const std::vector<int> fitted = FitColumnsToGrid({widened.begin(), widened.end()}, sizes.grid);
    ExpenseGridLayout layout;
    layout.columns = {fitted[0], fitted[1], fitted[2]};
    layout.gridHeight = sizes.sheet.height - sizes.memoHeight - sizes.statusBarHeight - GridGap;
    layout.gridWidth = sizes.sheet.width - GridSideMargin(sizes.screenFactor);
    layout.memoTop = sizes.statusBarTop - sizes.memoHeight;
    return layout;
}

std::array<int, 3> StatusPanelWidths(int windowWidth)
{
    return {windowWidth / 8, windowWidth / 3, windowWidth / 7};
}

void SetStatusPanelWidths(StatusBar& bar, int windowWidth, MessageBoxService& messages)
{
    // The result is ignored because a failure here does not stop the layout. Panels set before the
    // error keep their new widths.
    RunTrapped({"Fout: Statusbarvakjes", MessageIcon::Warning, "", false}, messages, [&] {
        const std::array<int, 3> widths = StatusPanelWidths(windowWidth);
        for (int panel = 0; panel < 3; ++panel) bar.SetPanelWidth(panel, widths[panel]);
    });
}

int GridRowHeight(int lineHeight)
{
    return lineHeight + 3;
}

}  // namespace scholing
