// Keys going down, the menu and tool-bar commands, the steps before every system command and
// the posting steps of the closing paths.

#include "DataModule/PendingEdits.h"
#include "DataModule/TDataModule1.h"
#include "Hoofd/TFrm_Hoofd.h"
#include "base/ErrorTrap.h"
#include "base/Errors.h"
#include "controls/ExpenseGrid.h"
#include "environment/Calculator.h"
#include "environment/HelpFile.h"
#include "forms/Application.h"

namespace scholing {

void TFrm_Hoofd::FormKeyDown(Control&, int& key, ShiftState)
{
    switch (key) {
    case Key::F1: OpenHelpFile(surroundings_.shell); break;
    case Key::Up:
        // After the focused control has had the key too.
        GetApplication().Defer([this] {
            if (ActiveControl()) SelectNext(ActiveControl(), false);
        });
        break;
    case Key::Next: PageControl1.SelectNextPage(true); break;
    case Key::Prior: PageControl1.SelectNextPage(false); break;
    case Key::Delete:
        // The question is the key's whole answer: after Cancel the cell editor would still
        // delete its selected text, after OK the grid's Ctrl+Delete a second line.
        if (PageControl1.ActivePageIndex() == 0) {
            AskToDeleteExpenseLine();
            key = 0;
        }
        break;
    default: break;
    }
}

void TFrm_Hoofd::AskToDeleteExpenseLine()
{
    if (GetApplication().Show("Regel verwijderen ?", MessageIcon::Question, MessageButtons::OkCancel) !=
        MessageAnswer::Ok)
        return;
    DBGrid_Scholing.SetFocus();
    DeleteExpenseLine(dataModule_.Tbl_Pga_Scholing);
}

void TFrm_Hoofd::Afsluiten1Click(MenuItem&)
{
    NoEmptyRecord(DBGrid_Scholing, GetApplication());
    // The close stores what was typed in one transaction with the host's totals, and a
    // refused close stores it too.
    Close();
}

void TFrm_Hoofd::Help1Click(MenuItem&)
{
    OpenHelpFile(surroundings_.shell);
}

void TFrm_Hoofd::SpeedButton1Click(Control&)
{
    StartCalculator("EuroCalc", surroundings_.shell, GetApplication());
}

void TFrm_Hoofd::SpeedButton2Click(Control&)
{
    switch (PageControl1.ActivePageIndex()) {
    case 0: DeleteExpenseLine(dataModule_.Tbl_Pga_Scholing); break;
    case 1: {
        // The partner's share and the threshold answer go; the overview asks for them again.
        Table& answers = dataModule_.Tbl_Pga_ScholingAlg;
        if (!answers.Active() || answers.IsEmpty()) break;
        answers.Delete();
        answers.FlushBuffers();
        answers.Refresh();
        break;
    }
    default: break;
    }
}

void TFrm_Hoofd::SpeedButton3Click(Control&)
{
    StartCalculator("Calculator", surroundings_.shell, GetApplication());
}

void TFrm_Hoofd::FormSystemCommand(Form&, SystemCommand command)
{
    NoEmptyRecord(DBGrid_Scholing, GetApplication());
    // The close stores what was typed itself, in one transaction with the host's totals.
    if (command != SystemCommand::Close) PostAndReaggregateFocused();
}

void TFrm_Hoofd::PageControl1Exit(Control&)
{
    Table& lines = dataModule_.Tbl_Pga_Scholing;
    if (!lines.Editing()) return;
    try {
        PendingEdits pending(dataModule_);
        pending.Post(lines);
        pending.Post(dataModule_.Tbl_Pga_ScholingAlg);
    } catch (const DatabaseError&) {
        GetApplication().Show("PostError 08.11.16.35 /Pga  ", MessageIcon::Error, MessageButtons::Ok);
    }
}

std::string TFrm_Hoofd::PostControlDataSet(Control& control, bool& stored)
{
    // The data-aware grid and edit themselves: the sum-line edits built on the edit do not count.
    DataSource* source = control.EditedSource();
    if (!source) return {};
    std::string name;
    stored = RunTrapped({"Fout: ", MessageIcon::Warning}, GetApplication(), [&] {
        try {
            Table* set = source->DataSet();
            if (!set || !set->Active()) return;
            // Only a change is posted: posting a row nobody changed would stamp it with this
            // call's declarant and move the other declarant's line into this one's totals.
            if (!PendingEdits(dataModule_).Post(*set)) set->Refresh();
            // The name goes back whatever was posted, so the totals follow the stored lines,
            // also after the last line was deleted.
            name = set->Name();
        } catch (const IntegerOverflowError&) {
            ReportTotalsOutOfRange();
        }
    });
    return name;
}

bool TFrm_Hoofd::PostAndReaggregate(Control& control)
{
    bool stored = true;
    if (PostControlDataSet(control, stored) == "Tbl_Pga_Scholing") return Reaggregate() && stored;
    return stored;
}

bool TFrm_Hoofd::PostAndReaggregateFocused()
{
    Control* focused = ActiveControl();
    return !focused || PostAndReaggregate(*focused);
}

}  // namespace scholing
