// Every way out of the window writes host totals that follow the lines as typed, also when
// the last line was still being typed on the expense page.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Hoofd/HoofdFixture.h"
#include "forms/Playback.h"

namespace scholing {
namespace {

// One step of typing, as a user does it and as a playback script writes it.
struct Typed {
    bool tab;          // the Tab key; otherwise text
    const char* text;
};

// Every way out of the window; a null close is the end of a playback script.
struct WayOut {
    const char* name;
    std::function<void()> close;
};

class ClosingPathsTest : public HoofdFixture {
protected:
    ClosingPathsTest()
    {
        household.AddTaxpayer(1);
        household.AddTotals(1);
        household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                       "VALUES (1, 40, '1', 'N')");
    }
    std::optional<double> Stored(const char* table, const char* field)
    {
        return household.Number(std::string("SELECT ") + field + " FROM \"" + table + "\" WHERE ID = 1");
    }
    void Perform(const std::vector<Typed>& typing)
    {
        for (const Typed& step : typing) step.tab ? Key(Key::Tab) : Type(step.text);
    }
    std::vector<WayOut> WaysOut()
    {
        return {
            {"F12", [this] { Key(Key::F12); }},
            {"Afsluiten", [this] { window->Afsluiten1.Click(); }},
            // Alt+F4 reaches the window as the same system command as the close box.
            {"close box or Alt+F4", [this] { Native().SystemCommandRequested(SystemCommand::Close); }},
            {"end of the script", nullptr},
        };
    }
    // One call of the window: typed as a user would and closed by `way`, or played from a
    // script whose end closes it.
    void Call(int aangeverNr, const std::vector<Typed>& typing, const WayOut& way)
    {
        if (way.close) {
            Open(aangeverNr);
            Perform(typing);
            way.close();
        } else {
            Create(aangeverNr);
            application.SetPlayback(std::make_unique<Playback>(Playback::FromText(Script(typing))));
            window->ShowModal();
        }
        window.reset();
    }
    static std::string Script(const std::vector<Typed>& typing)
    {
        std::string script;
        for (const Typed& step : typing) script += step.tab ? std::string("key Tab\n") : "type " + std::string(step.text) + "\n";
        return script;
    }
};

TEST_F(ClosingPathsTest, EveryWayOutWritesTotalsThatFollowTheLinesAsTyped)
{
    const Typed tab{true, ""};
    const struct {
        const char* what;
        bool storedLine;  // a stored line of 2,000 in category 1 to type over
        std::vector<Typed> typing;
        double cat1;      // the category total the lines make
    } typings[] = {
        {"a new line, still in CAT", false, {{false, "1"}}, 0},
        {"a new line, still in OMSCHRIJVING", false, {{false, "1"}, tab, {false, "Boek"}}, 0},
        {"a new line, still in BEDRAG", false, {{false, "1"}, tab, {false, "Boek"}, tab, {false, "2000"}}, 2000},
        {"a new line, Tab after BEDRAG", false, {{false, "1"}, tab, {false, "Boek"}, tab, {false, "2000"}, tab}, 2000},
        {"a stored line's amount retyped", true, {tab, tab, {false, "3000"}}, 3000},
    };
    const std::vector<WayOut> paths = WaysOut();
    for (const auto& typing : typings) {
        for (const auto& path : paths) {
            SCOPED_TRACE(std::string(typing.what) + ", " + path.name);
            household.Exec("DELETE FROM \"Pga_Scholings.db\"");
            household.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = NULL, DR_SCHOLING = NULL");
            if (typing.storedLine) {
                household.AddLine(1, "1", 2000, "1");
                household.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = 2000");
            }
            dataModule.SetTotalsUpToDate(true);
            Call(1, typing.typing, path);

            const double deductible = typing.cat1 > 500 ? typing.cat1 - 500 : 0;
            EXPECT_EQ(Stored("Tot_Pga.db", "SCHOOL_CAT1").value_or(0), typing.cat1);
            EXPECT_EQ(Stored("B_Totalen.DB", "PGA_SCHOLING"), deductible * 0.6);
            EXPECT_EQ(Stored("P_Totalen.DB", "PGA_SCHOLING"), deductible * 0.4);
            EXPECT_EQ(Stored("Tot_Pga.db", "DR_SCHOLING"), 500.0);
            EXPECT_EQ(household.Number("SELECT COUNT(*) FROM \"Pga_Scholings.db\""), 1.0) << "the line is kept";
            EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();
        }
    }
}

// The partner's call shows the taxpayer's lines too; only what the partner changes becomes the
// partner's.
TEST_F(ClosingPathsTest, ThePartnersCallStampsOnlyTheLinesItChanged)
{
    household.Exec("UPDATE \"Belplichtige.db\" SET FISCAAL_PARTNER = 'J' WHERE ID = 1");
    const Typed tab{true, ""};
    const struct {
        const char* what;
        std::vector<Typed> typing;
        const char* aangever;   // of the taxpayer's line afterwards
        double partnerShare;    // written for declarant 2: 60 % of what exceeds the threshold
    } typings[] = {
        {"nothing touched", {}, "1", 0},
        {"the amount retyped", {tab, tab, {false, "3000"}}, "2", (3000 - 500) * 0.6},
    };
    for (const auto& typing : typings) {
        for (const auto& path : WaysOut()) {
            SCOPED_TRACE(std::string(typing.what) + ", " + path.name);
            household.Exec("DELETE FROM \"Pga_Scholings.db\"");
            household.AddLine(1, "1", 2000, "1");
            household.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = 2000");
            dataModule.SetTotalsUpToDate(false);
            Call(2, typing.typing, path);

            EXPECT_EQ(household.Text("SELECT AANGEVER FROM \"Pga_Scholings.db\""), typing.aangever);
            EXPECT_EQ(Stored("B_Totalen.DB", "PGA_SCHOLING"), typing.partnerShare);
            EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();

            // A drag of the window runs the steps of a system command, and stamps nothing either.
            if (std::string(typing.aangever) == "1") {
                Open(2);
                Native().SystemCommandRequested(SystemCommand::Move);
                EXPECT_EQ(household.Text("SELECT AANGEVER FROM \"Pga_Scholings.db\""), "1") << "after a drag";
                window.reset();
                dataModule.CloseTables();
            }

            // The taxpayer's own call finds the line where the partner's call left it.
            dataModule.SetTotalsUpToDate(false);
            Call(1, {}, WaysOut().front());
            EXPECT_EQ(Stored("Tot_Pga.db", "SCHOOL_CAT1").value_or(0), typing.aangever == std::string("1") ? 2000 : 0);
        }
    }
}

}  // namespace
}  // namespace scholing
