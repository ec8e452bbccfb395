#include "calculation/CategoryTotals.h"

#include <exception>
#include <iterator>
#include <string>

#include "DataModule/TDataModule1.h"
#include "DataModule/TotalsUpToDate.h"
#include "base/CallValues.h"
#include "base/MessageBoxService.h"
#include "calculation/ProgressHook.h"

namespace scholing {

CategoryTotals::CategoryTotals(TDataModule1& dataModule, MessageBoxService& messages, ProgressHook& progress)
    : dataModule_(dataModule), messages_(messages), progress_(progress)
{
}

void CategoryTotals::Reaggregate()
{
    if (TotalsUpToDate()) return;

    // In the order the statements run; category "5" feeds SCHOOL_CAT3.
    const struct {
        const char* totalField;
        const char* condition;
    } entries[] = {
        {"SCHOOL_CAT1", "CAT = \"1\""}, {"SCHOOL_CAT2", "CAT = \"2\""}, {"SCHOOL_CAT3", "CAT = \"5\""},
        {"SCHOOL_CAT4", "CAT = \"4\""}, {"SCHOOL_CAT6", "CAT = \"6\""}, {"SCHOOL_CAT7", "CAT = \"7\""},
    };
    const std::string summedField = "BEDRAG";

    progress_.SetMaximum(static_cast<int>(std::size(entries)));
    progress_.SetPosition(0);

    const CallValues& call = CurrentCallValues();
    Query& query = dataModule_.Qry_Totalen;
    bool applied = false;
    try {
        for (const auto& entry : entries) {
            query.SQL().clear();
            query.SQL().push_back(std::string("UPDATE \"Tot_Pga.db\" SET ") + entry.totalField + " = (SELECT SUM (" +
                                  summedField + ") FROM \"Pga_Scholings.db\"");
            query.SQL().push_back(std::string("WHERE ") + entry.condition +
                                  " AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD");
            query.ParamByName("IDD").SetInteger(call.belastingplichtigeId);
            query.ParamByName("IDNR").SetString(std::to_string(call.aangeverNr));
            query.ExecSQL();
            progress_.StepIt();
        }
        applied = true;
    } catch (const std::exception& error) {
        messages_.Show(std::string("Fout in berekening Studiekosten") + "\n" + error.what(), MessageIcon::Error,
                       MessageButtons::Ok);
    }

    dataModule_.Tbl_Totalen.Refresh();
    progress_.SetPosition(0);
    TotalsUpToDate() = applied;
}

}  // namespace scholing
