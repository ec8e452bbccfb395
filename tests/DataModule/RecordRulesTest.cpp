/*
 * Checks the rules the data module applies when its records are edited: stamping the declarant,
 * limiting the partner's share, marking totals stale, recomputing them, and raising events for
 * grid and status bars. Each test arranges rows through db, opens the tables with
 * OpenAndLinkTables, and then works on the record sets as a window would. Results are read from
 * the sets, from the database over a separate connection, or from the recorded events. Rows must
 * be stored before the tables open, unless a test is about a change made meanwhile.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DataModule/DataModuleFixture.h"
#include "base/Errors.h"

namespace scholing {
namespace {

using RecordRulesTest = DataModuleFixture;

TEST_F(RecordRulesTest, EveryPostStampsTheCurrentDeclarant)
{
    struct StampCase {
        int declarant;
        bool existingLine;  // edit a line of declarant 1 instead of adding one
        const char* expected;
    };
    // The third case matters most: a line stored for declarant 1 and edited under declarant 2
    // changes to 2, so an edit stamps as well as an insert.
    const StampCase cases[] = {{1, false, "1"}, {2, false, "2"}, {2, true, "2"}, {1, true, "1"}};
    for (const StampCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.declarant) + (c.existingLine ? " edit" : " new"));
        db.Exec("DELETE FROM \"Pga_Scholings.db\"; DELETE FROM \"Pga_ScholingsAlg.db\"");
        if (c.existingLine) db.AddLine(TaxpayerId, "1", 100, "1");
        // Set before the tables open, since OpenAndLinkTables is what hands the call to the
        // module.
        call.aangeverNr = c.declarant;
        dm.OpenAndLinkTables(call);

        Table& lines = dm.Tbl_Pga_Scholing;
        if (c.existingLine) {
            lines.Edit();
        } else {
            lines.Append();
            lines.FieldByName("CAT").SetString("4");
        }
        lines.FieldByName("BEDRAG").SetCurrency(Euros(250));
        lines.Post();
        dm.Tbl_Pga_ScholingAlg.Edit();  // no row yet: a new one
        dm.Tbl_Pga_ScholingAlg.FieldByName("DUBBELE_DREMPEL").SetString("N");
        dm.Tbl_Pga_ScholingAlg.Post();
        // Closed here so that the next round can delete the rows and open with another declarant.
        dm.CloseTables();

        EXPECT_EQ(db.Text("SELECT AANGEVER FROM \"Pga_Scholings.db\""), c.expected);
        // The test sets no ID itself; the new rows must get it from the module.
        EXPECT_EQ(db.Number("SELECT ID FROM \"Pga_Scholings.db\""), TaxpayerId);
        EXPECT_EQ(db.Number("SELECT COUNT(*) FROM \"Pga_Scholings.db\""), 1);
        EXPECT_EQ(db.Text("SELECT AANGEVER FROM \"Pga_ScholingsAlg.db\""), c.expected);
        EXPECT_EQ(db.Number("SELECT ID FROM \"Pga_ScholingsAlg.db\""), TaxpayerId);
    }
}

TEST_F(RecordRulesTest, PartnerShareAboveHundredIsRefused)
{
    struct ShareCase {
        std::optional<double> share;  // nothing: the field is cleared
        bool refused;
    };
    // The limit is above 100, not from 100: exactly 100 passes and 100.01 is refused. There is no
    // lower limit, so -5 passes, and so does a cleared field.
    const ShareCase cases[] = {{100, false}, {100.01, true}, {100.5, true}, {1e6, true},
                               {0, false},   {-5, false},    {std::nullopt, false}};
    dm.OpenAndLinkTables(call);
    Table& answers = dm.Tbl_Pga_ScholingAlg;
    Field& share = answers.FieldByName("AANDEELPARTNER");
    answers.Edit();
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(c.share ? std::to_string(*c.share) : "null");
        // Gives each case the same known previous value, so that a refused one can be checked to
        // leave 12 behind.
        share.SetCurrency(Euros(12));
        try {
            if (c.share) {
                share.SetCurrency(Euros(*c.share));
            } else {
                share.Clear();
            }
            // Reached only when the assignment did not throw; a refused case must end up in the
            // handler.
            EXPECT_FALSE(c.refused);
            EXPECT_EQ(ValueOf(share), c.share ? std::optional(Euros(*c.share)) : std::nullopt);
        } catch (const Error& error) {
            EXPECT_TRUE(c.refused);
            EXPECT_TRUE(IsExactly<Error>(error));
            // The space at the end belongs to the message.
            EXPECT_STREQ(error.what(), "Percentage kan niet groter dan 100 % zijn ");
            EXPECT_EQ(ValueOf(share), Euros(12));  // the previous value stays
        }
    }
}

TEST_F(RecordRulesTest, AnyChangeOfAnExpenseLineMarksTheTotalsStale)
{
    db.AddLine(TaxpayerId, "1", 100, "1");
    dm.OpenAndLinkTables(call);
    Table& lines = dm.Tbl_Pga_Scholing;
    struct Step {
        const char* what;
        void (*run)(Table&);
    };
    // The order matters, as the steps share one record set: the insert leaves a row open, the post
    // completes it, and the delete removes a stored row. The lambdas capture nothing, so they
    // convert to plain function pointers.
    const Step steps[] = {
        {"edit, then cancel", [](Table& t) { t.Edit(); t.Cancel(); }},
        {"insert", [](Table& t) { t.Insert(); }},
        {"post", [](Table& t) { t.FieldByName("CAT").SetString("2"); t.Post(); }},
        {"delete", [](Table& t) { t.Delete(); }},
    };
    for (const Step& step : steps) {
        // Raised again before each step; otherwise one step that clears the flag would hide a
        // later one that does not.
        dm.SetTotalsUpToDate(true);
        step.run(lines);
        EXPECT_FALSE(dm.TotalsUpToDate()) << step.what;
    }

    // Only the expense lines count: the general answers and the totals leave the flag alone.
    dm.SetTotalsUpToDate(true);
    dm.Tbl_Pga_ScholingAlg.Edit();
    dm.Tbl_Pga_ScholingAlg.FieldByName("AANDEELPARTNER").SetCurrency(Euros(10));
    dm.Tbl_Pga_ScholingAlg.Post();
    dm.Tbl_Totalen.Refresh();
    EXPECT_TRUE(dm.TotalsUpToDate());
}

TEST_F(RecordRulesTest, NewShareCountsFromThePostOfItsRow)
{
    db.AddTotals(TaxpayerId);
    db.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = 2000, SCHOOL_CAT4 = 1500, SCHOOL_CAT6 = 300");
    db.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, DUBBELE_DREMPEL) VALUES (7, 0, 'N')");
    dm.OpenAndLinkTables(call);
    // With a share of 0 the partner gets nothing, which is the starting point for the change
    // below.
    EXPECT_EQ(dm.Tbl_Totalen.FieldByName("CALC_DEELPARTNER").AsCurrency(), Euros(0));

    Table& answers = dm.Tbl_Pga_ScholingAlg;
    answers.Edit();
    answers.FieldByName("AANDEELPARTNER").SetCurrency(Euros(40));
    answers.Post();

    // The total is 2000 + 1500 - 300 reimbursed - 500 threshold = 2700. At 40 percent the partner
    // gets 1080 and the taxpayer the other 1620.
    EXPECT_EQ(dm.Tbl_Totalen.FieldByName("CALC_DEELBELPL").AsCurrency(), Euros(1620));
    EXPECT_EQ(dm.Tbl_Totalen.FieldByName("CALC_DEELPARTNER").AsCurrency(), Euros(1080));
}

TEST_F(RecordRulesTest, TotalsAreRecomputedFromTheRowBeforeItIsWritten)
{
    db.AddTotals(TaxpayerId);
    db.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = 2000, SCHOOL_CAT4 = 1500, SCHOOL_CAT6 = 300");
    db.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, DUBBELE_DREMPEL) VALUES (7, 0, 'N')");
    // Makes the database refuse the write while the record set still goes through its steps before
    // posting.
    db.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON \"Pga_ScholingsAlg.db\" BEGIN SELECT RAISE(ABORT, 'vergrendeld'); END");
    dm.OpenAndLinkTables(call);

    Table& answers = dm.Tbl_Pga_ScholingAlg;
    answers.Edit();
    answers.FieldByName("AANDEELPARTNER").SetCurrency(Euros(40));
    answers.FieldByName("DUBBELE_DREMPEL").SetString("J");
    EXPECT_THROW(answers.Post(), DatabaseError);

    // The write was refused, yet the totals already follow the answers as they stand in the row.
    EXPECT_EQ(answers.State(), DataSetState::Edit);
    // The stored share is still 0, so the figures below can't have come from the database row.
    EXPECT_EQ(db.Number("SELECT AANDEELPARTNER FROM \"Pga_ScholingsAlg.db\""), 0);
    EXPECT_EQ(dm.Tbl_Totalen.FieldByName("CALC_STUDIEDREMPEL").AsCurrency(), Euros(1000));
    // With J the threshold is 1000, so the total is 2000 + 1500 - 300 - 1000 = 2200, split at 40
    // percent into 1320 and 880.
    EXPECT_EQ(dm.Tbl_Totalen.FieldByName("CALC_DEELBELPL").AsCurrency(), Euros(1320));
    EXPECT_EQ(dm.Tbl_Totalen.FieldByName("CALC_DEELPARTNER").AsCurrency(), Euros(880));
}

TEST_F(RecordRulesTest, PostingALineRefreshesTheTotalsRecordOpeningItWhenClosed)
{
    // Starts with null totals; the amount is stored after the tables are open, so only a refresh
    // can bring it into the record set.
    db.AddTotals(TaxpayerId);
    dm.OpenAndLinkTables(call);
    // The host changed the stored totals meanwhile.
    db.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = 2000");
    dm.Tbl_Pga_Scholing.Append();
    dm.Tbl_Pga_Scholing.FieldByName("CAT").SetString("1");
    dm.Tbl_Pga_Scholing.Post();
    EXPECT_EQ(dm.Tbl_Totalen.FieldByName("SCHOOL_CAT1").AsCurrency(), Euros(2000));
    // No answers row exists, so no threshold comes off and the total is the full 2000.
    EXPECT_EQ(dm.Tbl_Totalen.FieldByName("CALC_TOTAAL").AsCurrency(), Euros(2000));

    dm.Tbl_Totalen.Close();
    // Edits the line just posted, this time with the totals closed, so the post has to open them
    // itself.
    dm.Tbl_Pga_Scholing.Edit();
    dm.Tbl_Pga_Scholing.FieldByName("CAT").SetString("2");
    dm.Tbl_Pga_Scholing.Post();
    EXPECT_TRUE(dm.Tbl_Totalen.Active());
}

TEST_F(RecordRulesTest, NewRowsPutTheGridOnItsFirstColumn)
{
    dm.OpenAndLinkTables(call);
    dm.Tbl_Pga_Scholing.Append();
    // The counter runs on through the test: one for the expense line, two after the totals row,
    // and still two after the answers row, which raises no such event.
    EXPECT_EQ(events.newRecords, 1);
    dm.Tbl_Pga_Scholing.Cancel();
    dm.Tbl_Totalen.Insert();
    EXPECT_EQ(events.newRecords, 2);
    dm.Tbl_Totalen.Cancel();
    dm.Tbl_Pga_ScholingAlg.Append();
    EXPECT_EQ(events.newRecords, 2);
}

TEST_F(RecordRulesTest, StatusBarsShowTheStateOfTheirPagesTable)
{
    dm.OpenAndLinkTables(call);
    // Opening the tables may already have recorded states, so the lists are emptied to hold only
    // what follows.
    events.expenseStates.clear();
    events.shareStates.clear();

    dm.Tbl_Pga_Scholing.Append();
    ASSERT_FALSE(events.expenseStates.empty());
    EXPECT_EQ(events.expenseStates.back(), (ShownState{&dm.Tbl_Pga_Scholing, DataSetState::Insert}));
    dm.Tbl_Pga_Scholing.Cancel();
    EXPECT_EQ(events.expenseStates.back(), (ShownState{&dm.Tbl_Pga_Scholing, DataSetState::Browse}));

    // The totals' state changes show the expense lines' state too.
    const std::size_t before = events.expenseStates.size();
    // The size is compared as well because the last entry was already Browse before this insert;
    // looking at back() alone would pass without a new event.
    dm.Tbl_Totalen.Insert();
    ASSERT_GT(events.expenseStates.size(), before);
    EXPECT_EQ(events.expenseStates.back(), (ShownState{&dm.Tbl_Pga_Scholing, DataSetState::Browse}));
    dm.Tbl_Totalen.Cancel();
    // Neither the expense lines nor the totals may report to the share page.
    EXPECT_TRUE(events.shareStates.empty());

    dm.Tbl_Pga_ScholingAlg.Edit();
    ASSERT_FALSE(events.shareStates.empty());
    // Insert although Edit was called: the household has no answers row yet, so editing the empty
    // set starts a new one.
    EXPECT_EQ(events.shareStates.back(), (ShownState{&dm.Tbl_Pga_ScholingAlg, DataSetState::Insert}));
}

}  // namespace
}  // namespace scholing
