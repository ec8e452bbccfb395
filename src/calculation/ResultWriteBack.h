#pragma once
// The results leaving the library when the window closes: each person's share in whole euros
// (rounded away from zero) into B_Totalen.DB and P_Totalen.DB, the applied threshold into
// Tot_Pga, then the pending edits and the closing of the tables.
// Guarantees: the three writes run in that order in one transaction, so both shares and the
// threshold reach the disk together or none of them does; a host table without a row for the
// taxpayer gets one. The first failure stops the remaining steps and is reported: a failed
// write rolls back the other two (a refused value stays pending in its set), a failure
// after them leaves them saved, and the tables not yet closed stay open.

#include <functional>

namespace scholing {

class MessageBoxService;
class TDataModule1;

class ResultWriteBack {
public:
    ResultWriteBack(TDataModule1& dataModule, MessageBoxService& messages);

    // Posts, saves and refreshes each of Tbl_Pga_Scholing, Tbl_Pga_ScholingAlg, Tbl_Tot_Pga and
    // Tbl_Totalen that is in edit or insert state; a new row nobody changed is dropped, not
    // stored. The one way pending edits are posted. Errors go to the caller.
    void PostPendingEdits();
    // PostPendingEdits, then `then`, in one transaction, so that both reach the disk in one
    // commit. When there is nothing to post, only `then`. Should the transaction fail (`then`
    // raising or the commit), nothing of it is stored: each set that posted takes up its
    // change again, as typed, the totals are marked stale, and the error is raised.
    void PostPendingEditsWith(const std::function<void()>& then);
    // The same sets' pending edits cancelled: the user chose to leave without storing them.
    void DiscardPendingEdits();
    // The three writes, PostPendingEdits, then the tables closed. Errors are reported, not
    // raised.
    void WriteBackAndClose();

private:
    TDataModule1& dataModule_;
    MessageBoxService& messages_;
};

}  // namespace scholing
