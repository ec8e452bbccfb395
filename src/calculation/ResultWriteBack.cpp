#include "calculation/ResultWriteBack.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>

#include "DataModule/TDataModule1.h"
#include "base/ErrorTrap.h"
#include "base/RoundAwayFromZero.h"
#include "tablestore/Transaction.h"

namespace scholing {

namespace {

// Edit on a set without rows inserts one, which gets the taxpayer's ID from the link.
void WriteAndSave(Table& table, const char* fieldName, Currency value)
{
    table.Edit();
    table.FieldByName(fieldName).SetCurrency(value);
    table.Post();
    table.FlushBuffers();
}

// The sets whose typed changes the closing paths store or drop.
std::array<Table*, 4> EditedSets(TDataModule1& dm)
{
    return {&dm.Tbl_Pga_Scholing, &dm.Tbl_Pga_ScholingAlg, &dm.Tbl_Tot_Pga, &dm.Tbl_Totalen};
}

Currency WholeEurosAwayFromZero(Currency share)
{
    return Currency::FromEuros(RoundAwayFromZero(share.ToEuros()));
}

}  // namespace

ResultWriteBack::ResultWriteBack(TDataModule1& dataModule, MessageBoxService& messages)
    : dataModule_(dataModule), messages_(messages)
{
}

void ResultWriteBack::PostPendingEdits()
{
    for (Table* table : EditedSets(dataModule_)) {
        if (!table->Editing()) continue;
        // Refreshing checks browse mode: the controls' texts go into the row, a change is
        // posted and a new row left as it came is dropped instead of stored empty.
        table->Refresh();
        table->FlushBuffers();
    }
}

void ResultWriteBack::PostPendingEditsWith(const std::function<void()>& then)
{
    const auto sets = EditedSets(dataModule_);
    if (std::none_of(sets.begin(), sets.end(), [](const Table* table) { return table->Editing(); })) {
        then();
        return;
    }
    Transaction transaction(dataModule_.Connection());
    try {
        PostPendingEdits();
        then();
        transaction.Commit();
    } catch (...) {
        transaction.Rollback();
        for (Table* table : sets) table->ResumePostOf(transaction);
        // Whatever the transaction re-aggregated is gone with it.
        dataModule_.SetTotalsUpToDate(false);
        throw;
    }
}

void ResultWriteBack::DiscardPendingEdits()
{
    for (Table* table : EditedSets(dataModule_)) {
        if (table->Editing()) table->Cancel();
    }
}

void ResultWriteBack::WriteBackAndClose()
{
    TDataModule1& dm = dataModule_;
    // Without its taxpayer's rows there is nothing of this call to write.
    if (!dm.TablesLinked()) {
        dm.CloseTables();
        return;
    }
    RunTrapped({"Fout bij afsluiten"}, messages_, [&] {
        const Table& totals = dm.Tbl_Totalen;
        Table* const written[] = {&dm.Tbl_B_EindTotalen, &dm.Tbl_P_EindTotalen, &dm.Tbl_Tot_Pga};
        Transaction transaction(dm.Connection());
        try {
            WriteAndSave(dm.Tbl_B_EindTotalen, "PGA_SCHOLING",
                         WholeEurosAwayFromZero(totals.FieldByName("CALC_DEELBELPL").AsCurrency()));
            WriteAndSave(dm.Tbl_P_EindTotalen, "PGA_SCHOLING",
                         WholeEurosAwayFromZero(totals.FieldByName("CALC_DEELPARTNER").AsCurrency()));
            // A threshold left null by an unanswered question is written as 0.
            WriteAndSave(dm.Tbl_Tot_Pga, "DR_SCHOLING", totals.FieldByName("CALC_STUDIEDREMPEL").AsCurrency());
            transaction.Commit();
        } catch (...) {
            transaction.Rollback();
            // A set that posted shows its row as posted; the next attempt must start from the
            // row the rollback left, a row it inserted being gone. A refused value stays pending.
            for (Table* table : written) {
                if (table->State() == DataSetState::Browse) table->Refresh();
            }
            throw;
        }
        // Outside the transaction: a failure there must not undo what the user typed.
        PostPendingEdits();
        dm.CloseTables();
    });
}

}  // namespace scholing
