/*
 * Checks the re-aggregation that stores, per category, the sum of the current declarant's lines in
 * the taxpayer's totals row. A test arranges rows through db, opens the tables through dm, marks
 * the totals stale and calls Reaggregate; then it compares the stored row, the open totals record,
 * the messages, the progress log and the flag. Totals marked up to date are left alone. The six
 * updates stand or fall together: after a failure the row keeps its old values and the totals stay
 * stale.
 */
#include "calculation/CategoryTotals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <functional>
#include <vector>

#include "DataModule/DataModuleFixture.h"
#include "RawConnection.h"
#include "tablestore/Database.h"
#include "tablestore/SqliteDatabase.h"

namespace scholing {
namespace {

// Keeps each progress call as text, such as "3/6", so that a whole run can be compared as one
// list.
struct RecordingProgress {
    void operator()(int position, int maximum) { log.push_back(std::to_string(position) + "/" + std::to_string(maximum)); }
    std::vector<std::string> log;
};

// Stands in the order in which the updates run, which the tests rely on when they use an index as
// a step number. The sum of category 5 goes into SCHOOL_CAT3.
const char* const TotalFields[] = {"SCHOOL_CAT1", "SCHOOL_CAT2", "SCHOOL_CAT3",
                                   "SCHOOL_CAT4", "SCHOOL_CAT6", "SCHOOL_CAT7"};

class CategoryTotalsTest : public DataModuleFixture {
protected:
    std::optional<double> Stored(const std::string& field, int id = TaxpayerId) const
    {
        return db.Number("SELECT " + field + " FROM \"Tot_Pga.db\" WHERE ID = " + std::to_string(id));
    }

    // Every total of the taxpayer's row set to 9.
    void SetEveryTotalToNine() const
    {
        // Nine is a sum that no test here expects, so a field still holding it was not updated or
        // was rolled back.
        for (const char* field : TotalFields) {
            db.Exec(std::string("UPDATE \"Tot_Pga.db\" SET ") + field + " = 9 WHERE ID = " + std::to_string(TaxpayerId));
        }
    }

    RecordingProgress progress;
    // std::ref makes the callback log into the fixture's own progress; a copy would fill a log
    // that the tests never see.
    CategoryTotals Totals() { return CategoryTotals(dm, call, messages, std::ref(progress)); }
};

TEST_F(CategoryTotalsTest, EachTotalSumsTheCurrentDeclarantsLinesOfItsCategory)
{
    struct DeclarantCase {
        int declarant;
        std::optional<double> expected[6];  // in the order of TotalFields
    };
    // For declarant 1, category 1 is 100 + 250.5 = 350.5 and category 4 is -30 + 10 = -20. A
    // category without lines ends as null and not as 0, because SUM over no rows is null in SQL.
    const DeclarantCase cases[] = {
        {1, {350.5, 40, 70, -20, 15, std::nullopt}},
        {2, {999, std::nullopt, std::nullopt, std::nullopt, std::nullopt, -1.25}},
    };
    db.AddTaxpayer(8);
    for (const auto& [cat, bedrag] : std::vector<std::pair<const char*, double>>{
             {"1", 100}, {"1", 250.5}, {"2", 40}, {"5", 70}, {"4", -30}, {"4", 10}, {"6", 15}}) {
        db.AddLine(TaxpayerId, cat, bedrag, "1");
    }
    db.AddLine(TaxpayerId, "1", 999, "2");
    db.AddLine(TaxpayerId, "7", -1.25, "2");
    // Taxpayer 8 has a line and a totals row of its own: an update that ignored the ID would add
    // 5000 to a sum or overwrite the 123 set below.
    db.AddLine(8, "1", 5000, "1");
    db.AddTotals(TaxpayerId);
    db.AddTotals(8);
    db.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = 123 WHERE ID = 8");

    for (const DeclarantCase& c : cases) {
        SCOPED_TRACE("declarant " + std::to_string(c.declarant));
        // Repeated for each declarant, so that a sum left from the previous pass cannot pass for a
        // new one and an expected null has to be really written.
        SetEveryTotalToNine();
        call.aangeverNr = c.declarant;
        dm.OpenAndLinkTables(call);
        progress.log.clear();
        dm.SetTotalsUpToDate(false);

        Totals().Reaggregate();

        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(Stored(TotalFields[k]), c.expected[k]) << TotalFields[k];
            // Refreshed: the totals record shows what the statements stored.
            const Field& field = dm.Tbl_Totalen.FieldByName(TotalFields[k]);
            EXPECT_EQ(ValueOf(field), c.expected[k] ? std::optional(Euros(*c.expected[k])) : std::nullopt);
        }
        EXPECT_EQ(Stored("SCHOOL_CAT1", 8), 123);  // another taxpayer's row stays
        EXPECT_TRUE(dm.TotalsUpToDate());
        EXPECT_TRUE(messages.shown.empty());
        // The run reports 0/6 at the start, one step after each of the six updates and 0/6 again
        // at the end.
        const std::vector<std::string> expectedProgress = {"0/6", "1/6", "2/6", "3/6", "4/6", "5/6", "6/6", "0/6"};
        EXPECT_EQ(progress.log, expectedProgress);
        EXPECT_EQ(dm.Qry_Totalen.ParamByName("IDD").Value(), FieldValue(std::int64_t{TaxpayerId}));
        // The declarant is bound as text, unlike the integer ID above.
        EXPECT_EQ(dm.Qry_Totalen.ParamByName("IDNR").Value(), FieldValue(std::to_string(c.declarant)));
        dm.CloseTables();
    }
}

TEST_F(CategoryTotalsTest, TaxpayerWithoutTotalsRowChangesNothing)
{
    db.AddTaxpayer(8);
    db.AddTotals(8);
    db.AddLine(TaxpayerId, "1", 100, "1");
    dm.OpenAndLinkTables(call);
    dm.SetTotalsUpToDate(false);

    Totals().Reaggregate();

    // An UPDATE that matches no row is no error in SQL, so the run counts as a success: no
    // message, and the flag is set. No row is added either; the one counted below is taxpayer 8's.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(dm.TotalsUpToDate());
    EXPECT_EQ(db.Number("SELECT COUNT(*) FROM \"Tot_Pga.db\""), 1);
    EXPECT_EQ(Stored("SCHOOL_CAT1", 8), std::nullopt);
}

TEST_F(CategoryTotalsTest, UpToDateTotalsRunNoStatement)
{
    db.AddTotals(TaxpayerId);
    db.AddLine(TaxpayerId, "1", 100, "1");
    dm.OpenAndLinkTables(call);
    dm.SetTotalsUpToDate(false);
    Totals().Reaggregate();
    ASSERT_EQ(Stored("SCHOOL_CAT1"), 100);
    progress.log.clear();

    // A change behind the data module's back is not picked up while the flag says up to date.
    db.Exec("UPDATE \"Pga_Scholings.db\" SET BEDRAG = 500");
    Totals().Reaggregate();

    EXPECT_EQ(Stored("SCHOOL_CAT1"), 100);
    // The run returns before even the opening 0/6 is reported.
    EXPECT_TRUE(progress.log.empty());
}

TEST_F(CategoryTotalsTest, FailingStatementStopsTheRestRollsBackTheOthersAndLeavesTheTotalsStale)
{
    // Compared character for character with the text left in the query, blanks and line ends
    // included. Each entry belongs to the field at the same index in TotalFields.
    const char* const statements[] = {
        "UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\"\r\n"
        "WHERE CAT = \"1\" AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD\r\n",
        "UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT2 = (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\"\r\n"
        "WHERE CAT = \"2\" AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD\r\n",
        "UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT3 = (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\"\r\n"
        "WHERE CAT = \"5\" AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD\r\n",
        "UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT4 = (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\"\r\n"
        "WHERE CAT = \"4\" AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD\r\n",
        "UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT6 = (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\"\r\n"
        "WHERE CAT = \"6\" AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD\r\n",
        "UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT7 = (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\"\r\n"
        "WHERE CAT = \"7\" AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD\r\n",
    };
    const char* const categories[] = {"1", "2", "5", "4", "6", "7"};
    db.AddTotals(TaxpayerId);
    for (const char* cat : categories) db.AddLine(TaxpayerId, cat, 100, "1");

    for (int failing = 0; failing < 6; ++failing) {
        SCOPED_TRACE(TotalFields[failing]);
        // The previous pass's trigger has to go before the totals are set to nine, since it would
        // refuse that update as well.
        db.Exec("DROP TRIGGER IF EXISTS refuse");
        SetEveryTotalToNine();
        // The trigger refuses updates of this one column, so the statements before it succeed.
        // RAISE(ABORT) undoes only the statement that hit it; taking back the earlier ones needs a
        // rollback of the whole transaction.
        db.Exec(std::string("CREATE TRIGGER refuse BEFORE UPDATE OF ") +
                TotalFields[failing] + " ON \"Tot_Pga.db\" BEGIN SELECT RAISE(ABORT, 'geweigerd'); END");
        messages.shown.clear();
        progress.log.clear();
        dm.OpenAndLinkTables(call);
        dm.SetTotalsUpToDate(false);

        Totals().Reaggregate();

        // The query still holds the failing statement, which shows that no later one was put into
        // it.
        EXPECT_EQ(dm.Qry_Totalen.Text(), statements[failing]);
        // The statements before the failing one are rolled back with it.
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(Stored(TotalFields[k]), 9) << TotalFields[k];
            EXPECT_EQ(dm.Tbl_Totalen.FieldByName(TotalFields[k]).AsCurrency(), Euros(9)) << TotalFields[k];
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        const std::string prefix = "Fout in berekening Studiekosten\n";
        EXPECT_EQ(messages.shown[0].text.substr(0, prefix.size()), prefix);
        EXPECT_NE(messages.shown[0].text.find("geweigerd"), std::string::npos) << messages.shown[0].text;
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
        EXPECT_FALSE(dm.TotalsUpToDate());
        // With failing = 3 the log is 0/6, 1/6, 2/6, 3/6, 0/6: five entries, of which three are
        // successful updates.
        EXPECT_EQ(progress.log.size(), 2u + failing);  // start, a step per success, end
        EXPECT_EQ(progress.log.back(), "0/6");
        dm.CloseTables();
    }

    // Stale totals are tried again by the next caller.
    db.Exec("DROP TRIGGER refuse");
    // Unlike in the loop, the test does not mark the totals stale here; the flag left by the last
    // failure has to be enough.
    dm.OpenAndLinkTables(call);
    Totals().Reaggregate();
    for (const char* field : TotalFields) EXPECT_EQ(Stored(field), 100) << field;
    EXPECT_TRUE(dm.TotalsUpToDate());
}

TEST_F(CategoryTotalsTest, AnotherProgramsLockAppliesNoTotal)
{
    struct Case {
        const char* what;
        const char* other;  // what the other connection holds during the re-aggregation
    };
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the other side cannot start writing.
    // An open read leaves room for the updates themselves but blocks the commit, so a failure that
    // late must also leave no total behind.
    const Case cases[] = {
        {"writing: no statement begins", "BEGIN IMMEDIATE"},
        {"reading: the commit fails", "BEGIN; SELECT COUNT(*) FROM \"Tot_Pga.db\""},
    };
    // The other connection lets go only after Reaggregate has returned, so waiting longer could
    // not help and would just slow the test.
    session.SetBusyTimeout(200);
    db.AddTotals(TaxpayerId);
    for (const char* cat : {"1", "4"}) db.AddLine(TaxpayerId, cat, 100, "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetEveryTotalToNine();
        messages.shown.clear();
        dm.OpenAndLinkTables(call);
        dm.SetTotalsUpToDate(false);
        // Opened only after the nines are written and the tables are open, since its lock would
        // hinder those steps too.
        RawConnection other(SqliteDatabase::FileIn(db.Directory()));
        other.Exec(c.other);

        Totals().Reaggregate();

        // Ends the lock so that the next pass can write its nines again.
        other.Exec("ROLLBACK");
        for (const char* field : TotalFields) EXPECT_EQ(Stored(field), 9) << field;
        EXPECT_EQ(dm.Tbl_Totalen.FieldByName("SCHOOL_CAT1").AsCurrency(), Euros(9));
        ASSERT_EQ(messages.shown.size(), 1u);
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(messages.shown[0].text.rfind("Fout in berekening Studiekosten\n", 0), 0u) << messages.shown[0].text;
        EXPECT_NE(messages.shown[0].text.find("vergrendeld"), std::string::npos) << messages.shown[0].text;
        EXPECT_FALSE(dm.TotalsUpToDate());
        dm.CloseTables();
    }
}

}  // namespace
}  // namespace scholing
