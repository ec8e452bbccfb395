/*
 * Checks how the data module sets up, opens, links and closes its tables, working on a household
 * database filled through db. A test puts rows in, picks the taxpayer in call and runs
 * OpenAndLinkTables. It then compares the state of the tables with the message boxes collected in
 * messages. The failure cases demand the same end state as a close: one error box, no table active
 * and TablesLinked false.
 */
#include "DataModule/TDataModule1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataModule/DataModuleFixture.h"
#include "tablestore/HouseholdSchema.h"

namespace scholing {
namespace {

// The pointers lead into dm, so they are valid only as long as it lives. The open and closed
// checks below loop over this list, so a table missing here would go unchecked by them.
std::vector<Table*> AllTables(TDataModule1& dm)
{
    return {&dm.Tbl_Pga_Scholing, &dm.Tbl_Pga_ScholingAlg, &dm.Tbl_Belastingplichtige, &dm.Tbl_Totalen,
            &dm.Tbl_Tot_Pga,      &dm.Tbl_B_EindTotalen,   &dm.Tbl_P_EindTotalen};
}

using TDataModule1Test = DataModuleFixture;

// Looks at the module before any test step has opened it, so the alias has to be in place by then
// and no table may be active yet.
TEST_F(TDataModule1Test, CreationForcesTheAliasOnEverySetAndOpensNothing)
{
    for (Table* table : AllTables(dm)) {
        EXPECT_EQ(table->DatabaseName(), "ZOR08") << table->Name();
        EXPECT_FALSE(table->Active()) << table->Name();
    }
    // The query is not in AllTables and needs its own check.
    EXPECT_EQ(dm.Qry_Totalen.DatabaseName(), "ZOR08");
}

TEST_F(TDataModule1Test, FieldsCarryTheirTypesSizesAndFormats)
{
    // One expected field definition. Only the Text rows have a size other than 0, and an empty
    // format means that the field must have none.
    struct FieldCase {
        Table* table;
        const char* name;
        FieldType type;
        int size;
        const char* displayFormat;
        const char* editFormat;
        bool calculated;
    };
    using T = FieldType;
    // AANDEELPARTNER and DR_SCHOLING are money without a format, unlike the other amounts. The
    // three calculated fields all belong to Tbl_Totalen.
    const FieldCase cases[] = {
        {&dm.Tbl_Pga_Scholing, "NR", T::AutoIncrement, 0, "", "", false},
        {&dm.Tbl_Pga_Scholing, "CAT", T::Text, 1, "", "", false},
        {&dm.Tbl_Pga_Scholing, "OMSCHRIJVING", T::Text, 70, "", "", false},
        {&dm.Tbl_Pga_Scholing, "BEDRAG", T::Money, 0, "#,0", "#", false},
        {&dm.Tbl_Pga_Scholing, "AANGEVER", T::Text, 1, "", "", false},
        {&dm.Tbl_Pga_ScholingAlg, "AANDEELPARTNER", T::Money, 0, "", "", false},
        {&dm.Tbl_Pga_ScholingAlg, "DUBBELE_DREMPEL", T::Text, 1, "", "", false},
        {&dm.Tbl_Belastingplichtige, "ID", T::AutoIncrement, 0, "", "", false},
        {&dm.Tbl_Belastingplichtige, "CORRESP_NAAM", T::Text, 30, "", "", false},
        {&dm.Tbl_Belastingplichtige, "P_NAAM", T::Text, 30, "", "", false},
        {&dm.Tbl_Belastingplichtige, "FISCAAL_PARTNER", T::Text, 1, "", "", false},
        {&dm.Tbl_Totalen, "KINDEREN", T::Money, 0, "#,0", "", false},
        {&dm.Tbl_Totalen, "SCHOOL_CAT3", T::Money, 0, "#,0", "#", false},
        {&dm.Tbl_Totalen, "SCHOOL_CAT7", T::Money, 0, "#,0", "#", false},
        {&dm.Tbl_Totalen, "SCHOOL", T::Money, 0, "#,0", "", false},
        {&dm.Tbl_Totalen, "CALC_TOTAAL", T::Money, 0, "#,0", "", true},
        {&dm.Tbl_Totalen, "CALC_STUDIEDREMPEL", T::Money, 0, "#,0", "", true},
        {&dm.Tbl_Totalen, "Calc_Vergoeding", T::Money, 0, "#,0", "#", true},
        {&dm.Tbl_Tot_Pga, "DR_SCHOLING", T::Money, 0, "", "", false},
        {&dm.Tbl_B_EindTotalen, "PGA_SCHOLING", T::Money, 0, "#,0", "", false},
        {&dm.Tbl_P_EindTotalen, "PGA_SCHOLING", T::Money, 0, "#,0", "", false},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.table->Name() + "." + c.name);
        const Field* field = c.table->FindField(c.name);
        // Stops the whole test, not just this case, because the checks below dereference field.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->DataType(), c.type);
        EXPECT_EQ(field->Size(), c.size);
        EXPECT_EQ(field->DisplayFormat(), c.displayFormat);
        EXPECT_EQ(field->EditFormat(), c.editFormat);
        EXPECT_EQ(field->Calculated(), c.calculated);
    }
    // Tbl_Tot_Pga carries only what the write-back sets.
    EXPECT_EQ(dm.Tbl_Tot_Pga.Fields().size(), 2u);
    // DR_SCHOLING is reached through Tbl_Tot_Pga only, as the table of cases above expects.
    EXPECT_EQ(dm.Tbl_Totalen.FindField("DR_SCHOLING"), nullptr);
}

// Gives two taxpayers rows in every restricted table, so a missing link shows up as a wrong count.
// Pga_Scholings holds three lines, for example, of which taxpayer 8 may see one and taxpayer 7
// two.
TEST_F(TDataModule1Test, OpenAndLinkRestrictsEverySetToTheTaxpayer)
{
    // Only taxpayer 8 is added here; the second open below relies on 7 being in the database
    // already.
    db.AddTaxpayer(8);
    for (int id : {7, 8}) {
        db.AddLine(id, "1", 100, "1");
        db.AddTotals(id);
        // The share is ten times the ID, so the 80 euros checked below can only come from the row
        // of taxpayer 8, not from the 70 of taxpayer 7.
        db.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER) VALUES (" + std::to_string(id) + ", " +
                std::to_string(id * 10) + ")");
        db.Exec("INSERT INTO \"B_Totalen.DB\" (ID, PGA_SCHOLING) VALUES (" + std::to_string(id) + ", 1)");
        db.Exec("INSERT INTO \"P_Totalen.DB\" (ID, PGA_SCHOLING) VALUES (" + std::to_string(id) + ", 1)");
    }
    db.AddLine(7, "2", 50, "2");
    call.belastingplichtigeId = 8;

    dm.OpenAndLinkTables(call);

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(dm.TablesLinked());
    // The taxpayer table is the master of the others. It is checked by the record it stands on and
    // is therefore not among the restricted sets.
    EXPECT_EQ(dm.Tbl_Belastingplichtige.FieldByName("CORRESP_NAAM").AsString(), "Belastingplichtige 8");
    const struct {
        Table* table;
        const char* indexName;
        int rows;
    } restricted[] = {
        {&dm.Tbl_Pga_Scholing, "Index_Pga_Scholings", 1}, {&dm.Tbl_Pga_ScholingAlg, "Index_Pga_ScholingsAlg", 1},
        {&dm.Tbl_Totalen, "Index_Totalen", 1},            {&dm.Tbl_Tot_Pga, "Index_Totalen", 1},
        {&dm.Tbl_B_EindTotalen, "Index_Totalen", 1},      {&dm.Tbl_P_EindTotalen, "Index_Totalen", 1},
    };
    for (const auto& r : restricted) {
        SCOPED_TRACE(r.table->Name());
        EXPECT_EQ(r.table->State(), DataSetState::Browse);
        EXPECT_EQ(r.table->IndexName(), r.indexName);
        EXPECT_EQ(r.table->MasterSource(), &dm.DtSrc_Belastingplichtige);
        EXPECT_EQ(r.table->RecordCount(), r.rows);
        // The count alone would also accept a single row of the wrong taxpayer.
        EXPECT_EQ(r.table->FieldByName("ID").AsInteger(), 8);
    }
    EXPECT_EQ(dm.Tbl_Pga_ScholingAlg.FieldByName("AANDEELPARTNER").AsCurrency(), Euros(80));

    // Lines of both declarants share the ID and are all shown.
    call.belastingplichtigeId = 7;
    dm.CloseTables();
    dm.OpenAndLinkTables(call);
    EXPECT_EQ(dm.Tbl_Pga_Scholing.RecordCount(), 2);
}

// A set left open without its taxpayer's link would show another taxpayer's rows, and the
// close would write into them.
TEST_F(TDataModule1Test, UnknownTaxpayerIsReportedAndLeavesNoSetOpen)
{
    call.belastingplichtigeId = 99;

    dm.OpenAndLinkTables(call);

    const std::vector<ShownMessage> expected = {{"Kan record niet vinden", MessageIcon::Error, MessageButtons::Ok}};
    // Compares text, icon, buttons and the number of boxes at once, so a second message would fail
    // too.
    EXPECT_EQ(messages.shown, expected);
    for (Table* table : AllTables(dm)) EXPECT_FALSE(table->Active()) << table->Name();
    EXPECT_FALSE(dm.TablesLinked());
}

// Takes one table away so that the open fails, and expects the remaining ones to be closed again
// as well.
TEST_F(TDataModule1Test, OpenFailureStopsTheRemainingStepsAndTheNextOpenCompletes)
{
    db.Exec("DROP TABLE \"P_Totalen.DB\"");

    dm.OpenAndLinkTables(call);

    // An assertion, since the lines below index the first message.
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string prefix = "Fout bij openen tabellen \n\r";
    EXPECT_EQ(messages.shown[0].text.substr(0, prefix.size()), prefix);
    EXPECT_GT(messages.shown[0].text.size(), prefix.size());  // the error's own message follows
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
    for (Table* table : AllTables(dm)) EXPECT_FALSE(table->Active()) << table->Name();
    EXPECT_FALSE(dm.TablesLinked());

    // Puts the dropped table back. The taxpayer's record has to survive this, or the next open
    // would report it as not found.
    CreateHouseholdSchema(db.Directory());
    // Removes the first failure's box, so the check below sees only what the second open shows.
    messages.shown.clear();
    dm.OpenAndLinkTables(call);
    EXPECT_TRUE(messages.shown.empty());
    for (Table* table : AllTables(dm)) EXPECT_TRUE(table->Active()) << table->Name();
    EXPECT_TRUE(dm.TablesLinked());
}

TEST_F(TDataModule1Test, CloseTablesClosesEveryOpenSet)
{
    dm.OpenAndLinkTables(call);
    dm.CloseTables();
    for (Table* table : AllTables(dm)) EXPECT_FALSE(table->Active()) << table->Name();
    // Closing tables that are already closed must be harmless and show no message.
    dm.CloseTables();
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace scholing
