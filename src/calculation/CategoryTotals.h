#pragma once
// Re-aggregation of the expense lines into the six category totals of the taxpayer's Tot_Pga
// rows, one SQL UPDATE per category, sent through Qry_Totalen.
// Guarantees: each total becomes the sum of BEDRAG over the taxpayer's lines of that category
// entered by the call's declarant (null when there are none); the six statements run in one
// transaction (a part of the caller's when it holds one), so the totals on disk change all
// together or not at all. The totals are marked up to date only when all six succeeded and
// were committed; a failure stops the remaining statements, rolls back those applied and
// leaves the totals stale, so that the next caller tries again. Tbl_Totalen is refreshed at
// the end either way.

#include <functional>

#include "base/CallValues.h"

namespace scholing {

class MessageBoxService;
class TDataModule1;

class CategoryTotals {
public:
    // Told the statements done so far and their number: before the first, after each, and 0
    // again at the end.
    using Progress = std::function<void(int position, int maximum)>;

    CategoryTotals(TDataModule1& dataModule, const CallValues& call, MessageBoxService& messages, Progress progress);

    static constexpr int StatementCount = 6;

    // Whether the totals stored for the taxpayer are the sums of the declarant's stored lines
    // now (a taxpayer without a totals row has nothing to follow). One read, no write: the
    // tables of a call are opened on totals another call, another program or a crash may have
    // left behind.
    bool StoredTotalsFollowLines();
    // Nothing while the totals are up to date; otherwise Apply, a failure reported.
    void Reaggregate();
    // The six statements whatever the flag says; a failure is raised. Totals money cannot
    // hold are stored all the same, and raise IntegerOverflowError when they are computed.
    void Apply();

private:
    void RunStatements();
    // The totals row read again, the progress back to 0, the flag set.
    void Finish(bool applied);

    TDataModule1& dataModule_;
    CallValues call_;
    MessageBoxService& messages_;
    Progress progress_;  // ProgressBar_Scholing
};

}  // namespace scholing
