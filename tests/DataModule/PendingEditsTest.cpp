/*
 * Checks how PendingEdits stores or drops what is still being edited in a data module's record
 * sets. The fixture stores one row each of totals, answers and end totals before it opens the
 * tables, so the tests start from known values in browse state. Each test then types into the
 * record sets of dm, calls Post, PostWith or Discard, and compares the database, read through db,
 * with the state of the sets and the messages shown. Changes made through db stand for those of
 * another program.
 */
#include "DataModule/PendingEdits.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "DataModule/DataModuleFixture.h"
#include "base/Errors.h"

namespace scholing {
namespace {

class PendingEditsTest : public DataModuleFixture {
protected:
    PendingEditsTest()
    {
        // The rows go in before OpenAndLinkTables so that the sets find them when they open. The
        // UPDATE needs no condition, as the table holds one row.
        db.AddTotals(TaxpayerId);
        db.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = 2000");
        db.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                "VALUES (7, 0, '1', 'N')");
        db.Exec("INSERT INTO \"B_Totalen.DB\" (ID, PGA_SCHOLING) VALUES (7, 5)");
        dm.OpenAndLinkTables(call);
    }
    double Rows(const char* table) const
    {
        // COUNT gives a row even for an empty table, so the optional holds a value.
        return *db.Number(std::string("SELECT COUNT(*) FROM \"") + table + "\"");
    }
    // Leaves the new line unposted, in insert state, for the test to post or discard.
    void TypeLine()
    {
        dm.Tbl_Pga_Scholing.Append();
        dm.Tbl_Pga_Scholing.FieldByName("CAT").SetString("1");
        dm.Tbl_Pga_Scholing.FieldByName("BEDRAG").SetCurrency(Euros(12));
    }

    // Built on dm, a member of the base class, which therefore exists before it and outlives it.
    PendingEdits pending{dm};
};

TEST_F(PendingEditsTest, PostsTheChangedSetsOnlyAndTellsWhich)
{
    EXPECT_TRUE(pending.Post().empty()) << "everything in browse state";
    db.AddLine(TaxpayerId, "1", 700, "2");
    dm.Tbl_Pga_Scholing.Refresh();
    dm.Tbl_Pga_Scholing.Edit();  // opened, nothing changed
    EXPECT_TRUE(pending.Post().empty());
    // The call is for declarant 1 and a post stamps the current declarant, so a needless post
    // would have turned this 2 into a 1.
    EXPECT_EQ(db.Text("SELECT AANGEVER FROM \"Pga_Scholings.db\""), "2") << "an untouched row keeps its declarant";

    TypeLine();
    dm.Tbl_Pga_ScholingAlg.Edit();
    dm.Tbl_Pga_ScholingAlg.FieldByName("DUBBELE_DREMPEL").SetString("J");
    dm.Tbl_B_EindTotalen.Edit();
    dm.Tbl_B_EindTotalen.FieldByName("PGA_SCHOLING").SetCurrency(Euros(6));

    // The comparison includes the order: expense lines first, then answers.
    const std::vector<const Table*> expected{&dm.Tbl_Pga_Scholing, &dm.Tbl_Pga_ScholingAlg};
    EXPECT_EQ(pending.Post(), expected);
    // The condition picks the typed line; the one of 700 belongs to declarant 2.
    EXPECT_EQ(db.Number("SELECT BEDRAG FROM \"Pga_Scholings.db\" WHERE AANGEVER = '1'"), 12);
    EXPECT_EQ(db.Text("SELECT DUBBELE_DREMPEL FROM \"Pga_ScholingsAlg.db\""), "J");
    // Refreshed: the threshold answer is in the calculated fields.
    EXPECT_EQ(dm.Tbl_Totalen.FieldByName("CALC_STUDIEDREMPEL").AsCurrency(), Euros(1000));
    // The end totals are the write-back's, not a set the window edits.
    EXPECT_EQ(dm.Tbl_B_EindTotalen.State(), DataSetState::Edit);
    // The 6 typed above is still pending, so the database keeps the 5 from the fixture.
    EXPECT_EQ(db.Number("SELECT PGA_SCHOLING FROM \"B_Totalen.DB\""), 5);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PendingEditsTest, ANewLineNobodyFilledInIsDroppedNotStored)
{
    dm.Tbl_Pga_Scholing.Append();
    // Append alone changes no field, so Post reports nothing, and the insert has to end without a
    // row.
    EXPECT_TRUE(pending.Post().empty());
    EXPECT_EQ(Rows("Pga_Scholings.db"), 0);
    EXPECT_EQ(dm.Tbl_Pga_Scholing.State(), DataSetState::Browse);
}

TEST_F(PendingEditsTest, PostingWithAFollowingStepStoresBothOrNeither)
{
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the following step refused" : "both stored");
        // Both rounds use the same database and module, so each starts without lines and with
        // SCHOOL_CAT7 null.
        db.Exec("DELETE FROM \"Pga_Scholings.db\"; UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT7 = NULL");
        // The trigger lets the expense line through and fails the UPDATE of the following step, so
        // the line has to be undone after it was posted.
        if (refused) db.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON \"Tot_Pga.db\" BEGIN SELECT RAISE(ABORT, 'vol'); END");
        dm.Tbl_Pga_Scholing.Refresh();
        dm.SetTotalsUpToDate(true);
        TypeLine();
        const auto postWithTotal = [&] {
            pending.PostWith([&] {
                dm.Qry_Totalen.SQL() = {"UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT7 = 1"};
                dm.Qry_Totalen.ExecSQL();
            });
        };
        if (refused) {
            EXPECT_THROW(postWithTotal(), DatabaseError);
            // Undoing the row in the database is not enough: the set must be inserting again with
            // its amount of 12, so the user can retry.
            EXPECT_EQ(dm.Tbl_Pga_Scholing.State(), DataSetState::Insert) << "the line is back as typed";
            EXPECT_EQ(dm.Tbl_Pga_Scholing.FieldByName("BEDRAG").AsCurrency(), Euros(12));
            EXPECT_FALSE(dm.TotalsUpToDate());
            // The trigger goes first and the line is cancelled after it, which leaves nothing
            // pending.
            db.Exec("DROP TRIGGER refuse");
            dm.Tbl_Pga_Scholing.Cancel();
        } else {
            postWithTotal();
        }
        EXPECT_EQ(Rows("Pga_Scholings.db"), refused ? 0 : 1);
        EXPECT_EQ(db.Number("SELECT SCHOOL_CAT7 FROM \"Tot_Pga.db\""), refused ? std::nullopt : std::optional<double>(1));
    }
}

// Two advisers on one household: the answers another one stored meanwhile are never
// overwritten unseen, and a household keeps one answers row, whoever answers first.
TEST_F(PendingEditsTest, AnswersChangedMeanwhileAreToldBeforeTheUsersOwnOverwriteThem)
{
    const char* const Told = "De antwoorden zijn intussen door een andere gebruiker ";
    const struct {
        const char* what;
        const char* before;   // the answers row when the window reads it; null: none
        const char* meanwhile;  // what the other program does after that
        const char* told;     // the message's end, after the line of the stored answers; null: none
        const char* stored;   // the one row afterwards, share|answer
    } cases[] = {
        {"nobody else", "40, 'N'", "", nullptr, "50|N"},
        {"changed meanwhile", "40, 'N'", "UPDATE \"Pga_ScholingsAlg.db\" SET AANDEELPARTNER = 60, DUBBELE_DREMPEL = 'J'",
         "gewijzigd.\nOpgeslagen: aandeel partner 60 %, dubbele drempel J.\n"
         "Uw antwoorden: aandeel partner 50 %, dubbele drempel J.\nUw antwoorden worden nu opgeslagen.",
         "50|J"},
        {"answered first by the other", nullptr,
         "INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, DUBBELE_DREMPEL) VALUES (7, 60, 'J')",
         "gewijzigd.\nOpgeslagen: aandeel partner 60 %, dubbele drempel J.\n"
         "Uw antwoorden: aandeel partner 50 %, dubbele drempel J.\nUw antwoorden worden nu opgeslagen.",
         "50|J"},
        {"deleted meanwhile", "40, 'N'", "DELETE FROM \"Pga_ScholingsAlg.db\"",
         "verwijderd.\nUw antwoorden: aandeel partner 50 %, dubbele drempel N.\nUw antwoorden worden nu opgeslagen.",
         "50|null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The tables are closed while the answers row is replaced and reopened below, so the
        // window starts from the row in before.
        dm.CloseTables();
        db.Exec("DELETE FROM \"Pga_ScholingsAlg.db\"");
        if (c.before) {
            db.Exec(std::string("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, DUBBELE_DREMPEL) VALUES (7, ") +
                    c.before + ")");
        }
        dm.OpenAndLinkTables(call);
        messages.shown.clear();
        Table& answers = dm.Tbl_Pga_ScholingAlg;
        answers.Edit();
        answers.FieldByName("AANDEELPARTNER").SetText("50");
        // Comes after the edit and before the post, so the set still holds what it read earlier.
        // In the changed case it read 40 and N, the database now has 60 and J, and the user typed
        // only the share: the result is 50 and J, since the untouched answer follows the stored
        // one.
        if (*c.meanwhile) db.Exec(c.meanwhile);

        pending.Post();

        if (c.told) {
            // An ASSERT, because the next checks index the first message.
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, std::string(Told) + c.told);
            EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
        } else {
            EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
        }
        // A second row would show up as another entry after a comma. The cast prints 50 rather
        // than 50.0, and ifnull is needed because joining with a null gives null, which
        // group_concat skips.
        EXPECT_EQ(db.Text("SELECT group_concat(CAST(AANDEELPARTNER AS INTEGER) || '|' || ifnull(DUBBELE_DREMPEL, 'null')) "
                          "FROM \"Pga_ScholingsAlg.db\""),
                  c.stored);
        EXPECT_EQ(answers.State(), DataSetState::Browse);
        EXPECT_NO_THROW(answers.CheckConsistency());
    }
}

TEST_F(PendingEditsTest, DiscardDropsEveryPendingChangeTheHostsIncluded)
{
    TypeLine();
    dm.Tbl_Pga_ScholingAlg.Edit();
    dm.Tbl_Pga_ScholingAlg.FieldByName("DUBBELE_DREMPEL").SetString("J");
    // The fixture stores no P_Totalen row, so this edit starts a new one. Post leaves the end
    // totals pending, but Discard has to drop them as well.
    dm.Tbl_P_EindTotalen.Edit();
    dm.Tbl_P_EindTotalen.FieldByName("PGA_SCHOLING").SetCurrency(Euros(6));
    pending.Discard();
    EXPECT_FALSE(pending.Any());
    // Closing before the checks shows that it does not store a leftover change either.
    dm.CloseTables();
    EXPECT_EQ(Rows("Pga_Scholings.db"), 0);
    EXPECT_EQ(db.Text("SELECT DUBBELE_DREMPEL FROM \"Pga_ScholingsAlg.db\""), "N");
    EXPECT_EQ(Rows("P_Totalen.DB"), 0);
}

}  // namespace
}  // namespace scholing
