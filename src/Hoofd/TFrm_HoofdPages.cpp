// The pages: what leaving the expense page stores, what each page shows when it comes, the
// double-threshold question the overview needs answered, the focus rules on the pages and the
// sum lines' colour.

#include "DataModule/PendingEdits.h"
#include "DataModule/TDataModule1.h"
#include "Hoofd/TFrm_Hoofd.h"
#include "base/Errors.h"
#include "controls/ExpenseGrid.h"
#include "environment/ColorScheme.h"
#include "forms/Application.h"

namespace scholing {

namespace {

constexpr char DoubleThresholdMissing[] =
    "Let op: U heeft de vraag over toepassing dubbele drempel nog NIET ingevuld.";

}  // namespace

void TFrm_Hoofd::PageControl1Changing(PageControl&, int, bool&)
{
    NoEmptyRecord(DBGrid_Scholing, GetApplication());
    if (PageControl1.ActivePageIndex() != 0) return;
    // A line still being typed counts; it is stored with the totals it changes, in one commit.
    PendingEdits(dataModule_).PostWith([this] { Reaggregate(); });
}

CategoryTotals TFrm_Hoofd::Totals()
{
    return CategoryTotals(dataModule_, call_, GetApplication(), [this](int position, int maximum) {
        ShowReaggregationProgress(position, maximum);
    });
}

bool TFrm_Hoofd::Reaggregate()
{
    try {
        Totals().Reaggregate();
    } catch (const IntegerOverflowError&) {
        // Stored, but too large to read back: reported, and no reason to stay.
        ReportTotalsOutOfRange();
        return true;
    }
    return dataModule_.TotalsUpToDate();
}

void TFrm_Hoofd::PageControl1Change(PageControl&)
{
    switch (PageControl1.ActivePageIndex()) {
    case 0: ShowExpensePage(); break;
    case 1: ShowSharePage(); break;
    case 2: ShowOverviewPage(); break;
    default: break;
    }
}

void TFrm_Hoofd::ShowExpensePage()
{
    SetCaption("Scholings uitgaven");
    DBGrid_Scholing.SetFocus();
    dataModule_.Tbl_Pga_Scholing.Last();
}

void TFrm_Hoofd::ShowSharePage()
{
    SetCaption("Scholings uitgaven algemeen");
    DBEdit4.SetFocus();
}

void TFrm_Hoofd::ShowOverviewPage()
{
    if (!DoubleThresholdAnswered()) {
        AskForDoubleThreshold();
        return;
    }
    // A line stored on a way out that was then refused has not reached the totals yet; the
    // overview never shows totals the lines do not give.
    if (!dataModule_.TotalsUpToDate()) Reaggregate();
    dataModule_.Tbl_Totalen.Refresh();
    SetCaption("Scholings uitgaven overzicht");
    PageControl1.SetFocus();
    for (DBEdit* amount : {&DBEdit1, static_cast<DBEdit*>(&DBLineEdit1), &DBEdit2, &DBEdit6, &DBEdit7, &DBEdit8})
        if (amount->Text().empty()) amount->ShowText("0");
}

void TFrm_Hoofd::AskForDoubleThreshold()
{
    PageControl1.SetActivePageIndex(1);
    ShowSharePage();
    DBEditDubbeleDrempel.SetFocus();
    GetApplication().Show(DoubleThresholdMissing, MessageIcon::Warning, MessageButtons::Ok);
}

bool TFrm_Hoofd::DoubleThresholdAnswered() const
{
    return !dataModule_.Tbl_Pga_ScholingAlg.FieldByName("DUBBELE_DREMPEL").IsNull();
}

void TFrm_Hoofd::Memo_ScholingEnter(Control&)
{
    DBGrid_Scholing.SetFocus();
}

void TFrm_Hoofd::DBEdit1Enter(Control&)
{
    PageControl1.SetFocus();
}

void TFrm_Hoofd::RichEdit1Enter(Control&)
{
    PageControl1.SetFocus();
}

void TFrm_Hoofd::DBLineEdit1Change(Control& sender)
{
    static_cast<TDBLineEdit&>(sender).SetLineColor(ChangedSumLineColor);
}

}  // namespace scholing
