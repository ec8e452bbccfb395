// The closing paths: the close query, the close with its write-back, and the way out when
// storing keeps failing. Whatever happens, the host's window comes back when this one goes.

#include <exception>
#include <utility>

#include "DataModule/PendingEdits.h"
#include "DataModule/TDataModule1.h"
#include "Hoofd/TFrm_Hoofd.h"
#include "base/Errors.h"
#include "calculation/CategoryTotals.h"
#include "calculation/ResultWriteBack.h"
#include "controls/UnstoredWork.h"
#include "forms/Application.h"

namespace scholing {

// Restores the host's window when it goes, whatever happened before.
struct TFrm_Hoofd::HostWindowRestorer {
    TFrm_Hoofd& window;
    ~HostWindowRestorer() { window.RestoreHostWindow(); }
};

void TFrm_Hoofd::GTDBForm1GTOnCloseQuery(Form&, bool& canClose)
{
    // Without its taxpayer's tables there is no answer to store or ask for; refusing would keep
    // the window, and the host, waiting for good. Leaving without storing needs no answer.
    if (!dataModule_.TablesLinked() || leavingWithoutStoring_) return;
    PendingEdits(dataModule_).Gather();
    if (!DoubleThresholdAnswered() && !HasFiscalPartner()) {
        // Without a fiscal partner there is nothing to ask: the answer is "N", stored with the
        // close.
        Table& answers = dataModule_.Tbl_Pga_ScholingAlg;
        answers.Edit();  // a set being edited stays as it is
        answers.FieldByName("DUBBELE_DREMPEL").SetString("N");
        return;
    }
    if (DoubleThresholdAnswered()) return;
    // Refused; what was typed is stored all the same, with the totals it changes.
    StoreBeforeLeaving([this] {
        PendingEdits(dataModule_).PostWith([this] { Reaggregate(); });
        return dataModule_.TotalsUpToDate();
    });
    if (leavingWithoutStoring_) return;
    AskForDoubleThreshold();
    canClose = false;
}

void TFrm_Hoofd::FormClose(Form&)
{
    // Posts what is pending, makes the totals anew from the stored lines and writes the host's
    // totals, all in one transaction; the tables close after it.
    StoreBeforeLeaving([this] {
        CategoryTotals totals = Totals();
        const ResultWriteBack::Outcome outcome = ResultWriteBack(dataModule_, GetApplication()).WriteBackAndClose(totals);
        if (outcome.totalsOutOfRange) ReportTotalsOutOfRange();
        return outcome.stored;
    });
    const HostWindowRestorer restore{*this};
    if (leavingWithoutStoring_) dataModule_.CloseTables();
}

void TFrm_Hoofd::StoreBeforeLeaving(const std::function<bool()>& store)
{
    if (leavingWithoutStoring_) return;
    bool stored = false;
    try {
        stored = store();
    } catch (const SilentAbort&) {
        throw;
    } catch (const std::exception& error) {
        if (!std::exchange(storingFailed_, true)) throw;
        HandleWindowError(error);
    }
    if (stored) return;
    // The failure's message has been shown.
    if (!std::exchange(storingFailed_, true)) throw SilentAbort();
    const UnstoredWork lost = FindUnstoredWork(dataModule_.Tbl_Pga_Scholing, dataModule_.Tbl_Pga_ScholingAlg);
    if (GetApplication().Show(LeaveWithoutStoringQuestion(lost), MessageIcon::Warning, MessageButtons::OkCancel) !=
        MessageAnswer::Ok)
        throw SilentAbort();
    leavingWithoutStoring_ = true;
    PendingEdits(dataModule_).Discard();
}

void TFrm_Hoofd::PlaybackEndedOpen(Form&)
{
    const HostWindowRestorer restore{*this};
    dataModule_.CloseTables();
}

void TFrm_Hoofd::RestoreHostWindow()
{
    GetApplication().GetBackend().SetForeignWindowVisible(call_.hostWindowHandle, true);
}

}  // namespace scholing
