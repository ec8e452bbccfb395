// Whole calls through the library object on the headless backend, each driven by a playback
// script: a new window per call, the tables reopened for each taxpayer, the results written.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DataModule/HouseholdDatabase.h"
#include "DataModule/TDataModule1.h"
#include "Hoofd/ResourceFile.h"
#include "Scholing/HoofdMainWindow.h"
#include "Scholing/ScholingLibrary.h"
#include "environment/EnvironmentDoubles.h"
#include "platform/headless/HeadlessBackend.h"
#include "TestEnvironment.h"

namespace scholing {
namespace {

namespace fs = std::filesystem;

// Each test gets its own household database, with the scripts and the transcript in the same
// folder. The library owns the main window, which owns the backend; the two raw pointers look into
// them and hold only while the library lives.
class TwoCallsTest : public ::testing::Test {
protected:
    TwoCallsTest()
    {
        auto headless = std::make_unique<HeadlessBackend>();
        // Taken before the move below, after which headless is empty.
        backend = headless.get();
        auto window = std::make_unique<HoofdMainWindow>(
            std::move(headless), [](const Environment&) { return std::make_unique<test::FakeSettingsStore>(); },
            std::make_unique<test::RecordingShell>(), ReadResourceFile);
        mainWindow = window.get();
        library = std::make_unique<ScholingLibrary>(std::move(window));
        // The script that was set before this test, kept so that the destructor can put it back
        // for the calls of later tests.
        if (const char* script = std::getenv("SCHOLING_PLAYBACK")) quietScript = script;
        transcript = (fs::path(household.Directory()) / "transcript.txt").string();
        SetEnvironment("SCHOLING_TRANSCRIPT", transcript);
    }
    ~TwoCallsTest() override
    {
        SetEnvironment("SCHOLING_PLAYBACK", quietScript);
        SetEnvironment("SCHOLING_TRANSCRIPT", "");
    }

    // Runs one whole call on a script of its own. The temporary stream closes at the end of its
    // statement, so the script is complete on disk before the library starts. The file is named
    // after the taxpayer, so a second call for the same id overwrites it. A result still at -1
    // means that the call did not set it.
    std::int32_t Call(std::int32_t declarant, std::int32_t id, std::uintptr_t host, const std::string& script)
    {
        const std::string path = (fs::path(household.Directory()) / ("script" + std::to_string(id) + ".txt")).string();
        std::ofstream(path) << script;
        SetEnvironment("SCHOLING_PLAYBACK", path);
        std::int32_t result = -1;
        library->Call(declarant, id, host, HostPlacement{5, 6, 7, 8}, result);
        return result;
    }
    // Holds the lines of the calls made so far in this test, the later call's after the earlier
    // one's.
    std::vector<std::string> TranscriptLines() const
    {
        std::ifstream file(transcript);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }
    // The table names contain a dot and so need their quotes. A total that holds no number gives
    // nothing, which is not the same as 0.
    std::optional<double> Stored(const char* table, const char* field, int id) const
    {
        return household.Number(std::string("SELECT ") + field + " FROM \"" + table + "\" WHERE ID = " +
                                std::to_string(id));
    }

    // Declared before the library and so destroyed after it: the window is gone before its
    // database goes.
    HouseholdDatabase household;
    HeadlessBackend* backend = nullptr;
    HoofdMainWindow* mainWindow = nullptr;
    std::unique_ptr<ScholingLibrary> library;
    std::string transcript;
    std::string quietScript;
};

// The sums can be followed by hand. Taxpayer 1 has 2000 in category 1; less the threshold of 500
// that leaves 1500. Taxpayer 2 has 999 in category 4, which leaves 499.
TEST_F(TwoCallsTest, TwoTaxpayersInARowEachGetTheirOwnWindowAndResults)
{
    household.AddTaxpayer(1, "N");
    household.AddLine(1, "1", 2000, "1");
    household.AddTotals(1);
    household.AddTaxpayer(2, "J");
    household.AddLine(2, "4", 999, "2");
    household.AddTotals(2);
    // Differs on purpose from the line of 999, so that a stored total left as it was shows up
    // below.
    household.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT4 = 1000 WHERE ID = 2");
    // Down before the first call, so that finding it up afterwards proves that this call made the
    // totals. It then stays up for the second.
    mainWindow->DataModule().SetTotalsUpToDate(false);

    EXPECT_EQ(Call(1, 1, 0x10, "click TabSheet_Aandeel\nclick TabSheet_Overzicht\n"), 1);
    EXPECT_EQ(mainWindow->Window(), nullptr) << "released when its call ended";
    EXPECT_EQ(backend->ForeignWindowVisible(0x10), true);
    EXPECT_EQ(Stored("Tot_Pga.db", "SCHOOL_CAT1", 1), 2000.0);
    EXPECT_EQ(household.Text("SELECT DUBBELE_DREMPEL FROM \"Pga_ScholingsAlg.db\" WHERE ID = 1"), "N");
    EXPECT_EQ(Stored("B_Totalen.DB", "PGA_SCHOLING", 1), 1500.0);
    EXPECT_EQ(Stored("P_Totalen.DB", "PGA_SCHOLING", 1), 0.0);
    EXPECT_EQ(Stored("Tot_Pga.db", "DR_SCHOLING", 1), 500.0);
    EXPECT_TRUE(mainWindow->DataModule().TotalsUpToDate());

    const std::vector<std::string> first = TranscriptLines();
    // The second click reaches page 2, but the unanswered question brings the window back to page
    // 1 with a warning. So the overview's caption is missing here, while the second call, which
    // types an answer, ends on it.
    EXPECT_EQ(first, (std::vector<std::string>{
                         "caption Scholingsuitgaven",
                         "page 1",
                         "caption Scholings uitgaven algemeen",
                         "page 2",
                         "page 1",
                         "messagebox warning OK Let op: U heeft de vraag over toepassing dubbele drempel nog NIET "
                         "ingevuld.",
                         "answer OK",
                     }));

    EXPECT_EQ(Call(2, 2, 0x20, "click TabSheet_Aandeel\nclick DBEditDubbeleDrempel\ntype N\n"
                               "click TabSheet_Overzicht\n"),
              2);
    EXPECT_EQ(backend->ForeignWindowVisible(0x20), true);
    // The flag says up to date from the first call; the close makes the totals anew from the
    // stored lines all the same.
    EXPECT_EQ(Stored("Tot_Pga.db", "SCHOOL_CAT4", 2), 999.0);
    EXPECT_EQ(household.Text("SELECT AANGEVER FROM \"Pga_ScholingsAlg.db\" WHERE ID = 2"), "2");
    EXPECT_EQ(Stored("B_Totalen.DB", "PGA_SCHOLING", 2), 499.0);
    EXPECT_EQ(Stored("Tot_Pga.db", "DR_SCHOLING", 2), 500.0);
    EXPECT_EQ(Stored("B_Totalen.DB", "PGA_SCHOLING", 1), 1500.0) << "the first taxpayer's row stays";
    const std::vector<std::string> both = TranscriptLines();
    // More lines than before, so the last one compared below comes from the second call.
    ASSERT_GT(both.size(), first.size());
    EXPECT_EQ(both.back(), "caption Scholings uitgaven overzicht");
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(backend->MessageBoxes().empty()) << backend->MessageBoxes().front().text;
}

// Both calls are for taxpayer 1, but with declarants 1 and 2, and they share one row of totals.
// The first leaves 2000 in category 1. The second adds a line of 700 in category 4 and makes the
// row anew from its own line, so category 1 becomes empty although its line is still stored.
TEST_F(TwoCallsTest, EachCallStampsAndSumsTheLinesOfItsOwnDeclarant)
{
    household.AddTaxpayer(1, "J");
    household.AddTotals(1);
    // Ends both scripts: answering the threshold question keeps the warning away.
    const std::string answers = "click TabSheet_Aandeel\nclick DBEditDubbeleDrempel\ntype N\nclick TabSheet_Overzicht\n";

    EXPECT_EQ(Call(1, 1, 0x10, "type 1\nkey Tab\ntype Boeken\nkey Tab\ntype 2000\n" + answers), 1);
    EXPECT_EQ(Stored("Tot_Pga.db", "SCHOOL_CAT1", 1), 2000.0);
    // Starts with Insert, for the table already holds the first call's line, which must not be
    // typed over.
    EXPECT_EQ(Call(2, 1, 0x10, "key Insert\ntype 4\nkey Tab\ntype Cursus\nkey Tab\ntype 700\n" + answers), 2);

    // Looked up by category, as both lines have the same taxpayer.
    EXPECT_EQ(household.Text("SELECT AANGEVER FROM \"Pga_Scholings.db\" WHERE CAT = '1'"), "1");
    EXPECT_EQ(household.Text("SELECT AANGEVER FROM \"Pga_Scholings.db\" WHERE CAT = '4'"), "2");
    EXPECT_EQ(Stored("Tot_Pga.db", "SCHOOL_CAT1", 1), std::nullopt) << "the second call sums declarant 2's lines only";
    EXPECT_EQ(Stored("Tot_Pga.db", "SCHOOL_CAT4", 1), 700.0);
    EXPECT_TRUE(backend->MessageBoxes().empty()) << backend->MessageBoxes().front().text;
}

}  // namespace
}  // namespace scholing
