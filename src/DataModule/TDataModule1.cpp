/*
 * Sets up the tables behind the study expense window, links them to one taxpayer and keeps the
 * computed totals in step with what is typed or stored elsewhere. The constructor defines fields
 * and handlers without opening anything; OpenAndLinkTables then opens the sets for a call and
 * either links them all or closes them again. Edits reach the totals through the data sources,
 * whose update events refresh Tbl_Totalen, and its calculation handler runs ComputeDeduction on
 * the row and the general answers. The flag totalsUpToDate_ is only cleared here, by expense line
 * events and by changes from other writers.
 */
#include "DataModule/TDataModule1.h"

#include <exception>
#include <string>
#include <utility>

#include "DataModule/DeductionComputation.h"
#include "base/ErrorTrap.h"
#include "base/Errors.h"

namespace scholing {

namespace {

void AddMoney(Table& table, const std::string& name, const std::string& displayFormat,
              const std::string& editFormat = {})
{
    Field& field = table.AddField(name, FieldType::Money);
    field.SetDisplayFormat(displayFormat);
    field.SetEditFormat(editFormat);
}

void AddCalculatedMoney(Table& table, const std::string& name, const std::string& editFormat = {})
{
    Field& field = table.AddCalculatedField(name, FieldType::Money);
    field.SetDisplayFormat("#,0");
    field.SetEditFormat(editFormat);
}

void SetCalculated(Table& dataSet, const char* name, Currency value)
{
    dataSet.FieldByName(name).SetCurrency(value);
}

}  // namespace

// The order matters: BindEvents looks up AANDEELPARTNER to hook its validation, so LoadDesign must
// have added that field first.
TDataModule1::TDataModule1(MessageBoxService& messages, Session& session) : messages_(messages), session_(session)
{
    LoadDesign();
    BindEvents();
    DataModuleCreate();
}

void TDataModule1::LoadDesign()
{
    Tbl_Pga_Scholing.SetTableName("Pga_Scholings");
    Tbl_Pga_Scholing.AddField("NR", FieldType::AutoIncrement);
    Tbl_Pga_Scholing.AddField("ID", FieldType::Integer);
    Tbl_Pga_Scholing.AddField("CAT", FieldType::Text, 1);
    Tbl_Pga_Scholing.AddField("OMSCHRIJVING", FieldType::Text, 70);
    AddMoney(Tbl_Pga_Scholing, "BEDRAG", "#,0", "#");
    Tbl_Pga_Scholing.AddField("AANGEVER", FieldType::Text, 1);

    Tbl_Pga_ScholingAlg.SetTableName("Pga_ScholingsAlg");
    // Both declarants' calls, and other advisers, answer for one household: one row, ever.
    Tbl_Pga_ScholingAlg.SetCheckedAgainstOtherWriters(true);
    Tbl_Pga_ScholingAlg.AddField("NR", FieldType::AutoIncrement);
    Tbl_Pga_ScholingAlg.AddField("ID", FieldType::Integer);
    Tbl_Pga_ScholingAlg.AddField("AANDEELPARTNER", FieldType::Money);
    Tbl_Pga_ScholingAlg.AddField("AANGEVER", FieldType::Text, 1);
    Tbl_Pga_ScholingAlg.AddField("DUBBELE_DREMPEL", FieldType::Text, 1);

    Tbl_Belastingplichtige.SetTableName("Belplichtige.db");
    Tbl_Belastingplichtige.AddField("ID", FieldType::AutoIncrement);
    Tbl_Belastingplichtige.AddField("CORRESP_NAAM", FieldType::Text, 30);
    Tbl_Belastingplichtige.AddField("P_NAAM", FieldType::Text, 30);
    Tbl_Belastingplichtige.AddField("FISCAAL_PARTNER", FieldType::Text, 1);

    Tbl_Totalen.SetTableName("Tot_Pga");
    Tbl_Totalen.AddField("ID", FieldType::Integer);
    for (const char* name : {"KINDEREN", "ZIEKTENKOSTEN", "GEZINSHULP", "WEEKEND"}) AddMoney(Tbl_Totalen, name, "#,0");
    for (const char* name : {"SCHOOL_CAT1", "SCHOOL_CAT2", "SCHOOL_CAT3", "SCHOOL_CAT4", "SCHOOL_CAT6", "SCHOOL_CAT7"}) {
        AddMoney(Tbl_Totalen, name, "#,0", "#");
    }
    AddMoney(Tbl_Totalen, "SCHOOL", "#,0");
    // These fields have no stored value; Tbl_TotalenCalcFields fills them, so a name changed here
    // must change there too.
    for (const char* name : {"CALC_TOTAAL", "CALC_DEELBELPL", "CALC_DEELPARTNER", "CALC_DREMPEL", "CALC_STUDIEDREMPEL"}) {
        AddCalculatedMoney(Tbl_Totalen, name);
    }
    AddCalculatedMoney(Tbl_Totalen, "Calc_Vergoeding", "#");

    // A second set on the table that Tbl_Totalen also uses, with a different field. Both are
    // linked to the same ID, so they stand on the same totals row but hold their edits separately.
    Tbl_Tot_Pga.SetTableName("Tot_Pga");
    Tbl_Tot_Pga.AddField("ID", FieldType::Integer);
    Tbl_Tot_Pga.AddField("DR_SCHOLING", FieldType::Money);

    for (Table* table : {&Tbl_B_EindTotalen, &Tbl_P_EindTotalen}) {
        table->SetTableName(table == &Tbl_B_EindTotalen ? "B_Totalen.DB" : "P_Totalen.DB");
        table->AddField("NR", FieldType::AutoIncrement);
        table->AddField("ID", FieldType::Integer);
        AddMoney(*table, "PGA_SCHOLING", "#,0");
    }

    DtSrc_Belastingplichtige.SetDataSet(&Tbl_Belastingplichtige);
    DtSrc_Pga_Scholing.SetDataSet(&Tbl_Pga_Scholing);
    DtSrc_ScholingAlg.SetDataSet(&Tbl_Pga_ScholingAlg);
    DtSrc_Totalen.SetDataSet(&Tbl_Totalen);
}

// The handlers capture this, so the module must stay at its address for as long as its tables can
// raise events.
void TDataModule1::BindEvents()
{
    Tbl_Pga_Scholing.OnNewRecord = [this](Table& t) { Tbl_Pga_ScholingNewRecord(t); };
    // Shares the expense lines' handler: a new totals row raises the module's OnNewRecord just as
    // a new expense line does.
    Tbl_Totalen.OnNewRecord = [this](Table& t) { Tbl_Pga_ScholingNewRecord(t); };
    Tbl_Pga_Scholing.BeforePost = [this](Table& t) { Tbl_Pga_ScholingBeforePost(t); };
    Tbl_Pga_ScholingAlg.BeforePost = [this](Table& t) { Tbl_Pga_ScholingAlgBeforePost(t); };
    Tbl_Pga_ScholingAlg.FieldByName("AANDEELPARTNER").OnValidate = [this](Field& f) {
        Tbl_Pga_ScholingAlgAANDEELPARTNERValidate(f);
    };
    Tbl_Pga_Scholing.AfterInsert = [this](Table& t) { Tbl_Pga_ScholingAfterInsert(t); };
    Tbl_Pga_Scholing.AfterEdit = [this](Table& t) { Tbl_Pga_ScholingAfterEdit(t); };
    Tbl_Pga_Scholing.AfterPost = [this](Table& t) { Tbl_Pga_ScholingAfterPost(t); };
    Tbl_Pga_Scholing.AfterDelete = [this](Table& t) { Tbl_Pga_ScholingAfterDelete(t); };
    Tbl_Totalen.OnCalcFields = [this](Table& t) { Tbl_TotalenCalcFields(t); };
    DtSrc_Pga_Scholing.OnUpdateData = [this](DataSource& s) { DtSrc_Pga_ScholingUpdateData(s); };
    DtSrc_ScholingAlg.OnUpdateData = [this](DataSource& s) { DtSrc_ScholingAlgUpdateData(s); };
    DtSrc_Pga_Scholing.OnStateChange = [this](DataSource& s) { DtSrc_Pga_ScholingStateChange(s); };
    DtSrc_Totalen.OnStateChange = [this](DataSource& s) { DtSrc_Pga_ScholingStateChange(s); };
    DtSrc_ScholingAlg.OnStateChange = [this](DataSource& s) { DtSrc_ScholingAlgStateChange(s); };
}

void TDataModule1::DataModuleCreate()
{
    for (Table* table : {&Tbl_Pga_Scholing, &Tbl_Pga_ScholingAlg, &Tbl_Belastingplichtige, &Tbl_Totalen, &Tbl_Tot_Pga,
                         &Tbl_B_EindTotalen, &Tbl_P_EindTotalen}) {
        table->SetDatabaseName(Alias);
        table->SetSession(&session_);
    }
    Qry_Totalen.SetDatabaseName(Alias);
    Qry_Totalen.SetSession(&session_);
}

// Steps run in a fixed order: open the sets, find the taxpayer, open the totals, then restrict
// each set to that taxpayer. Sets that are already open are kept, so a further call only moves to
// the other taxpayer and links again.
void TDataModule1::OpenAndLinkTables(const CallValues& call)
{
    call_ = call;
    linked_ = false;
    const bool done = RunTrapped({"Fout bij openen tabellen ", MessageIcon::Error, "\n\r"}, messages_, [&] {
        for (Table* table : {&Tbl_Belastingplichtige, &Tbl_Pga_Scholing, &Tbl_Pga_ScholingAlg, &Tbl_Tot_Pga,
                             &Tbl_B_EindTotalen, &Tbl_P_EindTotalen}) {
            if (!table->Active()) table->Open();
        }

        Tbl_Belastingplichtige.SetKey();
        Tbl_Belastingplichtige.FieldByName("ID").SetInteger(call_.belastingplichtigeId);
        // The row found here becomes the master row that the links below follow. A missing
        // taxpayer ends the step by a plain return and not by an exception, so linked_ stays false
        // and the sets are closed at the end.
        if (!Tbl_Belastingplichtige.GotoKey()) {
            messages_.Show("Kan record niet vinden", MessageIcon::Error, MessageButtons::Ok);
            return;
        }

        // Opened after the loop above because its calculated fields read the answers in
        // Tbl_Pga_ScholingAlg.
        if (!Tbl_Totalen.Active()) Tbl_Totalen.Open();

        // The answers come first, so that they already belong to this taxpayer when Tbl_Totalen is
        // linked and computes with them.
        const struct {
            Table* table;
            const char* indexName;
        } restrictions[] = {
            {&Tbl_Pga_ScholingAlg, "Index_Pga_ScholingsAlg"}, {&Tbl_Pga_Scholing, "Index_Pga_Scholings"},
            {&Tbl_Tot_Pga, "Index_Totalen"},                  {&Tbl_Totalen, "Index_Totalen"},
            {&Tbl_B_EindTotalen, "Index_Totalen"},            {&Tbl_P_EindTotalen, "Index_Totalen"},
        };
        for (const auto& restriction : restrictions) {
            restriction.table->SetIndexName(restriction.indexName);
            restriction.table->SetMasterSource(&DtSrc_Belastingplichtige, "ID");
        }

        // Set last, so that an exception in any step above leaves it false. The connection is kept
        // because FollowOtherWriters asks this one for changes.
        linked_ = true;
        linkedConnection_ = Connection();
    });
    // Both tests are needed: done covers an error that was trapped, linked_ the taxpayer that was
    // not found. No set stays open unrestricted.
    if (!done || !linked_) CloseTables();
}

std::shared_ptr<Database> TDataModule1::Connection() const
{
    return session_.ForAlias(Alias);
}

// Does nothing unless the sets are linked. A change by another writer marks the totals stale
// before any set is read again, so the mark stands even when a refresh fails.
void TDataModule1::FollowOtherWriters()
{
    if (!linked_) return;
    try {
        if (linkedConnection_->NoteOtherWriters()) {
            totalsUpToDate_ = false;
            // The one-row sets are read anew, the answers before the totals they compute with;
            // a row being edited keeps what was typed. The expense lines read theirs at their
            // next move or painting: the line the user stands on stays the one a key acts on,
            // also when it went, so that a delete never takes another line than the one seen.
            for (Table* set : {&Tbl_Pga_ScholingAlg, &Tbl_Tot_Pga, &Tbl_Totalen, &Tbl_B_EindTotalen,
                               &Tbl_P_EindTotalen}) {
                if (set->State() == DataSetState::Browse) set->Refresh();
            }
        }
        // Reached only when nothing was thrown, so a fault that comes back after a good round is
        // told again.
        followingFailed_ = false;
    } catch (const IntegerOverflowError&) {
        // Totals too large to compute: the window says so where it shows them.
    } catch (const std::exception& error) {
        // Not knowing counts as a change. A fault that lasts is told once: each box would
        // otherwise bring another event, and another box.
        totalsUpToDate_ = false;
        // The exchange sets the flag before the box opens, so an event that arrives while the box
        // is up finds it set and shows no second one.
        if (!std::exchange(followingFailed_, true)) messages_.Show(error.what(), MessageIcon::Error, MessageButtons::Ok);
    }
}

// Can be called after a partial opening or twice, as only active sets are closed. linked_ goes
// first, so FollowOtherWriters returns at once from then on, and the master set is closed after
// the sets that follow it.
void TDataModule1::CloseTables()
{
    linked_ = false;
    linkedConnection_.reset();
    for (Table* table : {&Tbl_Pga_Scholing, &Tbl_Pga_ScholingAlg, &Tbl_Tot_Pga, &Tbl_Totalen, &Tbl_B_EindTotalen,
                         &Tbl_P_EindTotalen, &Tbl_Belastingplichtige}) {
        if (table->Active()) table->Close();
    }
}

void TDataModule1::Tbl_Pga_ScholingNewRecord(Table&)
{
    if (OnNewRecord) OnNewRecord();
}

void TDataModule1::Tbl_Pga_ScholingBeforePost(Table& dataSet)
{
    StampDeclarant(dataSet);
}

void TDataModule1::Tbl_Pga_ScholingAlgBeforePost(Table& dataSet)
{
    StampDeclarant(dataSet);
}

// Runs before every post of an expense line or of the answers, so the row names the declarant of
// the current call, overwriting the one stored before.
void TDataModule1::StampDeclarant(Table& dataSet)
{
    dataSet.FieldByName("AANGEVER").SetInteger(call_.aangeverNr);
}

void TDataModule1::Tbl_Pga_ScholingAlgAANDEELPARTNERValidate(Field& sender)
{
    // Exactly 100 is accepted. A share of 120 would make the taxpayer's factor in ComputeDeduction
    // negative: (1000000 - 1200000) / 100 = -2000.
    if (sender.AsCurrency() > Currency::FromEuros(100)) throw Error("Percentage kan niet groter dan 100 % zijn ");
}

void TDataModule1::Tbl_Pga_ScholingAfterInsert(Table&)
{
    totalsUpToDate_ = false;
}

// The totals count as stale as soon as editing starts, before any value has changed, and a
// cancelled edit does not take that back.
void TDataModule1::Tbl_Pga_ScholingAfterEdit(Table&)
{
    totalsUpToDate_ = false;
}

void TDataModule1::Tbl_Pga_ScholingAfterPost(Table&)
{
    totalsUpToDate_ = false;
}

void TDataModule1::Tbl_Pga_ScholingAfterDelete(Table&)
{
    totalsUpToDate_ = false;
}

// Gathers the inputs from two sets, computes, and writes the results into the calculated fields.
// The computation comes before the first write, so an IntegerOverflowError from it leaves none of
// the results half filled in.
void TDataModule1::Tbl_TotalenCalcFields(Table& dataSet)
{
    DeductionInputs inputs;
    inputs.cat1 = dataSet.FieldByName("SCHOOL_CAT1").AsCurrency();
    inputs.cat2 = dataSet.FieldByName("SCHOOL_CAT2").AsCurrency();
    // The numbers differ on purpose of the mapping: column SCHOOL_CAT3 feeds cat5, which
    // ComputeDeduction adds to cat2 for the standard study period.
    inputs.cat5 = dataSet.FieldByName("SCHOOL_CAT3").AsCurrency();
    inputs.cat4 = dataSet.FieldByName("SCHOOL_CAT4").AsCurrency();
    inputs.cat6 = dataSet.FieldByName("SCHOOL_CAT6").AsCurrency();
    inputs.cat7 = dataSet.FieldByName("SCHOOL_CAT7").AsCurrency();
    // The general answers as they stand in the row, unsaved edits included.
    inputs.dubbeleDrempel = Tbl_Pga_ScholingAlg.FieldByName("DUBBELE_DREMPEL").AsString();
    inputs.aandeelPartner = Tbl_Pga_ScholingAlg.FieldByName("AANDEELPARTNER").AsCurrency();

    const DeductionResult result = ComputeDeduction(inputs);
    // While the threshold question is unanswered there is no value, and the field is not written;
    // writing 0 would look like a real threshold.
    if (result.studieDrempel) SetCalculated(dataSet, "CALC_STUDIEDREMPEL", *result.studieDrempel);
    SetCalculated(dataSet, "Calc_Vergoeding", result.vergoeding);
    SetCalculated(dataSet, "CALC_DREMPEL", result.drempel);
    SetCalculated(dataSet, "CALC_TOTAAL", result.totaal);
    SetCalculated(dataSet, "CALC_DEELBELPL", result.deelBelpl);
    SetCalculated(dataSet, "CALC_DEELPARTNER", result.deelPartner);

    // The text depends on the format settings alone and not on the row, so sending it with every
    // calculation gives the same text until the settings change.
    if (OnInfoText) OnInfoText(DeductionInfoText(session_.Formats()));
}

// Refreshing is what makes the calculated fields run again, so this is how typed values reach the
// totals.
void TDataModule1::RefreshTotals()
{
    if (!Tbl_Totalen.Active()) Tbl_Totalen.Open();
    Tbl_Totalen.Refresh();
}

void TDataModule1::DtSrc_Pga_ScholingUpdateData(DataSource&)
{
    RefreshTotals();
}

// The answers are not part of the totals row, but its calculation reads them, unsaved edits
// included, so a changed share or threshold needs this refresh.
void TDataModule1::DtSrc_ScholingAlgUpdateData(DataSource&)
{
    RefreshTotals();
}

void TDataModule1::DtSrc_Pga_ScholingStateChange(DataSource&)
{
    // Also bound to DtSrc_Totalen, yet the listener is handed the expense set in both cases and
    // must not take it for the set whose state changed.
    if (OnExpenseStateChange) OnExpenseStateChange(Tbl_Pga_Scholing);
}

void TDataModule1::DtSrc_ScholingAlgStateChange(DataSource&)
{
    if (OnShareStateChange) OnShareStateChange(Tbl_Pga_ScholingAlg);
}

}  // namespace scholing
