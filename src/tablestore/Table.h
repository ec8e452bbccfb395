#pragma once
// A record set on one table of an alias's database, behaving as a classic data-aware record
// set.
//
// States, what each means and what it allows:
//
//   Inactive    closed. Allowed: Open, and setting the design properties.
//   Browse      positioned on a stored row, or on nothing in an empty set; no pending change.
//               Allowed: moves, Edit, Insert, Append, Delete, Refresh, SetKey, Close.
//   Edit        the current stored row has a pending change in the buffer. Allowed: setting
//               fields, Post, Cancel; a move, Refresh, Insert, Append or Close first checks
//               browse mode.
//   Insert      a new row exists only in the buffer. As Edit.
//   SetKey      a key is being filled in for GotoKey. Allowed: setting the key fields,
//               GotoKey, Cancel.
//   CalcFields  OnCalcFields is running for one row. Allowed: reading fields, setting
//               calculated fields.
//
// Checking browse mode (moves, Refresh, Insert, Append, Close): a pending change that modified
// something is posted; an edit or insert without a modification is cancelled.
//
// Transitions and their events, in order:
//   Edit       in browse state: Edit (on a set without rows: an Insert); AfterEdit.
//   Insert/Append  check browse mode; new buffer; the master link sets the master fields;
//              OnNewRecord; AfterInsert. The row is not modified by that.
//   Post       outside Edit or Insert a DatabaseError. Otherwise: every data link's
//              UpdateData, then the data source's OnUpdateData; BeforePost; the write,
//              committed to disk before Post returns (inside a Transaction: when it
//              commits); state Browse; AfterPost; data links told. A write the database
//              refuses raises a DatabaseError and leaves the state and the buffer as they
//              were: nothing typed is lost. A new row that reached the file although its
//              commit failed (at the sync of the commit point) is stored: the post ends on it
//              in Browse, then raises. A handler that moves or posts the set before the
//              write gets a DatabaseError. When the transaction a post was made in rolls
//              back, the set takes that post up again: it returns to the edit or insert
//              state it posted from, on the row it stood on, with the values it posted
//              (modified, so that leaving the row posts them again), and reports the change
//              as any change of state; no event runs. Only its last post, only once, only
//              while the set has not moved, changed state or posted since, and not a new row
//              stored all the same (a commit that failed after it reached the file).
//   Cancel     drops the buffer; Browse.
//   Delete     in Insert: a Cancel. In Browse or Edit on a row: deletes it (a pending edit
//              goes with it); AfterDelete. On an empty set: a DatabaseError.
//   Refresh    check browse mode; re-read the rows; the current row stays current when it
//              still exists, else the row after it does.
// Checking browse mode first lets every data link put its value into the row, so a value a
// control holds counts as a modification.
// Every fetch of a row into the buffer (open, moves, refresh, after post, cancel) runs
// OnCalcFields with all calculated fields null at its start; without a current row nothing is
// fetched, no computation runs and every field reads null. Every state change is reported
// to the data sources on the table, except the passing CalcFields state. Calls outside the
// allowed states raise a DatabaseError, never undefined behaviour. Reading a field of a
// closed or empty set gives null.
//
// Rows: a table with a master source shows only the rows whose master fields equal the
// master's current row, and follows the master's row; otherwise all rows. Rows come in the
// order of the index named by IndexName (its SQL index "<table>/<index>", first column ID;
// rows with the same ID in insertion order), or in primary-key order without an index name.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/FormatSettings.h"
#include "tablestore/Field.h"

namespace scholing {

class Database;
class Session;
class DataSource;
class MasterLink;
class RowCursor;
class StoredTable;
class Transaction;
struct StoredRow;

enum class DataSetState { Inactive, Browse, Edit, Insert, SetKey, CalcFields };

// A post of a set checked against other writers that met a row another program changed, or a
// new row where one is stored by now. Nothing was written; the set edits the stored row with
// the values typed, so that the next post writes them over it.
class RowChangedMeanwhile : public DatabaseError {
public:
    RowChangedMeanwhile(const std::string& message, std::optional<std::vector<FieldValue>> stored)
        : DatabaseError(message), stored_(std::move(stored))
    {
    }
    // The values stored, one per field of the set; nothing when the row went and none is
    // stored.
    const std::optional<std::vector<FieldValue>>& Stored() const { return stored_; }

private:
    std::optional<std::vector<FieldValue>> stored_;
};

// Edit or insert: a row whose changes are not yet stored.
constexpr bool IsEditing(DataSetState state)
{
    return state == DataSetState::Edit || state == DataSetState::Insert;
}

class Table {
public:
    // name: the component's name, as error messages and PostControlDataSet report it.
    explicit Table(std::string name);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::string& Name() const { return name_; }

    // Design properties, set while inactive.
    const std::string& DatabaseName() const { return databaseName_; }  // the alias
    void SetDatabaseName(std::string alias);
    // The session the table opens under and whose conventions its fields convert text with;
    // without one the set cannot open and its fields convert by the fixed conventions. Not
    // owned.
    void SetSession(Session* session) { session_ = session; }
    const FormatSettings& Formats() const;
    // "Pga_Scholings" means the SQL table "Pga_Scholings.db"; "B_Totalen.DB" stays as it is.
    const std::string& TableName() const { return tableName_; }
    void SetTableName(std::string tableName);
    Field& AddField(const std::string& fieldName, FieldType type, int size = 0);
    Field& AddCalculatedField(const std::string& fieldName, FieldType type);

    // A set whose rows other programs write too, one row per master value (the general
    // answers). Each post then reads the stored row first, inside the post's transaction (one
    // of its own when none is open): an edit of a row that changed since the set read it, or
    // that went, and a new row for a master value that has a row by now, are not written. The
    // set then edits the stored row (or, when none is left, inserts anew) with the values
    // typed and raises RowChangedMeanwhile; the next post writes the typed values over it.
    void SetCheckedAgainstOtherWriters(bool checked) { checkedAgainstOtherWriters_ = checked; }

    // The restriction. May be set while open; the rows then follow at once.
    const std::string& IndexName() const { return indexName_; }
    void SetIndexName(std::string indexName);
    DataSource* MasterSource() const;
    void SetMasterSource(DataSource* source, std::string masterFields = "ID");

    // Opening fails with a DatabaseError naming the file when the database cannot be read,
    // and naming the table and the field when a declared field is missing from the stored
    // columns or has another type.
    void Open();
    void Close();
    bool Active() const { return state_ != DataSetState::Inactive; }
    DataSetState State() const { return state_; }
    bool Editing() const { return IsEditing(state_); }

    const std::vector<std::unique_ptr<Field>>& Fields() const { return fields_; }
    Field* FindField(const std::string& fieldName) const;
    Field& FieldByName(const std::string& fieldName) const;  // DatabaseError when unknown

    void First();
    void Last();
    void Next();
    void Prior();
    void MoveBy(int distance);
    bool Bof() const;
    bool Eof() const;
    bool IsEmpty() const;
    int RecordCount() const;

    void Edit();
    void Insert();  // before the current row
    void Append();  // after the last row
    void Post();
    void Cancel();
    void Delete();
    void Refresh();
    bool Modified() const;

    // Locate by the primary key or the current index: SetKey, set the key fields, GotoKey.
    // Not found: false, and the position stays where it was.
    void SetKey();
    bool GotoKey();

    // Writes the set's buffered changes to disk. Posts are already durable, so this only
    // makes sure; its result is not examined.
    void FlushBuffers();

    // The data links put the values their controls hold into the row (in Edit or Insert
    // state), as a post would first do, without posting.
    void UpdateRecord();

    // The rows as a grid sees them: index 0 .. RowCount()-1, a pending insert counted at its
    // place. Only the rows asked for are fetched.
    int RowCount() const;
    int CurrentRow() const;  // -1 on an empty set
    void MoveToRow(int row);  // a move like any other

    // While a RowView lives, reading a field gives the value of the row it shows; the current
    // row, the state and the buffer do not change and no event runs. The current row shows
    // its buffer (pending changes, calculated fields); other rows show their stored values
    // with calculated fields null. Setting a field while a view lives is a DatabaseError.
    class RowView {
    public:
        RowView(Table& table, int row);
        ~RowView();
        RowView(const RowView&) = delete;
        RowView& operator=(const RowView&) = delete;

    private:
        Table& table_;
        std::vector<FieldValue> values_;
        const std::vector<FieldValue>* previous_;
    };

    // Events.
    std::function<void(Table&)> OnNewRecord;
    std::function<void(Table&)> BeforePost;
    std::function<void(Table&)> AfterPost;
    std::function<void(Table&)> AfterInsert;
    std::function<void(Table&)> AfterEdit;
    std::function<void(Table&)> AfterDelete;
    std::function<void(Table&)> OnCalcFields;

    // Checks buffer, state, master link and calculated fields against each other; raises
    // std::logic_error on any inconsistency. A Debug build checks this at the end of every
    // change of state.
    void CheckInvariants() const;
    // The same, and the current row, the count and the ordinal against what is stored (when no
    // other program writes). For tests.
    void CheckConsistency() const;

private:
    // The private section belongs to the table store's implementation.
    friend class Field;
    friend class DataSource;
    friend class MasterLink;
    friend class Transaction;
    friend class StateChange;

    [[noreturn]] void Fail(const std::string& message) const;
    void CheckActive() const;
    void CheckInactive() const;
    void Release();
    void BeginInsert(bool append);
    // Ends a pending change (posted when modified, dropped otherwise). Returns whether it
    // posted.
    bool CheckBrowseMode();
    void ReportState(DataSetState before);
    void ReportDataSetChanged();
    void ReportFieldChanged(Field& field);
    void UpdateLinks();
    // The cursor's row into the buffer, then the calculated fields.
    void LoadCurrent();
    void CalculateFields();
    void ApplyRestriction();
    void MasterChanged();
    FieldValue MasterValue() const;
    int InsertOrdinal() const;
    void CheckOwn(const Field& field) const;
    // A field's value as reading it gives it now: a row view's, the key buffer's or the
    // buffer's.
    const FieldValue& ValueOf(const Field& field) const;
    void CheckWritable(const Field& field) const;
    void Store(Field& field, FieldValue value);
    // The transaction's side of a post made in it: rolled back, moved to the outer
    // transaction with a part's commit, or committed.
    void ResumePostOf(const Transaction& rolledBack);
    // In a post of a set checked against other writers, before the write.
    void CheckAgainstOtherWriters();
    // What a transaction of the set's own writes on: the master's row, when it has one.
    std::optional<std::int64_t> WriteScope() const;
    void PostMovedTo(Transaction& outer);
    void PostCommitted();

    std::string name_;
    std::string databaseName_;
    Session* session_ = nullptr;
    std::string tableName_;
    std::string indexName_;
    std::string masterFields_;
    DataSetState state_ = DataSetState::Inactive;
    std::vector<std::unique_ptr<Field>> fields_;

    std::shared_ptr<Database> database_;     // while open
    std::unique_ptr<StoredTable> stored_;    // while open
    std::unique_ptr<RowCursor> cursor_;      // while open
    std::unique_ptr<MasterLink> masterLink_;  // hears the master source
    std::vector<DataSource*> sources_;       // the data sources on this table
    std::optional<std::size_t> restrictionField_;  // the field that follows the master
    FieldValue restrictionValue_;            // the master's value the rows have
    std::vector<FieldValue> buffer_;         // the current row as the fields show it
    std::vector<FieldValue> keyBuffer_;      // the key being filled in (SetKey)
    std::vector<bool> assigned_;             // fields set since Edit or Insert: written by Post
    struct PostInTransaction;
    std::unique_ptr<PostInTransaction> lastPost_;  // the last post inside a transaction
    bool modified_ = false;
    bool appending_ = false;                 // the pending insert stands after the last row
    bool posting_ = false;                   // Post is running its handlers or its write
    bool checkedAgainstOtherWriters_ = false;
    bool bof_ = true;
    bool eof_ = true;
    const std::vector<FieldValue>* view_ = nullptr;  // the row a RowView shows
    int changing_ = 0;                                // changes of state under way, nested
};

}  // namespace scholing
