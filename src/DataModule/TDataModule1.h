#pragma once
// The data module: every record set, field, data source and the query the library works on,
// with the record rules bound to their events and the deduction computation as the calculated
// fields of Tbl_Totalen.
// Guarantees: after construction every table and the query use the alias "ZOR08" and the
// session given, and no table is open. Every posted expense line and general-answers row
// carries the declarant of the call the tables were opened for in AANGEVER; a partner share
// above 100 never reaches a row; a household has one general-answers row, whoever answers
// first, and answers another program changed meanwhile are never overwritten unseen (see
// PendingEdits); any insert, edit, post or delete of an expense line marks the category totals
// stale. Events that nobody bound are skipped.

#include <functional>
#include <memory>
#include <string>

#include "base/CallValues.h"
#include "base/MessageBoxService.h"
#include "tablestore/DataSource.h"
#include "tablestore/Database.h"
#include "tablestore/Query.h"
#include "tablestore/Session.h"
#include "tablestore/Table.h"

namespace scholing {

class TDataModule1 {
public:
    static constexpr const char* Alias = "ZOR08";

    // Loads the design and runs DataModuleCreate. Messages go to messages and every table opens
    // under session, for the module's whole life.
    TDataModule1(MessageBoxService& messages, Session& session);
    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    Session& GetSession() const { return session_; }
    MessageBoxService& Messages() const { return messages_; }

    // Whether the category totals in Tot_Pga follow the expense lines: true when the library is
    // loaded, set true by a successful re-aggregation, set false by every insert, edit, post or
    // delete of an expense line. It keeps its value across calls.
    bool TotalsUpToDate() const { return totalsUpToDate_; }
    void SetTotalsUpToDate(bool upToDate) { totalsUpToDate_ = upToDate; }

    // What the window hears. A new expense line or totals row was created (the grid goes to
    // its first column); the state of the expense lines or of the general answers changed (the
    // status bars); the information text of the computation was made anew.
    std::function<void()> OnNewRecord;
    std::function<void(const Table&)> OnExpenseStateChange;
    std::function<void(const Table&)> OnShareStateChange;
    std::function<void(const std::string&)> OnInfoText;

    // Opens what is closed for this call, locates the taxpayer (its BelastingplichtigeId) and
    // restricts every set to the taxpayer's ID; from now on posts carry the call's declarant.
    // Errors and a taxpayer that cannot be found are reported, not raised, and close every set
    // again: a set left open without its link would show, and the close would write, another
    // taxpayer's rows.
    void OpenAndLinkTables(const CallValues& call);
    // True from a complete open and link until the sets are closed.
    bool TablesLinked() const { return linked_; }
    // Closes every open set.
    void CloseTables();
    // Called before each user event: when another program has written to the household since,
    // the sets read their rows anew (the one-row sets at once, unless being edited; the
    // expense lines at their next move or painting) and the totals count as stale. Raises nothing: a file that cannot be asked is reported, once while the fault
    // lasts, and asked again at the next event.
    void FollowOtherWriters();
    // The connection of the alias every set and the query work on, for a transaction across
    // them.
    std::shared_ptr<Database> Connection() const;
    // What a transaction across them writes on: the household of the call's taxpayer.
    std::int64_t WriteScope() const { return call_.belastingplichtigeId; }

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
    void StampDeclarant(Table& dataSet);

    MessageBoxService& messages_;
    Session& session_;
    CallValues call_;  // of the call the tables were last opened for
    bool totalsUpToDate_ = true;
    bool linked_ = false;
    bool followingFailed_ = false;  // the last FollowOtherWriters could not ask the file
    std::shared_ptr<Database> linkedConnection_;  // while the tables are linked, for each event
};

}  // namespace scholing
