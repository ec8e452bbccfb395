#include "DataModule/PendingEdits.h"

#include <algorithm>
#include <array>

#include "DataModule/TDataModule1.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"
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
    Store([&] {
        posted.clear();
        for (Table* set : EditedSets(dataModule_)) {
            if (PostOne(*set)) posted.push_back(set);
        }
    });
    return posted;
}

bool PendingEdits::Post(Table& set)
{
    bool posted = false;
    Store([&] { posted = PostOne(set); });
    return posted;
}

bool PendingEdits::PostOne(Table& set)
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
    Store([&] {
        try {
            Transaction transaction(dataModule_.Connection(), dataModule_.WriteScope());
            for (Table* set : EditedSets(dataModule_)) PostOne(*set);
            then();
            transaction.Commit();
        } catch (...) {
            // Whatever the transaction re-aggregated is gone with it.
            dataModule_.SetTotalsUpToDate(false);
            throw;
        }
    });
}

void PendingEdits::Store(const std::function<void()>& step)
{
    for (;;) {
        try {
            step();
            return;
        } catch (const RowChangedMeanwhile& changed) {
            // A box now would keep other programs from writing until it is answered: the
            // outermost step tells, once its transaction has ended.
            if (dataModule_.Connection()->InTransaction()) throw;
            TellAnswersChangedMeanwhile(changed.Stored());
        }
    }
}

void PendingEdits::TellAnswersChangedMeanwhile(const std::optional<std::vector<FieldValue>>& stored)
{
    const Table& answers = dataModule_.Tbl_Pga_ScholingAlg;
    const auto answered = [&](const FieldValue& share, const FieldValue& threshold) {
        const FormatSettings& formats = answers.Formats();
        const auto* percent = std::get_if<Currency>(&share);
        const auto* yesNo = std::get_if<std::string>(&threshold);
        return "aandeel partner " + (percent ? FormatGeneral(percent->ToDouble(), formats) + " %" : "niet ingevuld") +
               ", dubbele drempel " + (yesNo && !yesNo->empty() ? *yesNo : "niet ingevuld");
    };
    // The stored values come one per field of the set.
    const auto storedValue = [&](const char* name) {
        const auto& fields = answers.Fields();
        const auto at = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f->FieldName() == name; });
        return (*stored)[static_cast<std::size_t>(at - fields.begin())];
    };
    const Field& typedShare = answers.FieldByName("AANDEELPARTNER");
    const Field& typedThreshold = answers.FieldByName("DUBBELE_DREMPEL");
    const FieldValue yours[] = {typedShare.IsNull() ? FieldValue() : FieldValue(typedShare.AsCurrency()),
                                typedThreshold.IsNull() ? FieldValue() : FieldValue(typedThreshold.AsString())};
    const std::string text =
        stored ? "De antwoorden zijn intussen door een andere gebruiker gewijzigd.\nOpgeslagen: " +
                     answered(storedValue("AANDEELPARTNER"), storedValue("DUBBELE_DREMPEL")) + ".\nUw antwoorden: " +
                     answered(yours[0], yours[1]) + ".\nUw antwoorden worden nu opgeslagen."
               : "De antwoorden zijn intussen door een andere gebruiker verwijderd.\nUw antwoorden: " +
                     answered(yours[0], yours[1]) + ".\nUw antwoorden worden nu opgeslagen.";
    dataModule_.Messages().Show(text, MessageIcon::Warning, MessageButtons::Ok);
}

void PendingEdits::Discard()
{
    TDataModule1& dm = dataModule_;
    // The host's sets too: a failed write-back leaves its changes pending in them.
    for (Table* set : {&dm.Tbl_Pga_Scholing, &dm.Tbl_Pga_ScholingAlg, &dm.Tbl_Tot_Pga, &dm.Tbl_Totalen,
                       &dm.Tbl_B_EindTotalen, &dm.Tbl_P_EindTotalen}) {
        if (!set->Editing()) continue;
        try {
            set->Cancel();
        } catch (const StorageError&) {
            // The set is out of editing before it reads its row again, which a database out of
            // reach refuses; the user leaves, and nothing shows that row any more.
        }
    }
}

}  // namespace scholing
