// Power cuts during one whole call through the window, in the manner of SQLite's crash tests:
// the call stores three lines, the answers and the host's totals while a file system of the
// test's own records what reaches the files, as SQLite's POSIX layer and as its Windows layer
// sync them. At every point of the trace the files a cut could leave are built (see PowerCut.h)
// and opened through the store, as the next call opens them, rolling back a hot journal: each
// passes its integrity check and holds the household as some commit left it, no earlier than
// the last one made before a step of the call returned to the user.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Hoofd/HoofdFixture.h"
#include "RawConnection.h"
#include "TestFiles.h"
#include "base/Errors.h"
#include "forms/Playback.h"
#include "reliability/Figures.h"
#include "reliability/PowerCut.h"
#include "reliability/RecordingFileSystem.h"
#include "tablestore/Database.h"
#include "tablestore/SqliteDatabase.h"

namespace scholing {
namespace {

namespace fs = std::filesystem;

// Three lines, the next page (the third line stored with its totals), the answers typed, the
// overview (the answers stored) and the close (the host's totals written).
constexpr const char* CallScript = R"(key Insert
type 4
key Tab
type Avondstudie
key Tab
type 1500
key Tab
type 1
key Tab
type Retour boekhandel
key Tab
type -100
key Tab
type 6
key Tab
type Vergoeding werkgever
key Tab
type 300
click TabSheet_Aandeel
type 40
key Tab
type N
key Tab
click TabSheet_Overzicht
click Afsluiten1
)";

// The household's rows, table by table, as text.
const struct StoredTable {
    const char* name;
    std::vector<const char*> columns;
} StoredTables[] = {
    {"Pga_Scholings.db", {"ID", "CAT", "OMSCHRIJVING", "BEDRAG", "AANGEVER"}},
    {"Pga_ScholingsAlg.db", {"ID", "AANDEELPARTNER", "AANGEVER", "DUBBELE_DREMPEL"}},
    {"Tot_Pga.db", {"ID", "SCHOOL_CAT1", "SCHOOL_CAT2", "SCHOOL_CAT3", "SCHOOL_CAT4", "SCHOOL_CAT6", "SCHOOL_CAT7",
                    "SCHOOL", "DR_SCHOLING"}},
    {"B_Totalen.DB", {"ID", "PGA_SCHOLING"}},
    {"P_Totalen.DB", {"ID", "PGA_SCHOLING"}},
};

std::string RowsText(const StoredTable& table)
{
    std::string row;
    for (const char* column : table.columns) row += (row.empty() ? "quote(" : " || ',' || quote(") + std::string(column) + ")";
    return "SELECT group_concat(r, ';') FROM (SELECT " + row + " AS r FROM \"" + table.name + "\" ORDER BY rowid)";
}

// What opening one state found.
struct Outcome {
    std::string failure;  // why it did not open intact; empty when it did
    std::string stored;   // the household's rows, one table a line
};

// States put into a folder of their own and opened through the store, each state once.
class StateOpener {
public:
    StateOpener() : folder_(UniqueDirectory("scholing-powercut", MemoryDirectory())) {}
    ~StateOpener()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    StateOpener(const StateOpener&) = delete;
    StateOpener& operator=(const StateOpener&) = delete;

    const Outcome& Open(const FolderState& state)
    {
        const auto [found, added] = opened_.try_emplace(Key(state));
        if (added) found->second = OpenNow(state);
        return found->second;
    }

    static std::size_t Key(const FolderState& state)
    {
        std::string all;
        for (const auto& [name, content] : state) all += name + '\0' + std::to_string(content.size()) + '\0' + content;
        return std::hash<std::string>{}(all);
    }

private:
    Outcome OpenNow(const FolderState& state) const
    {
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (!state.count(entry.path().filename().string())) fs::remove(entry.path());
        }
        for (const auto& [name, content] : state) {
            std::ofstream(fs::path(folder_) / name, std::ios::binary | std::ios::trunc) << content;
        }
        Outcome outcome;
        try {
            Session session;
            const auto database = session.ForDirectory(folder_);
            auto check = database->Prepare("PRAGMA integrity_check", "controleren van de database");
            while (check.Step()) {
                if (check.Text(0) != "ok") outcome.failure += check.Text(0) + "\n";
            }
            for (const StoredTable& table : StoredTables) {
                auto statement = database->Prepare(RowsText(table), "lezen van de database");
                statement.Step();
                outcome.stored += std::string(table.name) + ": " + statement.Text(0) + "\n";
            }
        } catch (const DatabaseError& error) {
            outcome.failure = error.what();
        }
        return outcome;
    }

    std::string folder_;
    std::unordered_map<std::size_t, Outcome> opened_;  // by the state's key
};

// The call recorded: the trace, and after each step the number of operations made by then.
struct RecordedCall {
    FileTrace trace;
    std::vector<std::size_t> returned;
    std::string failure;  // what went wrong with the call itself
};

RecordedCall RecordWindowCall(FolderSyncs syncs)
{
    HoofdSession session(MemoryDirectory());
    session.household.AddTaxpayer(1, "J");
    session.household.AddTotals(1);
    RecordedCall call;
    StartRecording(session.household.Directory(), syncs);
    session.Open();
    call.returned.push_back(RecordedOperations());
    Playback playback = Playback::FromText(CallScript);
    while (playback.Step(*session.window)) call.returned.push_back(RecordedOperations());
    call.trace = StopRecording();
    for (const std::string& text : session.MessageTexts()) call.failure += "a message: " + text + "\n";
    if (session.window->IsShown()) call.failure += "the window stayed open\n";
    const auto lines = session.household.Number("SELECT COUNT(*) FROM \"Pga_Scholings.db\"");
    if (lines != 3.0) call.failure += "the lines were not stored\n";
    if (!session.household.Number("SELECT PGA_SCHOLING FROM \"P_Totalen.DB\"")) call.failure += "no host totals\n";
    return call;
}

struct Tally {
    long tried = 0;
    long held = 0;
    std::vector<std::string> failures;  // the first few
};

// Every state of every point of the call, checked against the commits allowed there.
Tally CutEverywhere(const RecordedCall& call, FolderSyncs syncs)
{
    const PowerCut cut(call.trace, syncs);
    StateOpener opener;
    // What the household holds when the process stops after each operation, nothing lost.
    std::vector<std::string> written;
    Tally tally;
    for (std::size_t point = 0; point <= cut.Points(); ++point) {
        const Outcome& outcome = opener.Open(cut.Written(point));
        if (!outcome.failure.empty()) {
            tally.failures.push_back("the files as written after " + std::to_string(point) + " operations: " +
                                     outcome.failure);
        }
        written.push_back(outcome.stored);
    }
    const int choices = static_cast<int>(CountFromEnvironment("SCHOLING_POWER_CUT_CHOICES", 8));
    std::mt19937 random(2008);
    std::size_t lastReturn = 0;
    auto returned = call.returned.begin();
    for (std::size_t point = 0; point <= cut.Points(); ++point) {
        while (returned != call.returned.end() && *returned <= point) lastReturn = *returned++;
        const std::set<std::string> allowed(written.begin() + static_cast<std::ptrdiff_t>(lastReturn),
                                            written.begin() + static_cast<std::ptrdiff_t>(point) + 1);
        std::set<std::size_t> seen;
        for (const PowerCut::State& state : cut.StatesAt(point, choices, random)) {
            if (!seen.insert(StateOpener::Key(state.folder)).second) continue;
            ++tally.tried;
            const Outcome& outcome = opener.Open(state.folder);
            if (outcome.failure.empty() && allowed.count(outcome.stored)) {
                ++tally.held;
            } else if (tally.failures.size() < 5) {
                tally.failures.push_back(
                    "a cut after " + std::to_string(point) + " of " + std::to_string(cut.Points()) + " operations (" +
                    state.how + ", the last step returned after " + std::to_string(lastReturn) + "): " +
                    (outcome.failure.empty() ? "holds\n" + outcome.stored + "where the last return left\n" +
                                                   written[lastReturn]
                                             : outcome.failure));
            }
        }
    }
    return tally;
}

TEST(PowerCutTest, EveryStateACutCouldLeaveOpensIntactWithEveryCommitMadeBeforeAStepReturned)
{
    RegisterRecordingFileSystem();
    const struct {
        FolderSyncs syncs;
        const char* name;
        const char* figure;
    } layers[] = {
        {FolderSyncs::Posix, "POSIX",
         "power cuts at every point of a whole call through the window (three lines, the answers, the close), as "
         "SQLite's POSIX layer syncs: the files a cut could leave (all not synced lost, kept in order up to each "
         "operation, random choices with torn writes), each opening intact with every commit made before a step "
         "returned"},
        {FolderSyncs::Windows, "Windows",
         "the same as SQLite's Windows layer syncs, which syncs no folder: each state opening intact with every "
         "commit made before a step returned"},
    };
    for (const auto& layer : layers) {
        SCOPED_TRACE(layer.name);
        const RecordedCall call = RecordWindowCall(layer.syncs);
        EXPECT_EQ(call.failure, "");
        const Tally tally = CutEverywhere(call, layer.syncs);
        for (const std::string& failure : tally.failures) ADD_FAILURE() << failure;
        AddFigure(layer.figure, tally.tried, tally.held);
    }
}

// The cuts are not blind to what they are there to find: two commits of a connection set up
// otherwise, a commit point that is not synced losing a commit that had returned (a journal
// deleted at the commit, its folder synced after it with EXTRA, but never on Windows).
TEST(PowerCutTest, TheCutsTellACommitPointThatIsSyncedFromOneThatIsNot)
{
    RegisterRecordingFileSystem();
    const struct {
        const char* journal;
        const char* synchronous;
        FolderSyncs syncs;
        bool loses;
    } cases[] = {
        {"DELETE", "FULL", FolderSyncs::Posix, true},
        {"DELETE", "FULL", FolderSyncs::Windows, true},
        {"DELETE", "EXTRA", FolderSyncs::Posix, false},
        {"DELETE", "EXTRA", FolderSyncs::Windows, true},
        {"TRUNCATE", "NORMAL", FolderSyncs::Posix, true},
        {"TRUNCATE", "FULL", FolderSyncs::Posix, false},
        {"TRUNCATE", "FULL", FolderSyncs::Windows, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.journal) + ", " + c.synchronous +
                     (c.syncs == FolderSyncs::Posix ? ", POSIX" : ", Windows"));
        HouseholdDatabase household(MemoryDirectory());
        household.AddTaxpayer(1);
        RecordedCall call;
        StartRecording(household.Directory(), c.syncs);
        {
            const RawConnection connection(SqliteDatabase::FileIn(household.Directory()));
            connection.Exec(std::string("PRAGMA journal_mode = ") + c.journal + "; PRAGMA synchronous = " + c.synchronous);
            for (int line = 1; line <= 2; ++line) {
                connection.Exec("INSERT INTO \"Pga_Scholings.db\" (ID, CAT, BEDRAG) VALUES (1, '4', " +
                                std::to_string(line) + ")");
                call.returned.push_back(RecordedOperations());
            }
        }
        call.trace = StopRecording();
        const Tally tally = CutEverywhere(call, c.syncs);
        EXPECT_GT(tally.tried, 0);
        EXPECT_EQ(tally.held < tally.tried, c.loses) << tally.held << " of " << tally.tried << " held";
    }
}

}  // namespace
}  // namespace scholing
