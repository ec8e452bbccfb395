#pragma once
// The results leaving the library when the window closes: each person's share in whole euros
// (rounded away from zero) into B_Totalen.DB and P_Totalen.DB and the applied threshold into
// Tot_Pga, computed from what is stored, then the closing of the tables.
// Guarantees: everything before the closing of the tables is one write transaction, taken at
// its start: the window's pending edits posted, the category totals made anew from the stored
// lines, the stored answers read (another program's included), the deduction computed and the
// three writes. So what the host gets is what the stored lines and answers give, and it
// reaches the disk with them or not at all; no cached row or flag decides a figure. A host
// table without a row for the taxpayer gets one. A failure is reported and rolls back the
// whole transaction: every set that posted has its change back as typed, and the tables stay
// open so that the close can be tried again.

namespace scholing {

class CategoryTotals;
class MessageBoxService;
class PendingEdits;
class TDataModule1;

class ResultWriteBack {
public:
    ResultWriteBack(TDataModule1& dataModule, MessageBoxService& messages);

    struct Outcome {
        bool stored = false;            // false: the failure has been reported ("Fout bij afsluiten")
        bool totalsOutOfRange = false;  // stored, but too large to compute: no share is written
    };
    Outcome WriteBackAndClose(CategoryTotals& totals);

private:
    // True when the totals are too large to compute.
    bool WriteBackInOneTransaction(PendingEdits& pending, CategoryTotals& totals);

    TDataModule1& dataModule_;
    MessageBoxService& messages_;
};

}  // namespace scholing
