#pragma once
// The data module: every record set, field, data source and the query the library works on,
// with the record rules bound to their events and the deduction computation as the calculated
// fields of Tbl_Totalen.
// Guarantees: after construction every table and the query use the alias "ZOR08" and no table
// is open. Every posted expense line and general-answers row carries the current declarant in
// AANGEVER; a partner share above 100 never reaches a row; any insert, edit, post or delete of
// an expense line marks the category totals stale. Window hooks that are not set are skipped.

#include "base/MessageBoxService.h"
#include "tablestore/DataSource.h"
#include "tablestore/Query.h"
#include "tablestore/Table.h"

namespace scholing {

class ExpenseGridHook;
class InfoTextHook;
class TableStateHook;

// What the window lends the data module while it exists; null: not there.
struct DataModuleHooks {
    ExpenseGridHook* expenseGrid = nullptr;   // DBGrid_Scholing
    TableStateHook* expenseStatus = nullptr;  // first panel of StatusBar_Scholing
    TableStateHook* shareStatus = nullptr;    // first panel of StatusBar_Aandeel
    InfoTextHook* infoText = nullptr;         // RichEdit1
};

class TDataModule1 {
public:
    static constexpr const char* Alias = "ZOR08";

    // Loads the design and runs DataModuleCreate. Messages go to messages for the module's
    // whole life.
    explicit TDataModule1(MessageBoxService& messages);
    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    void SetHooks(const DataModuleHooks& hooks) { hooks_ = hooks; }

    // Opens what is closed, locates the taxpayer (BelastingplichtigeId), restricts every set
    // to the taxpayer's ID and gives the expense grid the focus. Errors and a taxpayer that
    // cannot be found are reported, not raised, and close every set again: a set left open
    // without its link would show, and the close would write, another taxpayer's rows.
    void OpenAndLinkTables();
    // True from a complete open and link until the sets are closed.
    bool TablesLinked() const { return linked_; }
    // Closes every open set.
    void CloseTables();

    // Event handlers.
    void DataModuleCreate();
    void Tbl_Pga_ScholingNewRecord(Table& dataSet);
    void Tbl_Pga_ScholingBeforePost(Table& dataSet);
    void Tbl_Pga_ScholingAlgBeforePost(Table& dataSet);
    void Tbl_Pga_ScholingAlgAANDEELPARTNERValidate(Field& sender);
    void Tbl_Pga_ScholingAfterInsert(Table& dataSet);
    void Tbl_Pga_ScholingAfterEdit(Table& dataSet);
    void Tbl_Pga_ScholingAfterPost(Table& dataSet);
    void Tbl_Pga_ScholingAfterDelete(Table& dataSet);
    void Tbl_TotalenCalcFields(Table& dataSet);
    void DtSrc_Pga_ScholingUpdateData(DataSource& sender);
    void DtSrc_ScholingAlgUpdateData(DataSource& sender);
    void DtSrc_Pga_ScholingStateChange(DataSource& sender);
    void DtSrc_ScholingAlgStateChange(DataSource& sender);

    Table Tbl_Pga_Scholing{"Tbl_Pga_Scholing"};              // expense lines
    Table Tbl_Pga_ScholingAlg{"Tbl_Pga_ScholingAlg"};        // general answers
    Table Tbl_Belastingplichtige{"Tbl_Belastingplichtige"};  // taxpayer, read only
    Table Tbl_Totalen{"Tbl_Totalen"};                        // Tot_Pga: totals, calculated fields
    Table Tbl_Tot_Pga{"Tbl_Tot_Pga"};                        // Tot_Pga: the applied threshold
    Table Tbl_B_EindTotalen{"Tbl_B_EindTotalen"};            // taxpayer's end totals
    Table Tbl_P_EindTotalen{"Tbl_P_EindTotalen"};            // partner's end totals
    Query Qry_Totalen{"Qry_Totalen"};                        // the category-total statements

    DataSource DtSrc_Belastingplichtige{"DtSrc_Belastingplichtige"};  // master of every restriction
    DataSource DtSrc_Pga_Scholing{"DtSrc_Pga_Scholing"};
    DataSource DtSrc_ScholingAlg{"DtSrc_ScholingAlg"};
    DataSource DtSrc_Totalen{"DtSrc_Totalen"};

private:
    void LoadDesign();
    void BindEvents();
    void RefreshTotals();

    MessageBoxService& messages_;
    DataModuleHooks hooks_;
    bool linked_ = false;
};

}  // namespace scholing
