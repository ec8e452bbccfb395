/*
 * Recomputes the category totals in Tot_Pga.db from the lines in Pga_Scholings.db, and can check
 * whether the stored totals still match. Reaggregate and Apply both go through RunStatements,
 * which lowers the up-to-date flag and commits the updates, and then Finish, which rereads the row
 * and sets the flag. Reaggregate honours the flag and traps failures; Apply ignores it and lets
 * them through.
 */
#include "calculation/CategoryTotals.h"

#include <exception>
#include <string>
#include <utility>

#include "DataModule/TDataModule1.h"
#include "base/ErrorTrap.h"
#include "tablestore/Database.h"
#include "tablestore/Statement.h"
#include "tablestore/Transaction.h"

namespace scholing {

namespace {

struct Entry {
    const char* totalField;
    const char* condition;
};

// In the order the statements run; category "5" feeds SCHOOL_CAT3.
constexpr Entry Entries[CategoryTotals::StatementCount] = {
    {"SCHOOL_CAT1", "CAT = \"1\""}, {"SCHOOL_CAT2", "CAT = \"2\""}, {"SCHOOL_CAT3", "CAT = \"5\""},
    {"SCHOOL_CAT4", "CAT = \"4\""}, {"SCHOOL_CAT6", "CAT = \"6\""}, {"SCHOOL_CAT7", "CAT = \"7\""},
};

}  // namespace

CategoryTotals::CategoryTotals(TDataModule1& dataModule, const CallValues& call, MessageBoxService& messages,
                               Progress progress)
    : dataModule_(dataModule), call_(call), messages_(messages), progress_(std::move(progress))
{
}

bool CategoryTotals::StoredTotalsFollowLines()
{
    std::string differing;
    for (const Entry& entry : Entries) {
        if (!differing.empty()) differing += " OR ";
        // IS DISTINCT FROM compares nulls as values: a category without lines sums to null and
        // matches a null total, where "<>" would yield null and could hide a difference.
        differing += std::string(entry.totalField) + " IS DISTINCT FROM (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\" WHERE " +
                     entry.condition + " AND ID = :id AND AANGEVER = :aangever)";
    }
    Statement check = dataModule_.Connection()->Prepare(
        "SELECT COUNT(*) FROM \"Tot_Pga.db\" WHERE ID = :id AND (" + differing + ")", "lezen van tabel 'Tot_Pga.db'");
    check.Bind(":id", std::int64_t{call_.belastingplichtigeId});
    check.Bind(":aangever", std::to_string(call_.aangeverNr));
    check.Step();
    // The count covers rows with at least one differing total, so no row at all also gives true.
    return check.Integer(0) == 0;
}

void CategoryTotals::Reaggregate()
{
    if (dataModule_.TotalsUpToDate()) return;
    // Finish runs after a trapped failure too, with false, so the row is reread and the totals
    // stay stale.
    Finish(RunTrapped({"Fout in berekening Studiekosten"}, messages_, [&] { RunStatements(); }));
}

void CategoryTotals::Apply()
{
    RunStatements();
    // Skipped when RunStatements raises; the flag is then still false, as set there.
    Finish(true);
}

void CategoryTotals::Finish(bool applied)
{
    // Refresh precedes the flag: if it raises, the totals are not marked up to date.
    dataModule_.Tbl_Totalen.Refresh();
    progress_(0, StatementCount);
    dataModule_.SetTotalsUpToDate(applied);
}

void CategoryTotals::RunStatements()
{
    const std::string summedField = "BEDRAG";

    int position = 0;
    progress_(position, StatementCount);
    // Lowered before the first statement, so that leaving early by an exception cannot leave the
    // totals marked current.
    dataModule_.SetTotalsUpToDate(false);
    {
        // All six totals or none: a failure rolls back the statements already applied.
        Transaction transaction(dataModule_.Connection(), call_.belastingplichtigeId);
        Query& query = dataModule_.Qry_Totalen;
        for (const Entry& entry : Entries) {
            query.SQL().clear();
            query.SQL().push_back(std::string("UPDATE \"Tot_Pga.db\" SET ") + entry.totalField + " = (SELECT SUM (" +
                                  summedField + ") FROM \"Pga_Scholings.db\"");
            query.SQL().push_back(std::string("WHERE ") + entry.condition +
                                  " AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD");
            query.ParamByName("IDD").SetInteger(call_.belastingplichtigeId);
            query.ParamByName("IDNR").SetString(std::to_string(call_.aangeverNr));
            // Sent together at the commit: one round trip on a server.
            query.ExecSQLLater();
            // Counts statements queued, not stored: the commit can still fail after the last step.
            progress_(++position, StatementCount);
        }
        transaction.Commit();
    }
}

}  // namespace scholing
