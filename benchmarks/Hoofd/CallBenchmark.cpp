// A whole headless call for one household in a database of 1,000,000 expense lines: the window
// created and shown until its first paint, a change of page that re-aggregates the totals,
// and the close with the write-back, until the call would return. Households of 10 and of
// 1,000 lines, so the two can be compared: the window fetches only the lines on screen and
// the statements use the indexes, so the larger household should cost little more.
//
// The database is built once per run in a temporary directory (a few seconds). Counters:
// first_paint_ms (creation to the first painted window) and return_ms (the whole call).

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DataModule/HouseholdDatabase.h"
#include "DataModule/TDataModule1.h"
#include "Hoofd/TFrm_Hoofd.h"
#include "SyncToDisk.h"
#include "base/CallValues.h"
#include "environment/EnvironmentDoubles.h"
#include "forms/Application.h"
#include "platform/headless/HeadlessBackend.h"
#include "tablestore/Database.h"
#include "tablestore/SqliteDatabase.h"

namespace scholing {

namespace {

constexpr int DatabaseLines = 1000000;
constexpr int SmallHousehold = 1;  // taxpayer IDs
constexpr int LargeHousehold = 2;

std::vector<std::uint8_t> ReadIcon(const std::string& name)
{
    if (name != "PIJL") return {};
    std::ifstream file(SCHOLING_PIJL_ICON, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Taxpayer 1 with 10 lines, taxpayer 2 with 1,000, and the rest of the million spread over
// other taxpayers of 1,000 lines each.
HouseholdDatabase& Database()
{
    static HouseholdDatabase* database = [] {
        auto* db = new HouseholdDatabase;
        for (int id : {SmallHousehold, LargeHousehold}) {
            db->AddTaxpayer(id, "J");
            db->AddTotals(id);
            db->Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) VALUES (" +
                     std::to_string(id) + ", 40, '1', 'N')");
        }
        db->Exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(DatabaseLines - 1) +
                 ") INSERT INTO \"Pga_Scholings.db\" (ID, CAT, OMSCHRIJVING, BEDRAG, AANGEVER) "
                 "SELECT CASE WHEN i < 10 THEN 1 WHEN i < 1010 THEN 2 ELSE 3 + (i - 1010) / 1000 END, "
                 "substr('124567', 1 + i % 6, 1), 'Cursus ' || i, 100 + i % 900, '1' FROM n");
        SyncToDisk(SqliteDatabase::FileIn(db->Directory()));
        return db;
    }();
    return *database;
}

void BM_WholeCall(benchmark::State& state)
{
    const int id = static_cast<int>(state.range(0));
    Database();
    HeadlessBackend backend;
    Application application(backend);
    Session session;
    session.SetAliasFile(HouseholdDatabase::AliasFile());
    TDataModule1 dataModule(application, session);
    test::FakeSettingsStore settings;
    test::RecordingShell shell;
    const HoofdSurroundings surroundings{settings, shell, ReadIcon};

    double firstPaint = 0;
    double whole = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        dataModule.SetTotalsUpToDate(false);
        const auto start = Clock::now();
        auto window = std::make_unique<TFrm_Hoofd>(application, dataModule, surroundings);
        window->Created();
        window->SetCallValues(CallValues{1, id, 0, 0, 0});
        window->ShowForm();
        auto& native = static_cast<HeadlessWindow&>(window->Native());
        native.Update();
        const auto painted = Clock::now();
        window->PageControl1.SelectPage(2);
        native.Update();
        window->Close();
        const auto returned = Clock::now();
        benchmark::DoNotOptimize(window->DBEdit7.Text());
        window.reset();
        firstPaint += std::chrono::duration<double, std::milli>(painted - start).count();
        whole += std::chrono::duration<double, std::milli>(returned - start).count();
    }
    state.counters["first_paint_ms"] = benchmark::Counter(firstPaint, benchmark::Counter::kAvgIterations);
    state.counters["return_ms"] = benchmark::Counter(whole, benchmark::Counter::kAvgIterations);
    state.SetLabel(id == SmallHousehold ? "10 lines" : "1,000 lines");
}

BENCHMARK(BM_WholeCall)->Arg(SmallHousehold)->Arg(LargeHousehold)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace scholing

BENCHMARK_MAIN();
