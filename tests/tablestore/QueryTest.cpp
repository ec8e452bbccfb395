// Queries: statement text as lines, named parameters, and the category-total statements run
// verbatim on the household tables.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "tablestore/Query.h"
#include "tablestore/StoreFixture.h"
#include "TestSession.h"

namespace scholing {

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Sends statements through one Query and mostly judges them by reading the tables back with
// Column, so the stored rows count and not only what the Query reports. A typical test adds rows
// with AddLine or Exec, assigns the lines of SQL(), gives the parameters their values and calls
// ExecSQL. The lines must be assigned before ParamByName, which finds names only in the current
// text. The category totals go through RunCategoryTotals, which reuses the same Query for six
// statements in a row.
class QueryTest : public StoreTest {
protected:
    QueryTest()
    {
        query_.SetSession(&TestSession());
        query_.SetDatabaseName(Alias);
    }

    // The totals row's fields as text, one after the other.
    std::string Totals(int id, std::initializer_list<const char*> fields) const
    {
        std::string text;
        for (const char* field : fields) {
            const auto value = Column(std::string("SELECT ") + field + " FROM \"Tot_Pga.db\" WHERE ID = " + std::to_string(id));
            // A missing row gives "?", while a null field comes back from Column as "NULL", so the
            // two can be told apart in the expected text.
            text += (text.empty() ? "" : "/") + (value.empty() ? std::string("?") : value.front());
        }
        return text;
    }

    Query query_{"Qry_Totalen"};
};

TEST_F(QueryTest, TheTextIsEveryLineFollowedByCarriageReturnAndLineFeed)
{
    EXPECT_EQ(query_.Text(), "");
    // The empty last line still gets its own line ending, hence two in a row at the end.
    query_.SQL() = {"UPDATE x", "SET y = 1", ""};
    EXPECT_EQ(query_.Text(), "UPDATE x\r\nSET y = 1\r\n\r\n");
}

TEST_F(QueryTest, AParameterNamedTwiceTakesOneValueEverywhere)
{
    AddLine(7, "1", "a", 10);
    AddLine(8, "1", "b", 20);
    // Names match whatever their case: "T" also fills :t, and "n" fills :N. Only the row with ID 8
    // matches, so it reads 8, 2, 2 afterwards and the other stays 7, a, 1.
    query_.SQL() = {"UPDATE \"Pga_Scholings.db\" SET OMSCHRIJVING = :T, AANGEVER = :t", "WHERE ID = :N OR NR = :N"};
    query_.ParamByName("T").SetString("2");
    query_.ParamByName("n").SetInteger(8);
    query_.ExecSQL();
    EXPECT_EQ(query_.RowsAffected(), 1);
    EXPECT_THAT(Column("SELECT ID || OMSCHRIJVING || AANGEVER FROM \"Pga_Scholings.db\" ORDER BY NR"), ElementsAre("7a1", "822"));
}

TEST_F(QueryTest, ParametersComeFromTheCurrentText)
{
    // A colon inside a string literal or after the comment dashes does not start a parameter, so
    // IDD is the only name here.
    query_.SQL() = {"UPDATE \"Tot_Pga.db\" SET SCHOOL = 1 WHERE ID = :IDD AND KINDEREN = ':NIET' -- :OOK_NIET"};
    EXPECT_NO_THROW(query_.ParamByName("IDD"));
    EXPECT_THROW(query_.ParamByName("NIET"), DatabaseError);
    EXPECT_THROW(query_.ParamByName("OOK_NIET"), DatabaseError);
    query_.ParamByName("IDD").SetInteger(7);
    query_.SQL() = {"UPDATE \"Tot_Pga.db\" SET SCHOOL = :S WHERE ID = :IDD"};
    EXPECT_THROW(query_.ExecSQL(), DatabaseError) << ":S has no value";
    EXPECT_EQ(query_.ParamByName("IDD").Value(), FieldValue(std::int64_t{7})) << "a kept name keeps its value";
}

TEST_F(QueryTest, AnOpenSetShowsAStatementsChangesToItsTableAtItsNextMove)
{
    AddLine(7, "1", "a", 10);
    AddLine(7, "2", "b", 20);
    AddLine(8, "1", "c", 30);
    auto lines = ExpenseLines();
    lines->Open();
    ASSERT_EQ(lines->RecordCount(), 3);
    // The cases build on each other: the third leaves only the line of ID 8, which the fourth
    // removes. The first changes another table and must leave the open set as it was.
    const struct {
        const char* statement;
        int count;
        const char* first;
    } cases[] = {
        {"UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = 1", 3, "a"},
        {"UPDATE \"Pga_Scholings.db\" SET OMSCHRIJVING = 'x' WHERE ID = 7", 3, "x"},
        {"DELETE FROM \"Pga_Scholings.db\" WHERE ID = 7", 1, "c"},
        {"DELETE FROM \"Pga_Scholings.db\"", 0, ""},  // emptied at once: no row is told of
    };
    for (const auto& c : cases) {
        query_.SQL() = {c.statement};
        query_.ExecSQL();
        // This move is where the set takes in the changes, so the count and the field are read
        // after it.
        lines->First();
        EXPECT_EQ(lines->RecordCount(), c.count) << c.statement;
        EXPECT_EQ(lines->FieldByName("OMSCHRIJVING").AsString(), c.first) << c.statement;
    }
}

TEST_F(QueryTest, FailuresAreDatabaseErrorsNamingTheFile)
{
    query_.SQL() = {"UPDATE \"Bestaat_Niet.db\" SET X = 1"};
    try {
        query_.ExecSQL();
        FAIL();
    } catch (const DatabaseError& error) {
        EXPECT_THAT(error.what(), HasSubstr(DatabaseName()));
    }
    query_.SQL() = {"UPDATE \"Tot_Pga.db\" SET SCHOOL = 1;", "DELETE FROM \"Tot_Pga.db\""};
    EXPECT_THROW(query_.ExecSQL(), DatabaseError) << "one statement at a time";
    // This comes last because query_ keeps the unknown alias for the rest of the test.
    query_.SetDatabaseName("GEEN_ALIAS");
    query_.SQL() = {"UPDATE \"Tot_Pga.db\" SET SCHOOL = 1"};
    EXPECT_THROW(query_.ExecSQL(), DatabaseError);
}

TEST_F(QueryTest, ValuesGoInVerbatimNeverIntoTheText)
{
    AddLine(7, "1", "a", 10);
    // Put into the statement text, the quote would end the literal and the rest would run as SQL.
    // Finding it stored character for character shows it was passed as a value.
    const std::string hostile = "x'; DELETE FROM \"Pga_Scholings.db\"; --";
    query_.SQL() = {"UPDATE \"Pga_Scholings.db\" SET OMSCHRIJVING = :T WHERE ID = :IDD"};
    query_.ParamByName("T").SetString(hostile);
    query_.ParamByName("IDD").SetInteger(7);
    query_.ExecSQL();
    EXPECT_THAT(Column("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\""), ElementsAre(hostile));
}

// The six statements, exactly as the re-aggregation sends them.
void RunCategoryTotals(Query& query, int id, int declarant)
{
    // Category 5 goes into SCHOOL_CAT3. The double quotes normally mark identifiers in SQL, but
    // the sums come out only if the store reads them here as text values.
    const std::pair<const char*, const char*> entries[] = {
        {"SCHOOL_CAT1", "CAT = \"1\""}, {"SCHOOL_CAT2", "CAT = \"2\""}, {"SCHOOL_CAT3", "CAT = \"5\""},
        {"SCHOOL_CAT4", "CAT = \"4\""}, {"SCHOOL_CAT6", "CAT = \"6\""}, {"SCHOOL_CAT7", "CAT = \"7\""},
    };
    for (const auto& [field, condition] : entries) {
        // Without clearing, the next statement would be added to the previous one, and ExecSQL
        // refuses two at once.
        query.SQL().clear();
        query.SQL().push_back(std::string("UPDATE \"Tot_Pga.db\" SET ") + field + " = (SELECT SUM (BEDRAG) FROM \"Pga_Scholings.db\"");
        query.SQL().push_back(std::string("WHERE ") + condition + " AND ID = :IDD AND AANGEVER = :IDNR ) WHERE ID = :IDD");
        query.ParamByName("IDD").SetInteger(id);
        query.ParamByName("IDNR").SetString(std::to_string(declarant));
        query.ExecSQL();
    }
}

TEST_F(QueryTest, CategoryTotalStatementsSumTheLinesOfOneIdAndOneDeclarant)
{
    AddLine(7, "1", "", 100.5);
    AddLine(7, "1", "", 20);
    AddLine(7, "1", "", 1000, "2");  // the other declarant
    AddLine(7, "2", "", -30);
    AddLine(7, "5", "", 50);
    AddLine(7, "6", "", 12.34567);
    AddLine(8, "1", "", 999);  // another taxpayer
    AddLine(8, "4", "", 999);
    // The fives must turn into NULL, since SUM over no lines is NULL and not 0. KINDEREN and the
    // row of ID 8 must stay as they are.
    Exec("INSERT INTO \"Tot_Pga.db\" (ID, SCHOOL_CAT4, SCHOOL_CAT7, KINDEREN) VALUES (7, 5, 5, 42), (8, 1, 1, 1)");

    RunCategoryTotals(query_, 7, 1);

    EXPECT_EQ(Totals(7, {"SCHOOL_CAT1", "SCHOOL_CAT2", "SCHOOL_CAT3", "SCHOOL_CAT6", "SCHOOL_CAT4", "SCHOOL_CAT7", "KINDEREN"}),
              "120.5/-30.0/50.0/12.34567/NULL/NULL/42.0");
    EXPECT_EQ(Totals(8, {"SCHOOL_CAT4", "SCHOOL_CAT7"}), "1.0/1.0");

    // A second run replaces the totals and does not add to them: 120.5 becomes 1000, and -30
    // becomes NULL because declarant 2 has no line in category 2.
    RunCategoryTotals(query_, 7, 2);
    EXPECT_EQ(Totals(7, {"SCHOOL_CAT1", "SCHOOL_CAT2"}), "1000.0/NULL");
}

TEST_F(QueryTest, CategoryTotalsOfAnIdWithoutATotalsRowChangeNothing)
{
    AddLine(9, "1", "", 100);
    Exec("INSERT INTO \"Tot_Pga.db\" (ID, SCHOOL_CAT1) VALUES (7, 3)");
    RunCategoryTotals(query_, 9, 1);
    // RowsAffected tells only of the last of the six statements, so the table itself is checked as
    // well.
    EXPECT_EQ(query_.RowsAffected(), 0);
    EXPECT_THAT(Column("SELECT ID FROM \"Tot_Pga.db\""), ElementsAre("7"));
    EXPECT_EQ(Totals(7, {"SCHOOL_CAT1"}), "3.0");
}

}  // namespace

}  // namespace scholing
