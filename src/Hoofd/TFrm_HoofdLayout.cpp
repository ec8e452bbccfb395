// The layout pass after every rescale: what plain proportional stretching gets wrong.

#include <algorithm>

#include "Hoofd/TFrm_Hoofd.h"
#include "controls/LayoutPass.h"
#include "forms/Application.h"
#include "forms/Backend.h"

namespace scholing {

void TFrm_Hoofd::GTDBForm1GTOnResize(Form&)
{
    NormalizeLabelHeights();
    LayoutExpenseGrid();
    for (StatusBar* bar : {&StatusBar_Scholing, &StatusBar_Aandeel, &StatusBar_Overzicht})
        SetStatusPanelWidths(*bar, Width(), GetApplication());
    PageControl1.SetTabWidth(TabWidth(Width()));
    Panel_Overzicht1.SetHeight(
        SheetFreeHeight(Panel_Info.Height(), TabSheet_Overzicht.Height(), StatusBar_Overzicht.Height()));
    Panel_Overzicht2.SetHeight(Panel_Overzicht1.Height());
    // The design leaves them a few pixels short of the page's edge, which stretching widens.
    for (Panel* panel : {&Panel_Info, &Panel_Overzicht2})
        panel->SetWidth(SheetFreeWidth(panel->Left(), TabSheet_Overzicht.Width()));
    Panel_Aandeel.SetWidth(SheetFreeWidth(Panel_Aandeel.Left(), TabSheet_Aandeel.Width()));
    Memo_Scholing.SetWidth(SheetFreeWidth(Memo_Scholing.Left(), TabSheet_Scholing.Width()));
    Panel_Aandeel.SetHeight(SheetFreeHeight(0, TabSheet_Aandeel.Height(), StatusBar_Aandeel.Height()));
}

void TFrm_Hoofd::NormalizeLabelHeights()
{
    const auto& owned = Components();
    for (auto component = owned.rbegin(); component != owned.rend(); ++component) {
        if (auto* label = dynamic_cast<Label*>(component->get()))
            label->SetHeight(NormalizedLabelHeight(label->Height(), label->Tag()));
    }
}

void TFrm_Hoofd::LayoutExpenseGrid()
{
    const int factor = ScreenFactor(GetApplication().GetBackend().ScreenSize().width);
    // The pages and their status bars follow the new tab height at once; the grid and the memo
    // are placed on what that leaves.
    PageControl1.SetTabHeight(TabHeight(factor));
    const ExpenseGridLayout layout = scholing::LayoutExpenseGrid(
        {GridFrameOf(DBGrid_Scholing), Size{TabSheet_Scholing.Width(), TabSheet_Scholing.Height()},
         Memo_Scholing.Height(), StatusBar_Scholing.Top(), StatusBar_Scholing.Height(), factor});
    for (int i = 0; i < DBGrid_Scholing.ColumnCount(); ++i) {
        DBGridColumn& column = DBGrid_Scholing.Column(i);
        column.SetWidth(ExpenseColumnWidth(layout.columns, column.FieldName()));
    }
    DBGrid_Scholing.SetHeight(layout.gridHeight);
    DBGrid_Scholing.SetWidth(layout.gridWidth);
    Memo_Scholing.SetTop(layout.memoTop);
    FitGridRowsToItsFont();
}

void TFrm_Hoofd::FitGridRowsToItsFont()
{
    // Rows as high as the scaled font needs, and never below the design's 20 pixels.
    const int lineHeight = DBGrid_Scholing.MeasureText("Ag", DBGrid_Scholing.GetFont()).height;
    DBGrid_Scholing.SetDefaultRowHeight(std::max(20, GridRowHeight(lineHeight)));
}

}  // namespace scholing
