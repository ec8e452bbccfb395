#include "calculation/CategoryTotals.h"

#include <exception>
#include <string>
#include <utility>

#include "DataModule/TDataModule1.h"
#include "base/ErrorTrap.h"
#include "tablestore/Transaction.h"

namespace scholing {

CategoryTotals::CategoryTotals(TDataModule1& dataModule, const CallValues& call, MessageBoxService& messages,
                               Progress progress)
    : dataModule_(dataModule), call_(call), messages_(messages), progress_(std::move(progress))
{
}

void CategoryTotals::Reaggregate()
{
    if (dataModule_.TotalsUpToDate()) return;
    Finish(RunTrapped({"Fout in berekening Studiekosten"}, messages_, [&] { RunStatements(); }));
}

void CategoryTotals::Apply()
{
    RunStatements();
    Finish(true);
}

void CategoryTotals::Finish(bool applied)
{
    dataModule_.Tbl_Totalen.Refresh();
    progress_(0, StatementCount);
    dataModule_.SetTotalsUpToDate(applied);
}

void CategoryTotals::RunStatements()
{
    // In the order the statements run; category "5" feeds SCHOOL_CAT3.
    const struct {
        const char* totalField;
        const char* condition;
    } entries[StatementCount] = {
        {"SCHOOL_CAT1", "CAT = \"1\""}, {"SCHOOL_CAT2", "CAT = \"2\""}, {"SCHOOL_CAT3", "CAT = \"5\""},
        {"SCHOOL_CAT4", "CAT = \"4\""}, {"SCHOOL_CAT6", "CAT = \"6\""}, {"SCHOOL_CAT7", "CAT = \"7\""},
    };
    const std::string summedField = "BEDRAG";

    int position = 0;
    progress_(position, StatementCount);
    dataModule_.SetTotalsUpToDate(false);
    {
        // All six totals or none: a failure rolls back the statements already applied.
        Transaction transaction(dataModule_.Connection());
        Query& query = dataModule_.Qry_Totalen;
        for (const auto& entry : entries) {
            query.SQL().clear();
            query.SQL().push_back(std::string("UPDATE \"Tot_Pga.db\" SET ") + entry.totalField + " = (SELECT SUM (" +
                                  summedField + ") FROM \"Pga_Scholings.db\"");
            query.SQL().push_back(std::string("WHERE ") + entry.condition +
                                  " AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD");
            query.ParamByName("IDD").SetInteger(call_.belastingplichtigeId);
            query.ParamByName("IDNR").SetString(std::to_string(call_.aangeverNr));
            query.ExecSQL();
            progress_(++position, StatementCount);
        }
        transaction.Commit();
    }
}

}  // namespace scholing
