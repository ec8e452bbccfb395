#include "calculation/ResultWriteBack.h"

#include "DataModule/PendingEdits.h"
#include "DataModule/TDataModule1.h"
#include "base/ErrorTrap.h"
#include "base/Errors.h"
#include "base/RoundAwayFromZero.h"
#include "calculation/CategoryTotals.h"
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

Currency WholeEurosAwayFromZero(Currency share)
{
    return Currency::FromEuros(RoundAwayFromZero(share.ToEuros()));
}

}  // namespace

ResultWriteBack::ResultWriteBack(TDataModule1& dataModule, MessageBoxService& messages)
    : dataModule_(dataModule), messages_(messages)
{
}

ResultWriteBack::Outcome ResultWriteBack::WriteBackAndClose(CategoryTotals& totals)
{
    TDataModule1& dm = dataModule_;
    Outcome outcome;
    // Without its taxpayer's rows there is nothing of this call to write.
    if (!dm.TablesLinked()) {
        dm.CloseTables();
        outcome.stored = true;
        return outcome;
    }
    PendingEdits pending(dm);
    outcome.stored = RunTrapped({"Fout bij afsluiten"}, messages_, [&] {
        pending.Store([&] { outcome.totalsOutOfRange = WriteBackInOneTransaction(pending, totals); });
    });
    if (!outcome.stored) {
        // Whatever the transaction re-aggregated is gone with it: the totals row shows what
        // is stored again, once it can be read.
        dm.SetTotalsUpToDate(false);
        // Once it can: a store out of reach was just told, and the row is read again when
        // the totals are next shown.
        try {
            dm.Tbl_Totalen.Refresh();
        } catch (const DatabaseError&) {
        }
        return outcome;
    }
    // Everything is stored: a failure here keeps nobody in the window.
    RunTrapped({"Fout bij afsluiten"}, messages_, [&] { dm.CloseTables(); });
    return outcome;
}

bool ResultWriteBack::WriteBackInOneTransaction(PendingEdits& pending, CategoryTotals& totals)
{
    TDataModule1& dm = dataModule_;
    Transaction transaction(dm.Connection(), dm.WriteScope());
    pending.Post();
    dm.Tbl_Pga_ScholingAlg.Refresh();
    bool outOfRange = false;
    // Refreshes the totals row, whose calculated fields then follow the lines and answers.
    try {
        totals.Apply();
    } catch (const IntegerOverflowError&) {
        // The calculated fields stay null: no share follows from totals that cannot be
        // computed, and refusing the close over them would keep the user in for good.
        outOfRange = true;
    }
    const Table& computed = dm.Tbl_Totalen;
    WriteAndSave(dm.Tbl_B_EindTotalen, "PGA_SCHOLING",
                 WholeEurosAwayFromZero(computed.FieldByName("CALC_DEELBELPL").AsCurrency()));
    WriteAndSave(dm.Tbl_P_EindTotalen, "PGA_SCHOLING",
                 WholeEurosAwayFromZero(computed.FieldByName("CALC_DEELPARTNER").AsCurrency()));
    // A threshold left null by an unanswered question is written as 0.
    WriteAndSave(dm.Tbl_Tot_Pga, "DR_SCHOLING", computed.FieldByName("CALC_STUDIEDREMPEL").AsCurrency());
    transaction.Commit();
    return outOfRange;
}

}  // namespace scholing
