/*
 * Checks that closing the window turns the stored expense lines and answers into a deduction and
 * writes it to the host tables B_Totalen, P_Totalen and Tot_Pga. A test first puts rows in the
 * database, then calls OpenAndLinkTables so that the sets read them, then closes and reads the
 * outcome back with direct SQL instead of through the sets. CategoryTotals makes the totals per
 * category and ResultWriteBack stores the result; both work on the fixture's dm and report to the
 * same recorded messages. Cases in a loop share one database, so each starts by emptying the
 * household.
 */
#include "calculation/ResultWriteBack.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "DataModule/DataModuleFixture.h"
#include "base/Errors.h"
#include "calculation/CategoryTotals.h"

namespace scholing {
namespace {

class ResultWriteBackTest : public DataModuleFixture {
protected:
    // Gives nullopt both for a NULL field and for a missing row; a test that must tell the two
    // apart also asks Rows. The table name is quoted because names such as B_Totalen.DB hold a
    // dot.
    std::optional<double> Stored(const std::string& table, const std::string& field) const
    {
        return db.Number("SELECT " + field + " FROM \"" + table + "\" WHERE ID = " + std::to_string(TaxpayerId));
    }

    // COUNT yields a 0 when nothing matches, so the optional is filled and can be dereferenced.
    double Rows(const std::string& table) const
    {
        return *db.Number("SELECT COUNT(*) FROM \"" + table + "\" WHERE ID = " + std::to_string(TaxpayerId));
    }

    // The taxpayer's lines that make the given totals ("SCHOOL_CAT1 = 2000, ..."; category "5"
    // makes SCHOOL_CAT3), other assignments made on the totals row itself, and the general
    // answers.
    void Arrange(const std::string& made, const char* dubbeleDrempel, std::optional<double> share) const
    {
        // The totals row must exist before the loop, since the UPDATE below changes rows but makes
        // none. Category amounts are not written into it: they become lines, and the row's
        // SCHOOL_CAT fields stay NULL until the totals are made.
        db.AddTotals(TaxpayerId);
        std::stringstream assignments(made);
        std::string assignment;
        while (std::getline(assignments, assignment, ',')) {
            std::stringstream parts(assignment);
            std::string field, equals;
            double value = 0;
            parts >> field >> equals >> value;
            // The prefix is ten characters long, so substr(10) leaves the digit: "SCHOOL_CAT4 =
            // 1500" becomes a line of category "4" with 1500, and "SCHOOL_CAT3 = 1000" one of
            // category "5".
            if (field.rfind("SCHOOL_CAT", 0) == 0) {
                const std::string cat = field.substr(10) == "3" ? "5" : field.substr(10);
                db.AddLine(TaxpayerId, cat, value, "1");
            } else {
                // Without a WHERE this changes every row of Tot_Pga, so it suits only tests with a
                // single totals row.
                db.Exec("UPDATE \"Tot_Pga.db\" SET " + assignment);
            }
        }
        // The 7 has to equal TaxpayerId, by which Stored and Rows look up their rows. An
        // unanswered share or question is stored as NULL, not as 0 or an empty text.
        db.Exec(std::string("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, DUBBELE_DREMPEL) VALUES (7, ") +
                (share ? std::to_string(*share) : "NULL") + ", " +
                (dubbeleDrempel ? "'" + std::string(dubbeleDrempel) + "'" : "NULL") + ")");
    }
    void ClearHousehold() const
    {
        // Whole tables are emptied, whatever the ID. A row left by an earlier case would spoil the
        // row counts and add its amounts to the next totals.
        db.Exec("DELETE FROM \"Tot_Pga.db\"; DELETE FROM \"Pga_ScholingsAlg.db\"; DELETE FROM \"B_Totalen.DB\"; "
                "DELETE FROM \"P_Totalen.DB\"; DELETE FROM \"Pga_Scholings.db\"");
    }
    bool WriteBackAndClose() { return writeBack.WriteBackAndClose(totals).stored; }

    // Built once per test, before its body runs. The last argument is a callback that these tests
    // have no use for.
    CategoryTotals totals{dm, call, messages, [](int, int) {}};
    ResultWriteBack writeBack{dm, messages};
};

TEST_F(ResultWriteBackTest, ComputesTheDeductionAndWritesItBack)
{
    // One household and what must come out of it: from vergoeding to deelPartner the values in the
    // computed set, from writtenB on the rounded whole euros in the host tables.
    struct Case {
        const char* what;
        const char* totals;
        const char* dubbeleDrempel;  // null: unanswered
        std::optional<double> share;
        std::optional<double> studieDrempel;
        double vergoeding, drempel, totaal, deelBelpl, deelPartner;
        double writtenB, writtenP, writtenDrempel;
    };
    const std::optional<double> none;
    // Costs outside the standard period, less threshold and reimbursements, are capped at 15000,
    // and the standard period's costs are added after that: 20000 - 500 gives 19500, capped to
    // 15000, plus 3000 makes 18000. With "J" both threshold and maximum double: 35000 - 1000 -
    // 2000 is capped at 30000, plus 1000 makes 31000. A negative outcome becomes 0, as in 15000 -
    // 20000. Any answer but J or N, even a small j, means no threshold and no maximum. Written
    // shares are rounded away from zero: 330.33 to 331, -3.2 to -4.
    const Case cases[] = {
        {"single threshold", "SCHOOL_CAT1 = 2000, SCHOOL_CAT4 = 1500, SCHOOL_CAT6 = 300", "N", 40,
         500, 300, 3500, 2700, 1620, 1080, 1620, 1080, 500},
        {"maximum", "SCHOOL_CAT1 = 20000, SCHOOL_CAT2 = 3000", "N", 0,
         500, 0, 23000, 18000, 18000, 0, 18000, 0, 500},
        {"double threshold", "SCHOOL_CAT1 = 25000, SCHOOL_CAT3 = 1000, SCHOOL_CAT4 = 10000, SCHOOL_CAT7 = 2000", "J", 50,
         1000, 2000, 36000, 31000, 15500, 15500, 15500, 15500, 1000},
        {"below the threshold", "SCHOOL_CAT1 = 300", "N", 40,
         500, 0, 300, 0, 0, 0, 0, 0, 500},
        {"unanswered question", "SCHOOL_CAT1 = 1000", nullptr, none,
         none, 0, 1000, 1000, 1000, 0, 1000, 0, 0},
        {"shares with cents", "SCHOOL_CAT1 = 1501", "N", 33,
         500, 0, 1501, 1001, 670.67, 330.33, 671, 331, 500},
        {"negative partner share", "SCHOOL_CAT1 = 820", "N", -1,
         500, 0, 820, 320, 323.2, -3.2, 324, -4, 500},
        {"exactly at the maximum", "SCHOOL_CAT1 = 15500", "N", 0,
         500, 0, 15500, 15000, 15000, 0, 15000, 0, 500},
        {"full partner share", "SCHOOL_CAT1 = 2500", "N", 100,
         500, 0, 2500, 2000, 0, 2000, 0, 2000, 500},
        {"reimbursements of both", "SCHOOL_CAT1 = 3000, SCHOOL_CAT4 = 1000, SCHOOL_CAT6 = 400, SCHOOL_CAT7 = 100", "N", 25,
         500, 500, 4000, 3000, 2250, 750, 2250, 750, 500},
        {"standard period below minus the maximum", "SCHOOL_CAT1 = 30000, SCHOOL_CAT2 = -20000", "N", 0,
         500, 0, 10000, 0, 0, 0, 0, 0, 500},
        {"answer neither J nor N", "SCHOOL_CAT1 = 40000", "j", 0,
         none, 0, 40000, 40000, 40000, 0, 40000, 0, 0},
        {"smallest fraction", "SCHOOL_CAT1 = 500.0001", "N", 0,
         500, 0, 500.0001, 0.0001, 0.0001, 0, 1, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearHousehold();
        // The 77 stands for an old result. No case expects it, so a write that is skipped shows
        // up, even where the new value is 0.
        db.Exec("INSERT INTO \"B_Totalen.DB\" (ID, PGA_SCHOLING) VALUES (7, 77); "
                "INSERT INTO \"P_Totalen.DB\" (ID, PGA_SCHOLING) VALUES (7, 77)");
        Arrange(c.totals, c.dubbeleDrempel, c.share);
        events.infoText.clear();

        // Open only after the rows are arranged, and apply only after opening: the totals are
        // computed in the open sets.
        dm.OpenAndLinkTables(call);
        totals.Apply();
        const Table& computed = dm.Tbl_Totalen;
        // Compared as an optional because an unanswered question leaves the threshold NULL here,
        // while the host's DR_SCHOLING gets a 0.
        EXPECT_EQ(ValueOf(computed.FieldByName("CALC_STUDIEDREMPEL")),
                  c.studieDrempel ? std::optional(Euros(*c.studieDrempel)) : std::nullopt);
        EXPECT_EQ(computed.FieldByName("Calc_Vergoeding").AsCurrency(), Euros(c.vergoeding));
        EXPECT_EQ(computed.FieldByName("CALC_DREMPEL").AsCurrency(), Euros(c.drempel));
        EXPECT_EQ(computed.FieldByName("CALC_TOTAAL").AsCurrency(), Euros(c.totaal));
        EXPECT_EQ(computed.FieldByName("CALC_DEELBELPL").AsCurrency(), Euros(c.deelBelpl));
        EXPECT_EQ(computed.FieldByName("CALC_DEELPARTNER").AsCurrency(), Euros(c.deelPartner));
        // The same text is expected in each case: it names the single threshold and maximum even
        // when the answer doubles them or leaves them out.
        EXPECT_EQ(events.infoText, "Drempel normale studiekosten =     500\nMax studiekosten                      = 15000");

        EXPECT_TRUE(WriteBackAndClose());

        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(Stored("B_Totalen.DB", "PGA_SCHOLING"), c.writtenB);
        EXPECT_EQ(Stored("P_Totalen.DB", "PGA_SCHOLING"), c.writtenP);
        EXPECT_EQ(Stored("Tot_Pga.db", "DR_SCHOLING"), c.writtenDrempel);
        // The existing host rows must be updated, not joined by a second one.
        EXPECT_EQ(Rows("B_Totalen.DB"), 1);
        EXPECT_EQ(Rows("P_Totalen.DB"), 1);
        EXPECT_EQ(Rows("Tot_Pga.db"), 1);
        // A successful close leaves the sets closed, and the next case opens them again.
        EXPECT_FALSE(dm.Tbl_Totalen.Active());
    }
}

// The lines come in through the open sets, for the partner's return. The line of 5000 belongs to
// declarant "1", so SCHOOL_CAT1 must end at 2000, not 7000.
TEST_F(ResultWriteBackTest, LinesEnteredDuringACallReachTheHostTotals)
{
    db.AddTotals(TaxpayerId);
    db.AddLine(TaxpayerId, "1", 5000, "1");  // the partner's return: not counted
    call.aangeverNr = 2;
    dm.OpenAndLinkTables(call);

    Table& lines = dm.Tbl_Pga_Scholing;
    for (const auto& [cat, bedrag] : {std::pair{"1", 2000}, std::pair{"4", 1500}, std::pair{"6", 300}}) {
        lines.Append();
        lines.FieldByName("CAT").SetString(cat);
        lines.FieldByName("BEDRAG").SetCurrency(Euros(bedrag));
        lines.Post();
    }
    Table& answers = dm.Tbl_Pga_ScholingAlg;
    answers.Edit();
    answers.FieldByName("AANDEELPARTNER").SetCurrency(Euros(40));
    answers.FieldByName("DUBBELE_DREMPEL").SetString("N");
    answers.Post();
    dm.SetTotalsUpToDate(true);  // the close makes the totals anew all the same
    EXPECT_EQ(dm.Tbl_Totalen.FieldByName("CALC_TOTAAL").AsCurrency(), Euros(0));
    // The fixture's totals were built before aangeverNr became 2, so the close gets one built
    // after that change.
    CategoryTotals partnersTotals(dm, call, messages, [](int, int) {});
    EXPECT_TRUE(writeBack.WriteBackAndClose(partnersTotals).stored);

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Stored("B_Totalen.DB", "PGA_SCHOLING"), 1620);
    EXPECT_EQ(Stored("P_Totalen.DB", "PGA_SCHOLING"), 1080);
    EXPECT_EQ(Stored("Tot_Pga.db", "DR_SCHOLING"), 500);
    EXPECT_EQ(Stored("Tot_Pga.db", "SCHOOL_CAT1"), 2000);
}

TEST_F(ResultWriteBackTest, HostTablesWithoutARowForTheTaxpayerGetOne)
{
    // A second taxpayer with host rows shows that the write looks for the taxpayer's own row:
    // taking whatever row is there would leave Rows at 0 for this one.
    db.AddTaxpayer(8);
    db.Exec("INSERT INTO \"B_Totalen.DB\" (ID, PGA_SCHOLING) VALUES (8, 5); "
            "INSERT INTO \"P_Totalen.DB\" (ID, PGA_SCHOLING) VALUES (8, 5)");
    Arrange("SCHOOL_CAT1 = 2000, SCHOOL_CAT4 = 1500, SCHOOL_CAT6 = 300", "N", 40);
    dm.OpenAndLinkTables(call);
    EXPECT_TRUE(WriteBackAndClose());

    EXPECT_TRUE(messages.shown.empty());
    for (const char* table : {"B_Totalen.DB", "P_Totalen.DB"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Rows(table), 1);
        EXPECT_NE(Stored(table, "NR"), std::nullopt);  // assigned by the engine
        // DISTINCT skips NULLs, so a 2 means that both rows have a number and that the numbers
        // differ.
        EXPECT_EQ(db.Number(std::string("SELECT COUNT(DISTINCT NR) FROM \"") + table + "\""), 2);
    }
    EXPECT_EQ(Stored("B_Totalen.DB", "PGA_SCHOLING"), 1620);
    EXPECT_EQ(Stored("P_Totalen.DB", "PGA_SCHOLING"), 1080);

    // Without a Tot_Pga row there is nothing to compute: the threshold row gets a 0 and nothing else.
    db.Exec("DELETE FROM \"Tot_Pga.db\"");
    // The first close closed the sets, so they must be opened again. The expense lines are still
    // stored, yet without a totals row they count for nothing, and the shares go from 1620 and
    // 1080 to 0.
    dm.OpenAndLinkTables(call);
    EXPECT_TRUE(WriteBackAndClose());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Rows("Tot_Pga.db"), 1);
    EXPECT_EQ(Stored("Tot_Pga.db", "DR_SCHOLING"), 0);
    for (const char* field : {"KINDEREN", "SCHOOL_CAT1", "SCHOOL_CAT7", "SCHOOL"}) {
        EXPECT_EQ(Stored("Tot_Pga.db", field), std::nullopt) << field;
    }
    EXPECT_EQ(Stored("B_Totalen.DB", "PGA_SCHOLING"), 0);
    EXPECT_EQ(Stored("P_Totalen.DB", "PGA_SCHOLING"), 0);
}

TEST_F(ResultWriteBackTest, TheHostGetsWhatIsStoredAtTheCloseNotWhatTheSetsRead)
{
    Arrange("SCHOOL_CAT1 = 2000", "N", 40);
    // Makes the stored total agree with the line, and the flag below says it is up to date, so
    // nothing in the sets hints that the totals need making again.
    db.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = 2000");
    dm.OpenAndLinkTables(call);
    dm.SetTotalsUpToDate(true);
    // Another program stores a line and other answers after the sets read theirs.
    db.AddLine(TaxpayerId, "1", 1000, "1");
    db.Exec("UPDATE \"Pga_ScholingsAlg.db\" SET AANDEELPARTNER = 60");
    EXPECT_TRUE(WriteBackAndClose());

    // Fresh values give 3000 - 500 = 2500, of which 60% or 1500 is the partner's. The values read
    // at opening would have given 900 and 600.
    EXPECT_EQ(Stored("Tot_Pga.db", "SCHOOL_CAT1"), 3000);
    EXPECT_EQ(Stored("B_Totalen.DB", "PGA_SCHOLING"), 1000);
    EXPECT_EQ(Stored("P_Totalen.DB", "PGA_SCHOLING"), 1500);
}

// The three host writes and the typed line must succeed or fail as one. Each case lets one table
// refuse its write, checks that nothing changed, then lifts the refusal and closes again.
TEST_F(ResultWriteBackTest, AFailedCloseStoresNothingAndKeepsWhatWasTyped)
{
    struct Case {
        const char* refusing;  // the host table whose write fails
        bool hostRows;         // B_Totalen and P_Totalen hold a row for the taxpayer beforehand
    };
    const Case cases[] = {
        {"B_Totalen.DB", true}, {"P_Totalen.DB", true}, {"Tot_Pga.db", true},
        {"P_Totalen.DB", false}, {"Tot_Pga.db", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.refusing) + (c.hostRows ? ", host rows" : ", no host rows"));
        ClearHousehold();
        Arrange("SCHOOL_CAT1 = 2000, SCHOOL_CAT4 = 1500, SCHOOL_CAT6 = 300, DR_SCHOLING = 77", "N", 40);
        if (c.hostRows) {
            db.Exec("INSERT INTO \"B_Totalen.DB\" (ID, PGA_SCHOLING) VALUES (7, 5); "
                    "INSERT INTO \"P_Totalen.DB\" (ID, PGA_SCHOLING) VALUES (7, 5)");
        }
        // On Tot_Pga only the threshold's write: the category totals are made in the same row.
        const bool threshold = std::string(c.refusing) == "Tot_Pga.db";
        // Where the host has no row the write is an INSERT, otherwise an UPDATE, so both get a
        // trigger. RAISE(ABORT) undoes only the failing statement; writes made earlier in the
        // transaction go away only if the close rolls them back.
        for (const char* event : {"INSERT", "UPDATE OF DR_SCHOLING"}) {
            if (threshold && event[0] == 'I') continue;
            db.Exec(std::string("CREATE TRIGGER \"refuse ") + event + "\" BEFORE " + (threshold ? event : "") +
                    (threshold ? "" : event[0] == 'I' ? "INSERT" : "UPDATE") + " ON \"" + c.refusing +
                    "\" BEGIN SELECT RAISE(ABORT, 'schijf vol'); END");
        }
        messages.shown.clear();
        dm.OpenAndLinkTables(call);
        // A line still being typed when the window closes.
        Table& lines = dm.Tbl_Pga_Scholing;
        lines.Append();
        lines.FieldByName("CAT").SetString("1");
        lines.FieldByName("BEDRAG").SetCurrency(Euros(100));

        EXPECT_FALSE(WriteBackAndClose());

        ASSERT_EQ(messages.shown.size(), 1u);
        const std::string prefix = "Fout bij afsluiten\n";
        EXPECT_EQ(messages.shown[0].text.substr(0, prefix.size()), prefix);
        EXPECT_NE(messages.shown[0].text.find("schijf vol"), std::string::npos) << messages.shown[0].text;
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
        const std::optional<double> untouchedShare = c.hostRows ? std::optional<double>(5) : std::nullopt;
        EXPECT_EQ(Stored("B_Totalen.DB", "PGA_SCHOLING"), untouchedShare);
        EXPECT_EQ(Stored("P_Totalen.DB", "PGA_SCHOLING"), untouchedShare);
        EXPECT_EQ(Rows("B_Totalen.DB"), c.hostRows ? 1 : 0);
        EXPECT_EQ(Rows("P_Totalen.DB"), c.hostRows ? 1 : 0);
        // The 77 was put there by Arrange, so the threshold must be back at its old value, not
        // just empty.
        EXPECT_EQ(Stored("Tot_Pga.db", "DR_SCHOLING"), 77);
        EXPECT_EQ(Stored("Tot_Pga.db", "SCHOOL_CAT1"), std::nullopt) << "the re-aggregation is rolled back too";
        EXPECT_EQ(Rows("Pga_Scholings.db"), 3) << "the line being typed is not stored";
        // After a failure the user goes on working in the window, so the sets must be open and in
        // order again.
        for (const Table* table : {&dm.Tbl_Pga_Scholing, &dm.Tbl_Pga_ScholingAlg, &dm.Tbl_Belastingplichtige,
                                   &dm.Tbl_Totalen, &dm.Tbl_Tot_Pga, &dm.Tbl_B_EindTotalen, &dm.Tbl_P_EindTotalen}) {
            ASSERT_TRUE(table->Active()) << table->Name();
            EXPECT_NO_THROW(table->CheckConsistency()) << table->Name();
        }
        EXPECT_EQ(lines.State(), DataSetState::Insert) << "the line is back as typed";
        EXPECT_EQ(lines.FieldByName("BEDRAG").AsCurrency(), Euros(100));

        // Closing again, with the sets as they were left, stores everything.
        db.Exec("DROP TRIGGER IF EXISTS \"refuse INSERT\"; DROP TRIGGER \"refuse UPDATE OF DR_SCHOLING\"");
        messages.shown.clear();
        EXPECT_TRUE(WriteBackAndClose());
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(Rows("Pga_Scholings.db"), 4);
        // The typed line of 100 now counts: 2100 + 1500 - 300 - 500 = 2800, of which 40% or 1120
        // is the partner's.
        EXPECT_EQ(Stored("Tot_Pga.db", "SCHOOL_CAT1"), 2100);
        EXPECT_EQ(Stored("B_Totalen.DB", "PGA_SCHOLING"), 1680);
        EXPECT_EQ(Stored("P_Totalen.DB", "PGA_SCHOLING"), 1120);
        EXPECT_EQ(Stored("Tot_Pga.db", "DR_SCHOLING"), 500);
        EXPECT_EQ(Rows("B_Totalen.DB"), 1);
        EXPECT_EQ(Rows("P_Totalen.DB"), 1);
        EXPECT_FALSE(dm.Tbl_P_EindTotalen.Active());
    }
}

}  // namespace
}  // namespace scholing
