// The layout pass as arithmetic on sizes: the screen factor and what follows from it, the
// expense grid's columns and sizes, fitting columns to a grid, label heights, the status
// panels and the tab width, and the grid's row height for its font.

#include "controls/LayoutPass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataModule/Recorders.h"
#include "forms/DBGrid.h"
#include "forms/StatusBar.h"

namespace scholing {
namespace {

// The expense grid: no column lines, a single 3-D border, the headless scroll bar.
GridFrame ExpenseFrame(int width)
{
    // This frame takes 20 pixels from the width, 16 for the scroll bar and 4 for the 3-D border,
    // so a grid of 620 leaves 600 for its columns.
    return {width, 16, false, BorderStyle::Single, true};
}

// Whole steps of 640 are counted by integer division, and the cases stand on both sides of each
// edge: 1279 gives 1 and 1280 gives 2. Each step adds 27 to the tab height and 2 to the margin, so
// 1920 gives 3, 81 and 6. Below 640 the factor is 0, and both sizes vanish with it.
TEST(LayoutPassTest, TheScreenFactorCountsWhole640PixelsAndSetsTabHeightAndGridMargin)
{
    struct Case {
        int screenWidth;
        int factor;
        int tabHeight;
        int margin;
    };
    const Case cases[] = {
        {600, 0, 0, 0},   {639, 0, 0, 0},   {640, 1, 27, 2},  {1024, 1, 27, 2}, {1279, 1, 27, 2},
        {1280, 2, 54, 4}, {1600, 2, 54, 4}, {1919, 2, 54, 4}, {1920, 3, 81, 6},
    };
    for (const Case& c : cases) {
        const int factor = ScreenFactor(c.screenWidth);
        EXPECT_EQ(factor, c.factor) << c.screenWidth;
        EXPECT_EQ(TabHeight(factor), c.tabHeight) << c.screenWidth;
        EXPECT_EQ(GridSideMargin(factor), c.margin) << c.screenWidth;
    }
}

// The shares are 6, 70 and 12 percent, rounded up: 333 gives 19.98, 233.1 and 39.96, so 20, 234
// and 40. Widening hands the rest to the description, 333 - 20 - 40 = 273. The columns then fill
// the full width, 20 pixels more than the frame leaves, so fitting takes 20 / 3 rounded up, 7,
// from each: 13, 266 and 33.
TEST(LayoutPassTest, ExpenseColumnsFromTheSharesThenWidenedThenFitted)
{
    struct Case {
        int width;
        ExpenseColumns shares;
        ExpenseColumns widened;
        std::vector<int> fitted;
    };
    const Case cases[] = {
        {1000, {60, 700, 120}, {60, 820, 120}, {53, 813, 113}},
        {333, {20, 234, 40}, {20, 273, 40}, {13, 266, 33}},  // every share rounded up
        {620, {38, 434, 75}, {38, 507, 75}, {31, 500, 68}},
    };
    for (const Case& c : cases) {
        const ExpenseColumns shares = ExpenseColumnShares(c.width);
        EXPECT_EQ(shares, c.shares) << c.width;
        const ExpenseColumns widened = WidenDescriptionColumn(shares, c.width);
        EXPECT_EQ(widened, c.widened) << c.width;
        EXPECT_EQ(FitColumnsToGrid({widened.begin(), widened.end()}, ExpenseFrame(c.width)), c.fitted) << c.width;
        // The same three steps run inside LayoutExpenseGrid. The page's sizes are zero here,
        // because the columns depend on the frame's width alone.
        EXPECT_EQ(LayoutExpenseGrid({ExpenseFrame(c.width), {}, 0, 0, 0, 0}).columns,
                  (ExpenseColumns{c.fitted[0], c.fitted[1], c.fitted[2]}))
            << c.width;
    }
}

// The shares make up 88 percent, and rounding up adds less than 3 pixels in all. The free 12
// percent covers that from a width of 25 on, so a loop up to 40 passes every width at which the
// sum can be too large.
TEST(LayoutPassTest, WideningFillsTheGridExceptWhereTheRoundedSharesAlreadyExceedIt)
{
    const auto sum = [](const ExpenseColumns& columns) { return columns[0] + columns[1] + columns[2]; };
    for (int width = 0; width <= 40; ++width) {
        const ExpenseColumns shares = ExpenseColumnShares(width);
        const ExpenseColumns widened = WidenDescriptionColumn(shares, width);
        // At 8 the shares are 1 + 6 + 1 = 8 and just fit; at 9 they are 1 + 7 + 2 = 10, one too
        // many; at 10 they are 1 + 7 + 2 again and fit.
        const bool exceeds = (width >= 1 && width <= 6) || width == 9;
        EXPECT_EQ(sum(shares) > width, exceeds) << width;
        // Where nothing is left to hand out, widening must return the shares as they are and not
        // shrink the description.
        if (exceeds) {
            EXPECT_EQ(widened, shares) << width;
        } else {
            EXPECT_EQ(sum(widened), width) << width;
        }
    }
    EXPECT_EQ(ExpenseColumnShares(9), (ExpenseColumns{1, 7, 2}));
}

// The page is laid out from the bottom up. The memo's top is the bar's top less the memo's height,
// 388 - 145 = 243, and the grid ends 5 pixels above it, at 238. The grid's width is the sheet's
// less the side margin of the factor, 622 - 2 = 620.
TEST(LayoutPassTest, TheExpensePageGetsItsGridBetweenTopAndMemoAndTheMemoOnTheStatusBar)
{
    struct Case {
        Size sheet;
        int memoHeight;
        int barTop;
        int barHeight;
        int factor;
        int gridWidth;
        int gridHeight;
        int memoTop;
    };
    const Case cases[] = {
        {{622, 409}, 145, 388, 21, 1, 620, 238, 243},
        {{1266, 890}, 316, 844, 46, 2, 1262, 523, 528},
        {{400, 300}, 100, 279, 21, 0, 400, 174, 179},
    };
    for (const Case& c : cases) {
        // The frame stays at 1000 whatever the sheet's width, so columns computed from the new
        // grid width would show up as a difference.
        const ExpenseGridLayout layout =
            LayoutExpenseGrid({ExpenseFrame(1000), c.sheet, c.memoHeight, c.barTop, c.barHeight, c.factor});
        const std::string where = std::to_string(c.sheet.width) + "x" + std::to_string(c.sheet.height);
        EXPECT_EQ(layout.gridWidth, c.gridWidth) << where;
        EXPECT_EQ(layout.gridHeight, c.gridHeight) << where;
        EXPECT_EQ(layout.memoTop, c.memoTop) << where;
        // Grid, gap, memo and bar must fill the sheet exactly: 238 + 5 + 145 + 21 = 409.
        EXPECT_EQ(layout.gridHeight + 5 + c.memoHeight + c.barHeight, c.sheet.height) << where;
        EXPECT_EQ(layout.columns, (ExpenseColumns{53, 813, 113})) << "from the grid's width before the pass";
    }
}

// A surplus is divided rounding down and a shortfall rounding up, so the columns end within the
// usable width both ways. With three columns, 5 too many pixels add 1 to each (603 of 605) and 5
// too few take 2 from each (594 of 595).
TEST(LayoutPassTest, FittingSpreadsASurplusInWholePixelsAndAShortfallRoundedUp)
{
    struct Case {
        const char* what;
        std::vector<int> widths;
        GridFrame grid;
        std::vector<int> fitted;
    };
    // 100 + 200 + 300 = 600 against a usable width of 605 or 595.
    const Case cases[] = {
        {"surplus of 5: 2 pixels stay unused", {100, 200, 300}, ExpenseFrame(625), {101, 201, 301}},
        {"shortfall of 5", {100, 200, 300}, ExpenseFrame(615), {98, 198, 298}},
        {"no difference", {100, 200, 300}, ExpenseFrame(620), {100, 200, 300}},
        {"surplus of 6", {100, 200, 300}, ExpenseFrame(626), {102, 202, 302}},
        {"column lines count one pixel per column", {100, 200, 300}, {628, 16, true, BorderStyle::Single, true},
         {101, 201, 301}},
        {"a flat border takes 2", {100, 200, 300}, {623, 16, false, BorderStyle::Single, false}, {101, 201, 301}},
        {"no border takes nothing", {100, 200, 300}, {621, 16, false, BorderStyle::None, true}, {101, 201, 301}},
        {"one column", {50}, ExpenseFrame(50), {30}},
        {"no columns", {}, ExpenseFrame(500), {}},
    };
    // The empty list has no columns to divide by and must come back empty.
    for (const Case& c : cases) EXPECT_EQ(FitColumnsToGrid(c.widths, c.grid), c.fitted) << c.what;
}

TEST(LayoutPassTest, AGridsFrameIsReadFromItsWidthScrollBarLinesAndBorder)
{
    // No parent and no options set: the first group of checks reads the grid's defaults, where
    // column lines and the 3-D look are on.
    DBGrid grid(nullptr, "Grid");
    grid.SetWidth(620);
    GridFrame frame = GridFrameOf(grid);
    EXPECT_EQ(frame.width, 620);
    EXPECT_EQ(frame.scrollBarWidth, 16);
    EXPECT_TRUE(frame.columnLines);
    EXPECT_EQ(frame.border, BorderStyle::Single);
    EXPECT_TRUE(frame.ctl3D);

    GridOptions options;
    options.colLines = false;
    grid.SetOptions(options);
    grid.SetBorderStyle(BorderStyle::None);
    grid.SetCtl3D(false);
    // The frame is a copy of the values at the time of the call, so it has to be read again after
    // the grid has changed.
    frame = GridFrameOf(grid);
    EXPECT_FALSE(frame.columnLines);
    EXPECT_EQ(frame.border, BorderStyle::None);
    EXPECT_FALSE(frame.ctl3D);
}

// Heights up to 20 become 18, those from 21 to 35 become 35, those from 36 to 40 become 40, and
// taller ones stay. A label tagged 1 keeps its height.
TEST(LayoutPassTest, LabelsOfTagZeroTakeTheHeightOfTheirClass)
{
    struct Case {
        int height;
        int tag;
        int normalized;
    };
    // A second pass changes nothing, since 18, 35 and 40 each lie in the class that yields them.
    const Case cases[] = {
        {0, 0, 18},  {13, 0, 18}, {20, 0, 18}, {21, 0, 35}, {35, 0, 35}, {36, 0, 40},
        {40, 0, 40}, {41, 0, 41}, {80, 0, 80}, {20, 1, 20}, {21, 1, 21}, {36, 1, 36},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizedLabelHeight(c.height, c.tag), c.normalized) << c.height << ", tag " << c.tag;
}

// The panels take an eighth, a third and a seventh of the window, rounded down: 1024 gives 128,
// 341 and 146. A tab takes a third less 4 pixels, 337, which reaches 0 at a window of 12.
TEST(LayoutPassTest, StatusPanelsAndTabsFollowTheWindowsWidth)
{
    struct Case {
        int windowWidth;
        std::array<int, 3> panels;
        int tabWidth;
    };
    const Case cases[] = {
        {1024, {128, 341, 146}, 337},
        {636, {79, 212, 90}, 208},
        {1280, {160, 426, 182}, 422},
        {12, {1, 4, 1}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusPanelWidths(c.windowWidth), c.panels) << c.windowWidth;
        EXPECT_EQ(TabWidth(c.windowWidth), c.tabWidth) << c.windowWidth;
    }
}

TEST(LayoutPassTest, SettingThePanelWidthsLeavesTheFourthAndWarnsWhenTheBarHasTooFewPanels)
{
    RecordingMessages messages;
    StatusBar bar(nullptr, "StatusBar_Scholing");
    // The starting widths differ from the expected ones, so a panel that was skipped would be
    // noticed.
    for (int width : {100, 200, 100, 50}) bar.AddPanel({{}, width});
    SetStatusPanelWidths(bar, 1024, messages);
    EXPECT_EQ(bar.Panel(0).width, 128);
    EXPECT_EQ(bar.Panel(1).width, 341);
    EXPECT_EQ(bar.Panel(2).width, 146);
    EXPECT_EQ(bar.Panel(3).width, 50);
    // Checked before the short bar is touched, because both bars report to the same recorder.
    EXPECT_TRUE(messages.shown.empty());

    StatusBar shortBar(nullptr, "StatusBar_Kort");
    for (int width : {100, 200}) shortBar.AddPanel({{}, width});
    SetStatusPanelWidths(shortBar, 1024, messages);
    // Two panels take their widths and the missing third brings a single warning, without undoing
    // the first two.
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{{"Fout: Statusbarvakjes", MessageIcon::Warning, MessageButtons::Ok}}));
    EXPECT_EQ(shortBar.Panel(0).width, 128) << "set before the error";
    EXPECT_EQ(shortBar.Panel(1).width, 341);
}

// The free height is the sheet's less the top panel and the bar: 409 - 21 - 21 = 367.
TEST(LayoutPassTest, APageKeepsWhatItsTopPanelAndStatusBarLeave)
{
    EXPECT_EQ(SheetFreeHeight(21, 409, 21), 367) << "the overview below its information panel";
    EXPECT_EQ(SheetFreeHeight(0, 409, 21), 388) << "the share page without a top panel";
    EXPECT_EQ(SheetFreeHeight(46, 890, 46), 798);
}

// The row is 3 pixels higher than the font's line, so 11 gives 14: two above the text and one
// below it.
TEST(LayoutPassTest, AGridRowHoldsItsFontsLineBelowTheTwoPixelMargin)
{
    struct Case {
        int lineHeight;
        int rowHeight;
    };
    // 11 pixels: the grid's design font.
    const Case cases[] = {{11, 14}, {15, 18}, {17, 20}, {23, 26}, {35, 38}};
    for (const Case& c : cases) {
        EXPECT_EQ(GridRowHeight(c.lineHeight), c.rowHeight) << c.lineHeight;
        // Holds for any row rule that leaves room for the text, so it still says something if the
        // heights in the table are changed.
        EXPECT_LE(2 + c.lineHeight, GridRowHeight(c.lineHeight)) << c.lineHeight;
    }
}

}  // namespace
}  // namespace scholing
