// A whole headless call for one household in a database of 1,000,000 expense lines: the window
// created and shown until its first paint, a change of page that re-aggregates the totals,
// and the close with the write-back, until the call would return. Households of 10 and of
// 1,000 lines, so the two can be compared: the window fetches only the lines on screen and
// the statements use the indexes, so the larger household should cost little more.
//
// The database is built once per run in a temporary directory (a few seconds). Counters:
// first_paint_ms (creation to the first painted window), return_ms (the whole call) and
// round_trips (the statements, commits and rollbacks a call sends a server and waits for).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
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
#include "tablestore/OdbcDatabase.h"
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

struct CallTimes {
    double firstPaint = 0;  // ms, creation to the first painted window
    double whole = 0;       // ms, until the call would return
};

// One call: created and shown until its first paint, a change of page that re-aggregates, and
// the close with the write-back.
CallTimes OneCall(Application& application, TDataModule1& dataModule, const HoofdSurroundings& surroundings, int id)
{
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
    return {std::chrono::duration<double, std::milli>(painted - start).count(),
            std::chrono::duration<double, std::milli>(returned - start).count()};
}

// The calls of a library that lives across them, as a host keeps it.
struct Library {
    explicit Library(const std::string& aliasFile)
    {
        session.SetAliasFile(aliasFile);
    }

    HeadlessBackend backend;
    Application application{backend};
    Session session;
    TDataModule1 dataModule{application, session};
    test::FakeSettingsStore settings;
    test::RecordingShell shell;
    const HoofdSurroundings surroundings{settings, shell, ReadIcon};
};

void Report(benchmark::State& state, const CallTimes& sum, const char* label)
{
    state.counters["first_paint_ms"] = benchmark::Counter(sum.firstPaint, benchmark::Counter::kAvgIterations);
    state.counters["return_ms"] = benchmark::Counter(sum.whole, benchmark::Counter::kAvgIterations);
    // Every run has the same counters, as a table of them needs: none but a server's sends any.
    state.counters["round_trips"] = 0;
    state.SetLabel(label);
}

// The benchmark's iterations, one whole call each.
CallTimes TimedCalls(benchmark::State& state, Library& library, int id)
{
    CallTimes sum;
    for (auto _ : state) {
        const CallTimes times = OneCall(library.application, library.dataModule, library.surroundings, id);
        sum.firstPaint += times.firstPaint;
        sum.whole += times.whole;
    }
    return sum;
}

void BM_WholeCall(benchmark::State& state)
{
    const int id = static_cast<int>(state.range(0));
    Database();
    Library library(HouseholdDatabase::AliasFile());
    const CallTimes sum = TimedCalls(state, library, id);
    Report(state, sum, id == SmallHousehold ? "10 lines" : "1,000 lines");
}

BENCHMARK(BM_WholeCall)->Arg(SmallHousehold)->Arg(LargeHousehold)->Unit(benchmark::kMillisecond);

// The same call on a household alone in its database, in a SQLite file or on a PostgreSQL
// server (the folder scripts/postgres started it in, named by SCHOLING_BENCHMARK_SERVER):
// taxpayer 1 with 10 lines, taxpayer 2 with 1,000, each with its totals and answers.
class LoneHouseholds {
public:
    explicit LoneHouseholds(const std::string& server)
    {
        const char* aliases = std::getenv("SCHOLING_ALIASES");
        const std::string saved = aliases ? aliases : "";
        const auto set = [](const char* name, const std::string& value) { setenv(name, value.c_str(), 1); };
        set("SCHOLING_ALIASES", "");
        set("SCHOLING_TEST_SERVER", server);
        aliasFile_ = HouseholdDatabase::AliasFile();
        database_ = std::make_unique<HouseholdDatabase>();
        set("SCHOLING_TEST_SERVER", "");
        set("SCHOLING_ALIASES", saved);
        for (const auto& [id, lines] : {std::pair{SmallHousehold, 10}, std::pair{LargeHousehold, 1000}}) {
            database_->AddTaxpayer(id, "J");
            database_->AddTotals(id);
            database_->Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) VALUES (" +
                            std::to_string(id) + ", 40, '1', 'N')");
            std::string values;
            for (int n = 0; n < lines; ++n) {
                values += (values.empty() ? "" : ", ") + ("(" + std::to_string(id) + ", '" + "124567"[n % 6] + "', 'Cursus " +
                                                          std::to_string(n) + "', " + std::to_string(100 + n % 900) + ", '1')");
            }
            database_->Exec("INSERT INTO \"Pga_Scholings.db\" (ID, CAT, OMSCHRIJVING, BEDRAG, AANGEVER) VALUES " + values);
        }
        if (!database_->OnServer()) SyncToDisk(SqliteDatabase::FileIn(database_->Directory()));
    }

    const std::string& AliasFile() const { return aliasFile_; }

private:
    std::string aliasFile_;
    std::unique_ptr<HouseholdDatabase> database_;
};

// The households of that server ("": a file), made at the first use.
const LoneHouseholds& HouseholdsOn(const std::string& server)
{
    static std::map<std::string, std::unique_ptr<LoneHouseholds>> households;
    auto& made = households[server];
    if (!made) made = std::make_unique<LoneHouseholds>(server);
    return *made;
}

// The server of SCHOLING_BENCHMARK_SERVER; empty, with the benchmark skipped, when none is named.
std::string NamedServer(benchmark::State& state)
{
    const char* server = std::getenv("SCHOLING_BENCHMARK_SERVER");
    if (!server || !*server) {
        state.SkipWithError("no server: start one with scripts/postgres and name its folder in SCHOLING_BENCHMARK_SERVER");
        return {};
    }
    return server;
}

void CallOn(benchmark::State& state, const std::string& server)
{
    const int id = static_cast<int>(state.range(0));
    Library library(HouseholdsOn(server).AliasFile());
    // The first call opens the connection and reads the catalogue; a host keeps both.
    OneCall(library.application, library.dataModule, library.surroundings, id);
    const auto roundTrips = [&] {
        const auto* odbc = dynamic_cast<const OdbcDatabase*>(library.session.ForAlias(TDataModule1::Alias).get());
        return odbc ? odbc->RoundTrips() : 0;
    };
    const std::int64_t tripsBefore = roundTrips();
    const CallTimes sum = TimedCalls(state, library, id);
    Report(state, sum, id == SmallHousehold ? "10 lines" : "1,000 lines");
    state.counters["round_trips"] =
        benchmark::Counter(static_cast<double>(roundTrips() - tripsBefore), benchmark::Counter::kAvgIterations);
}

void BM_CallOnFile(benchmark::State& state)
{
    CallOn(state, "");
}

void BM_CallOnServer(benchmark::State& state)
{
    const std::string server = NamedServer(state);
    if (!server.empty()) CallOn(state, server);
}

// The least a round trip costs: a statement without work to the same server, and its answer.
void BM_RoundTripToServer(benchmark::State& state)
{
    const std::string server = NamedServer(state);
    if (server.empty()) return;
    Library library(HouseholdsOn(server).AliasFile());
    const auto database = library.session.ForAlias(TDataModule1::Alias);
    for (auto _ : state) {
        auto statement = database->Prepare("SELECT 1", "lezen van de database");
        statement.Run();
    }
    // The counters of every run, as a table of them needs; its time is the real time.
    state.counters["first_paint_ms"] = 0;
    state.counters["return_ms"] = 0;
    state.counters["round_trips"] = 1;
    state.SetLabel("SELECT 1");
}

BENCHMARK(BM_CallOnFile)->Arg(SmallHousehold)->Arg(LargeHousehold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallOnServer)->Arg(SmallHousehold)->Arg(LargeHousehold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTripToServer)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace scholing

BENCHMARK_MAIN();
