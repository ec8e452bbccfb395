#include "DataModule/PendingEdits.h"

#include <array>

#include "DataModule/TDataModule1.h"
#include "tablestore/Transaction.h"

namespace scholing {

namespace {

std::array<Table*, 4> EditedSets(TDataModule1& dm)
{
    return {&dm.Tbl_Pga_Scholing, &dm.Tbl_Pga_ScholingAlg, &dm.Tbl_Tot_Pga, &dm.Tbl_Totalen};
}

}  // namespace

PendingEdits::PendingEdits(TDataModule1& dataModule) : dataModule_(dataModule) {}

bool PendingEdits::Any() const
{
    for (const Table* set : EditedSets(dataModule_)) {
        if (set->Editing()) return true;
    }
    return false;
}

void PendingEdits::Gather()
{
    for (Table* set : EditedSets(dataModule_)) {
        if (set->Editing()) set->UpdateRecord();
    }
}

std::vector<const Table*> PendingEdits::Post()
{
    std::vector<const Table*> posted;
    for (Table* set : EditedSets(dataModule_)) {
        if (Post(*set)) posted.push_back(set);
    }
    return posted;
}

bool PendingEdits::Post(Table& set)
{
    if (!set.Active() || !set.Editing()) return false;
    set.UpdateRecord();
    const bool changed = set.Modified();
    // Refreshing checks browse mode: a change is posted, a row left as it came is dropped.
    set.Refresh();
    set.FlushBuffers();
    return changed;
}

void PendingEdits::PostWith(const std::function<void()>& then)
{
    if (!Any()) {
        then();
        return;
    }
    try {
        Transaction transaction(dataModule_.Connection());
        Post();
        then();
        transaction.Commit();
    } catch (...) {
        // Whatever the transaction re-aggregated is gone with it.
        dataModule_.SetTotalsUpToDate(false);
        throw;
    }
}

void PendingEdits::Discard()
{
    TDataModule1& dm = dataModule_;
    // The host's sets too: a failed write-back leaves its changes pending in them.
    for (Table* set : {&dm.Tbl_Pga_Scholing, &dm.Tbl_Pga_ScholingAlg, &dm.Tbl_Tot_Pga, &dm.Tbl_Totalen,
                       &dm.Tbl_B_EindTotalen, &dm.Tbl_P_EindTotalen}) {
        if (set->Editing()) set->Cancel();
    }
}

}  // namespace scholing
