// A SQLite file system that fails the Nth read, write, sync or lock of the household file and
// its journal, a write failing as a full disk does, for every N over one whole call through
// the data module: the tables opened, a line posted (by itself, or with its totals as a change
// of page does), the totals re-aggregated, the results written back. Each failure is reported
// in a message; the line stays pending when its post fails and is stored once when its commit
// failed after it reached the file; a retry once the fault is gone succeeds; and the file
// passes its integrity check.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DataModule/HouseholdDatabase.h"
#include "DataModule/PendingEdits.h"
#include "DataModule/Recorders.h"
#include "DataModule/TDataModule1.h"
#include "RawConnection.h"
#include "base/Errors.h"
#include "calculation/CategoryTotals.h"
#include "calculation/ResultWriteBack.h"
#include "reliability/FaultyFileSystem.h"
#include "reliability/Figures.h"

namespace scholing {
namespace {

constexpr int TaxpayerId = 1;

struct RunResult {
    bool held = true;
    std::string why;
    void Fail(const std::string& what)
    {
        if (held) why = what;
        held = false;
    }
};

// How the call stores its line: by the line's own post, or as a change of page does, together
// with the totals it changes in one transaction.
enum class LineStore { OwnPost, WithItsTotals };

// The steps of the call; each that fails is reported and tried again without the fault.
void Steps(TDataModule1& dm, const CallValues& values, LineStore store, RecordingMessages& messages, RunResult& result)
{
    const auto reported = [&](std::size_t before) {
        if (messages.shown.size() == before) result.Fail("a failure without a message");
        for (std::size_t i = before; i < messages.shown.size(); ++i)
            if (messages.shown[i].text.empty()) result.Fail("an empty message");
    };
    // What a step raises goes to the window's error handler, which shows it.
    const auto raised = [&](auto step) {
        try {
            step();
            return false;
        } catch (const DatabaseError& error) {
            if (std::strlen(error.what()) == 0) result.Fail("an error without a message");
            return true;
        }
    };
    std::size_t before = messages.shown.size();
    dm.OpenAndLinkTables(values);
    if (!dm.TablesLinked()) {
        reported(before);
        DisarmFault();
        dm.OpenAndLinkTables(values);
        if (!dm.TablesLinked()) result.Fail("the tables did not open again");
    }
    if (dm.TablesLinked()) {
        Table& lines = dm.Tbl_Pga_Scholing;
        lines.Append();
        lines.FieldByName("CAT").SetString("4");
        lines.FieldByName("OMSCHRIJVING").SetString("Avondstudie");
        lines.FieldByName("BEDRAG").SetInteger(1500);
        const auto reaggregate = [&] { CategoryTotals(dm, values, messages, [](int, int) {}).Reaggregate(); };
        const auto storeLine = [&] {
            if (store == LineStore::OwnPost) {
                lines.Post();
            } else {
                PendingEdits(dm).PostWith(reaggregate);
            }
        };
        if (raised(storeLine)) {
            DisarmFault();
            // Refused before its commit the line waits in the buffer; after it, it is stored.
            if (lines.State() == DataSetState::Insert) {
                if (lines.FieldByName("BEDRAG").AsInteger() != 1500) result.Fail("the typed amount was dropped");
                storeLine();
            }
        }
        before = messages.shown.size();
        const bool threw = raised(reaggregate);
        if (threw || !dm.TotalsUpToDate()) {
            if (!threw) reported(before);
            dm.SetTotalsUpToDate(false);
            DisarmFault();
            reaggregate();
        }
        CategoryTotals totals(dm, values, messages, [](int, int) {});
        bool stored = false;
        const auto writeBack = [&] { stored = ResultWriteBack(dm, messages).WriteBackAndClose(totals).stored; };
        before = messages.shown.size();
        const bool threwOnClosing = raised(writeBack);
        if (threwOnClosing || !stored || dm.Tbl_Pga_Scholing.Active()) {
            if (!threwOnClosing) reported(before);
            DisarmFault();
            writeBack();
            if (!stored) result.Fail("the close failed again without the fault");
        }
    }
}

// One whole call with the fault armed, then what the file holds.
RunResult WholeCall(LineStore store, FileCall call, long n)
{
    RunResult result;
    HouseholdDatabase household;
    household.AddTaxpayer(TaxpayerId, "J");
    household.AddTotals(TaxpayerId);
    household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                   "VALUES (1, 40, '1', 'N')");
    RecordingMessages messages;
    Session session;
    session.SetAliasFile(HouseholdDatabase::AliasFile());
    TDataModule1 dm{messages, session};
    const CallValues values{1, TaxpayerId};
    ArmFault(call, n);

    try {
        Steps(dm, values, store, messages, result);
    } catch (const std::exception& error) {
        result.Fail(std::string("raised: ") + error.what());
    }
    DisarmFault();
    dm.CloseTables();
    const RawConnection raw(household.Directory() + "/database.sqlite3");
    if (raw.Column("PRAGMA integrity_check") != std::vector<std::string>{"ok"}) result.Fail("the integrity check failed");
    if (raw.Column("SELECT COUNT(*) FROM \"Pga_Scholings.db\"") != std::vector<std::string>{"1"}) result.Fail("the line");
    if (raw.Column("SELECT SCHOOL_CAT4 FROM \"Tot_Pga.db\"") != std::vector<std::string>{"1500.0"}) result.Fail("the total");
    if (raw.Column("SELECT PGA_SCHOLING FROM \"B_Totalen.DB\"") != std::vector<std::string>{"600.0"}) result.Fail("a share");
    return result;
}

TEST(IoFaultTest, EveryFailingReadWriteSyncOrLockIsReportedLosesNothingAndLeavesAGoodFile)
{
    RegisterFaultyFileSystem();
    const struct {
        LineStore store;
        const char* figure;
    } stores[] = {
        {LineStore::OwnPost, "whole calls with the Nth read, write (full disk), sync or lock failing, for every N: "
                             "reported, nothing lost, a retry succeeding, the file intact"},
        {LineStore::WithItsTotals, "whole calls storing their line with its totals in one transaction, as a change of "
                                   "page does, with the Nth read, write (full disk), sync or lock failing, for every N: "
                                   "reported, the line stored once, a retry succeeding, the file intact"},
    };
    const struct {
        FileCall call;
        const char* name;
    } calls[] = {{FileCall::Read, "read"}, {FileCall::Write, "write (a full disk)"}, {FileCall::Sync, "sync"}, {FileCall::Lock, "lock"}};
    for (const auto& s : stores) {
        long tried = 0;
        long held = 0;
        for (const auto& c : calls) {
            for (long n = 0;; ++n) {
                const RunResult result = WholeCall(s.store, c.call, n);
                if (!FaultInjected()) break;
                ++tried;
                if (result.held) {
                    ++held;
                } else {
                    ADD_FAILURE() << s.figure << ": the " << c.name << " call number " << n + 1
                                  << " failing: " << result.why;
                }
            }
        }
        AddFigure(s.figure, tried, held);
    }
}

}  // namespace
}  // namespace scholing
