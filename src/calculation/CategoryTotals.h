#pragma once
// Re-aggregation of the expense lines into the six category totals of the taxpayer's Tot_Pga
// rows, one SQL UPDATE per category, sent through Qry_Totalen.
// Guarantees: nothing runs while the totals are up to date. Otherwise each total becomes the
// sum of BEDRAG over the taxpayer's lines of that category entered by the current declarant
// (null when there are none); statements run one by one, each applied when it returns. The
// totals are marked up to date only when all six succeeded; a failure stops the remaining
// statements, is reported, and leaves them stale so that the next caller tries again.
// Tbl_Totalen is refreshed at the end either way.

namespace scholing {

class MessageBoxService;
class ProgressHook;
class TDataModule1;

class CategoryTotals {
public:
    CategoryTotals(TDataModule1& dataModule, MessageBoxService& messages, ProgressHook& progress);

    void Reaggregate();

private:
    TDataModule1& dataModule_;
    MessageBoxService& messages_;
    ProgressHook& progress_;  // ProgressBar_Scholing
};

}  // namespace scholing
