// Odd amounts in BEDRAG: a text that is no amount and an amount whose totals money could not
// hold are refused as they are entered, and totals out of range stored before never keep the
// user in the window.

#include <memory>
#include <string>
#include <vector>

#include "Hoofd/HoofdFixture.h"
#include "TestFiles.h"
#include "forms/Playback.h"
#include "forms/Transcript.h"

namespace scholing {
namespace {

using Texts = std::vector<std::string>;

// The stored 'N' answers the double threshold question. Without an answer the window warns and
// returns to the answers page, which would add boxes to the ones these tests compare.
class AmountInputTest : public HoofdFixture {
protected:
    AmountInputTest()
    {
        household.AddTaxpayer(1, "J");
        household.AddTotals(1);
        household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                       "VALUES (1, 40, '1', 'N')");
    }
    // A new line in category 1 with the cell editor on its amount.
    void NewLineUpToTheAmount()
    {
        // Expects an open window with the grid on the category cell. Each Tab moves one cell on,
        // from category to description to amount.
        Type("1");
        Key(Key::Tab);
        Type("Boek");
        Key(Key::Tab);
    }
    // COUNT(BEDRAG) skips nulls, so a line stored without an amount still counts as 0. The query
    // gives a row even for an empty table, so there is a value to dereference.
    double StoredAmounts() { return *household.Number("SELECT COUNT(BEDRAG) FROM \"Pga_Scholings.db\""); }
};

TEST_F(AmountInputTest, TextThatIsNoAmountOrTooLargeIsRefusedWithTheStoresMessage)
{
    // The limits in this text are those of the field itself, far below the amount that is entered.
    const std::string tooLarge =
        "Het bedrag '922337203685477' is te groot voor veld 'BEDRAG' (ten hoogste 999.999.999, ten minste -999.999.999)";
    const struct {
        const char* amount;
        bool pasted;  // Shift+Insert; otherwise typed
        std::string message;
    } cases[] = {
        {"NaN", true, "'NaN' is geen geldige waarde voor veld 'BEDRAG'"},
        {"inf", true, "'inf' is geen geldige waarde voor veld 'BEDRAG'"},
        {"\xD9\xA1\xD9\xA2", true, "'\xD9\xA1\xD9\xA2' is geen geldige waarde voor veld 'BEDRAG'"},
        {"12-", false, "'12-' is geen geldige waarde voor veld 'BEDRAG'"},
        {"922337203685477", false, tooLarge},
        {"922337203685477", true, tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + (c.pasted ? ", pasted" : ", typed"));
        // Each case starts without lines and boxes. The window and the tables are closed at the
        // end of the loop, so that Open begins afresh.
        household.Exec("DELETE FROM \"Pga_Scholings.db\"");
        backend.ClearMessageBoxes();
        Open();
        NewLineUpToTheAmount();
        if (c.pasted) {
            backend.SetClipboardText(c.amount);
            // Shift must be set: Insert alone starts a new line in the grid.
            Key(Key::Insert, {true, false, false});
        } else {
            Type(c.amount);
        }
        // Leaves the amount cell. By then exactly one box must have appeared and no amount may be
        // stored.
        Key(Key::Tab);
        EXPECT_EQ(MessageTexts(), Texts{c.message});
        EXPECT_EQ(StoredAmounts(), 0.0);
        window.reset();
        dataModule.CloseTables();
    }
}

TEST_F(AmountInputTest, StoredTotalsMoneyCannotHoldAreReportedOnceAndTheCloseGoesOn)
{
    // Lines stored before amounts were bounded.
    household.AddLine(1, "1", 2000, "1");
    // Goes in by SQL, past the check on entry. With the 2,000 above, category 1 adds up to
    // 922337203687477.
    household.AddLine(1, "1", 922337203685477, "1");
    // Marks the totals as stale, so that they have to be computed from these lines.
    dataModule.SetTotalsUpToDate(false);
    const std::string transcript = UniqueDirectory("scholing-amounts") + "/transcript.txt";
    application.SetTranscript(std::make_unique<Transcript>(transcript));
    Create();
    // Has to be set before ShowModal, which returns only when the window closes. The script visits
    // all three pages and then presses F12, giving the error several chances to appear, while one
    // box is expected.
    application.SetPlayback(std::make_unique<Playback>(
        Playback::FromText("click TabSheet_Overzicht\nclick TabSheet_Scholing\nclick TabSheet_Aandeel\nkey F12\n")));
    window->ShowModal();

    EXPECT_FALSE(window->IsShown()) << "the first close went through";
    std::vector<std::string> boxes;
    for (const std::string& line : ReadLines(transcript))
        if (line.rfind("messagebox", 0) == 0) boxes.push_back(line);
    EXPECT_EQ(boxes, Texts{"messagebox error OK De totalen van de bedragen zijn te groot om te berekenen. Verbeter of "
                           "verwijder de te grote bedragen."});
    EXPECT_EQ(household.Number("SELECT COUNT(*) FROM \"Pga_Scholings.db\""), 2.0) << "the lines are kept";
    // Number may return no value, so this also demands that a zero is really stored.
    EXPECT_EQ(household.Number("SELECT PGA_SCHOLING FROM \"B_Totalen.DB\" WHERE ID = 1"), 0.0)
        << "no share follows from totals that cannot be computed";
}

}  // namespace
}  // namespace scholing
