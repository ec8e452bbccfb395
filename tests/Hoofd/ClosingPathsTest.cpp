// Every way out of the window writes host totals that follow the lines as typed, also when
// the last line was still being typed on the expense page.

#include <functional>
#include <string>

#include "Hoofd/HoofdFixture.h"

namespace scholing {
namespace {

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
};

TEST_F(ClosingPathsTest, EveryWayOutWritesTotalsThatFollowTheLineBeingTyped)
{
    const struct {
        const char* what;
        bool storedLine;      // a stored line of 2,000 whose amount is retyped, or a whole new line
        double expectedCat1;  // the line's amount
    } typings[] = {{"a new line", false, 2000}, {"a stored line's amount retyped", true, 3000}};
    const struct {
        const char* name;
        std::function<void()> close;
    } paths[] = {
        {"F12", [this] { Key(Key::F12); }},
        {"Afsluiten", [this] { window->Afsluiten1.Click(); }},
        {"close box", [this] { Native().SystemCommandRequested(SystemCommand::Close); }},
    };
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
            TFrm_Hoofd& w = Open();
            if (typing.storedLine) {
                w.DBGrid_Scholing.SetSelectedIndex(2);
                Type("3000");  // still in the cell editor
            } else {
                Type("1");
                Key(Key::Tab);
                Type("Boek");
                Key(Key::Tab);
                Type("2000");
            }

            path.close();

            EXPECT_EQ(Stored("Tot_Pga.db", "SCHOOL_CAT1"), typing.expectedCat1);
            EXPECT_EQ(Stored("B_Totalen.DB", "PGA_SCHOLING"), (typing.expectedCat1 - 500) * 0.6);
            EXPECT_EQ(Stored("P_Totalen.DB", "PGA_SCHOLING"), (typing.expectedCat1 - 500) * 0.4);
            EXPECT_EQ(Stored("Tot_Pga.db", "DR_SCHOLING"), 500.0);
            EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();
            window.reset();
        }
    }
}

}  // namespace
}  // namespace scholing
