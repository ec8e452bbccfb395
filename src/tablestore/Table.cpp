/*
 * Runs the life of a record set: opening, moving, editing, posting and closing, as a state machine
 * over a cursor and the stored rows. Typed values gather in buffer_ while assigned_ marks which
 * fields a post writes. Moves first go through CheckBrowseMode, which posts or cancels a pending
 * change; then the cursor moves, LoadCurrent refills the buffer and the data sources are told.
 * Post and Delete write through stored_ and then settle the cursor again. The cursor, stored table
 * and database exist only between Open and Release.
 */
#include "tablestore/Table.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/Errors.h"
#include "tablestore/DataSource.h"
#include "tablestore/Database.h"
#include "tablestore/MasterLink.h"
#include "tablestore/RowCursor.h"
#include "tablestore/Session.h"
#include "tablestore/StoredTable.h"
#include "tablestore/TableInternals.h"
#include "tablestore/Transaction.h"

namespace scholing {

Table::Table(std::string name) : name_(std::move(name)) {}

Table::~Table()
{
    // Post noted this set with the transaction, so the transaction must drop it before the set is
    // gone.
    if (lastPost_) lastPost_->in->Forget(*this);
    for (DataSource* source : sources_) source->dataSet_ = nullptr;
}

void Table::Fail(const std::string& message) const
{
    throw DatabaseError(name_.empty() ? message : name_ + ": " + message);
}

void Table::CheckActive() const
{
    if (state_ == DataSetState::Inactive) Fail("de tabel is niet geopend");
}

void Table::CheckInactive() const
{
    if (state_ != DataSetState::Inactive) Fail("dit kan niet bij een geopende tabel");
}

void Table::SetDatabaseName(std::string alias)
{
    CheckInactive();
    databaseName_ = std::move(alias);
}

void Table::SetTableName(std::string tableName)
{
    CheckInactive();
    tableName_ = std::move(tableName);
}

void Table::SetIndexName(std::string indexName)
{
    const StateChange change(*this);
    if (!Active()) {
        indexName_ = std::move(indexName);
        return;
    }
    // Runs before the name comparison, so even setting the same index ends a pending edit.
    CheckBrowseMode();
    // The same index keeps the same rows in the same order: nothing to read again.
    if (indexName == indexName_) return;
    // Raises when the index does not exist, so indexName_ takes the new name only after the order
    // has changed.
    stored_->SetOrder(indexName);
    indexName_ = std::move(indexName);
    // The current row stays current; only its neighbours change.
    const bool onRow = cursor_->OnRow();
    // A copy, because the Reset below drops the cursor's position and Settle needs the row
    // afterwards.
    const StoredRow current = onRow ? cursor_->Current() : StoredRow();
    cursor_->Reset();
    if (onRow) {
        cursor_->Settle(current);
    } else {
        cursor_->First();
    }
    LoadCurrent();
    ReportDataSetChanged();
}

const FormatSettings& Table::Formats() const
{
    static const FormatSettings fixed;
    return session_ ? session_->Formats() : fixed;
}

void Table::Open()
{
    const StateChange change(*this);
    if (Active()) return;
    if (tableName_.empty()) Fail("geen tabelnaam opgegeven");
    if (!session_) Fail("geen sessie opgegeven");
    auto database = session_->ForAlias(databaseName_);
    auto stored = std::make_unique<StoredTable>(*database, tableName_, fields_);
    if (!indexName_.empty()) stored->SetOrder(indexName_);
    // The cursor refers to the StoredTable object itself; moving the unique_ptr into stored_ below
    // leaves that object at its address. Until here only locals were filled, so a missing table or
    // index leaves the closed set untouched.
    cursor_ = std::make_unique<RowCursor>(*stored, *database);
    stored_ = std::move(stored);
    database_ = std::move(database);
    const std::size_t n = fields_.size();
    buffer_.assign(n, FieldValue());
    keyBuffer_.assign(n, FieldValue());
    assigned_.assign(n, false);
    modified_ = false;
    appending_ = false;
    // From here the members are filled, so a failure must undo them: the state goes back to
    // Inactive and Release empties the rest before the error goes on.
    try {
        ApplyRestriction();
        const bool any = cursor_->First();
        bof_ = true;
        eof_ = !any;
        state_ = DataSetState::Browse;
        LoadCurrent();
    } catch (...) {
        state_ = DataSetState::Inactive;
        Release();
        throw;
    }
    ReportState(DataSetState::Inactive);
    ReportDataSetChanged();
}

// Takes down in the reverse order of Open, since the cursor works on the stored table and that on
// the database. It leaves state_ alone; callers set it to Inactive.
void Table::Release()
{
    cursor_.reset();
    stored_.reset();
    database_.reset();
    buffer_.clear();
    keyBuffer_.clear();
    assigned_.clear();
    restrictionField_.reset();
    restrictionValue_ = FieldValue();
    modified_ = false;
    appending_ = false;
    if (lastPost_) lastPost_->in->Forget(*this);
    lastPost_.reset();
    bof_ = true;
    eof_ = true;
}

void Table::Close()
{
    const StateChange change(*this);
    if (!Active()) return;
    // May post. When that post raises, the set stays open with its pending change.
    CheckBrowseMode();
    const DataSetState before = state_;
    state_ = DataSetState::Inactive;
    Release();
    ReportState(before);
}

bool Table::CheckBrowseMode()
{
    CheckActive();
    switch (state_) {
    case DataSetState::Browse:
        return false;
    case DataSetState::Edit:
    case DataSetState::Insert:
        // The links come first because a value still held in a control can set modified_, which
        // decides between Post and Cancel.
        UpdateLinks();
        if (modified_) {
            Post();
            return true;
        }
        Cancel();
        return false;
    default:
        Fail("dit kan niet tijdens het zoeken op sleutel of het berekenen van velden");
    }
}

void Table::First()
{
    const StateChange change(*this);
    CheckBrowseMode();
    const bool any = cursor_->First();
    bof_ = true;
    eof_ = !any;
    LoadCurrent();
    ReportDataSetChanged();
}

void Table::Last()
{
    const StateChange change(*this);
    CheckBrowseMode();
    const bool any = cursor_->Last();
    bof_ = !any;
    eof_ = true;
    LoadCurrent();
    ReportDataSetChanged();
}

void Table::Next()
{
    MoveBy(1);
}

void Table::Prior()
{
    MoveBy(-1);
}

// The flag on the side of the move follows the cursor's answer; the opposite flag is cleared only
// when the position really changed. For example, a Next answered with moved false and atEnd true
// sets eof_, keeps bof_ and returns before anything is loaded or reported.
void Table::MoveBy(int distance)
{
    const StateChange change(*this);
    CheckBrowseMode();
    if (distance == 0) return;
    const RowCursor::Move move = cursor_->MoveBy(distance);
    if (distance > 0) {
        eof_ = move.atEnd;
        if (move.moved) bof_ = false;
    } else {
        bof_ = move.atEnd;
        if (move.moved) eof_ = false;
    }
    if (!cursor_->OnRow()) bof_ = eof_ = true;
    if (!move.moved) return;
    LoadCurrent();
    ReportDataSetChanged();
}

bool Table::Bof() const
{
    return !Active() || bof_;
}

bool Table::Eof() const
{
    return !Active() || eof_;
}

bool Table::IsEmpty() const
{
    // A pending insert counts as a row, even when nothing is stored yet.
    return !Active() || (state_ != DataSetState::Insert && !cursor_->OnRow());
}

int Table::RecordCount() const
{
    CheckActive();
    return cursor_->Count();
}

void Table::Edit()
{
    const StateChange change(*this);
    CheckActive();
    if (Editing()) return;
    if (state_ != DataSetState::Browse) Fail("de tabel kan nu niet worden gewijzigd");
    // Without a row there is nothing to edit: the call becomes an insert, which runs AfterInsert
    // instead of AfterEdit.
    if (!cursor_->OnRow()) {
        Insert();
        return;
    }
    assigned_.assign(fields_.size(), false);
    modified_ = false;
    state_ = DataSetState::Edit;
    ReportState(DataSetState::Browse);
    if (AfterEdit) AfterEdit(*this);
}

void Table::Insert()
{
    BeginInsert(false);
}

void Table::Append()
{
    BeginInsert(true);
}

void Table::BeginInsert(bool append)
{
    const StateChange change(*this);
    CheckBrowseMode();
    if (append && cursor_->OnRow()) {
        // A cancelled append leaves the set on its last row.
        cursor_->Last();
        bof_ = false;
        eof_ = true;
    }
    // The cursor is not moved to the new row, which lives only in the buffer; Cancel can therefore
    // reload the row the cursor stands on.
    std::fill(buffer_.begin(), buffer_.end(), FieldValue());
    assigned_.assign(fields_.size(), false);
    appending_ = append;
    state_ = DataSetState::Insert;
    ReportState(DataSetState::Browse);
    try {
        // Gives the new row the master's value so that it belongs to the rows shown, and marks it
        // assigned so that the insert writes it. This precedes OnNewRecord, whose handler can then
        // read it.
        if (restrictionField_) {
            buffer_[*restrictionField_] = restrictionValue_;
            assigned_[*restrictionField_] = true;
        }
        if (OnNewRecord) OnNewRecord(*this);
    } catch (...) {
        Cancel();
        throw;
    }
    // Values set by OnNewRecord count as defaults: leaving the row untouched cancels it. Their
    // assigned_ marks stay, so a later post does write them.
    modified_ = false;
    if (AfterInsert) AfterInsert(*this);
    ReportDataSetChanged();
}

void Table::Post()
{
    const StateChange change(*this);
    CheckActive();
    const auto checkEditing = [&] {
        if (!Editing()) Fail("de tabel is niet in wijzig- of invoegmodus");
    };
    checkEditing();
    // A handler that moves or posts the set before its write would post it again.
    if (posting_) Fail("de tabel wordt al opgeslagen");
    posting_ = true;
    StoredRow written;
    std::exception_ptr failure;  // raised once the set stands on the row it stored
    try {
        UpdateLinks();
        // Handlers may add or remove data sources, so the loop walks a copy and looks each one up
        // in the live list before using the pointer.
        const auto sources = sources_;
        for (DataSource* source : sources) {
            if (std::find(sources_.begin(), sources_.end(), source) != sources_.end() && source->OnUpdateData) {
                source->OnUpdateData(*source);
            }
        }
        if (BeforePost) BeforePost(*this);
        // Checked again because the handlers above may have cancelled the edit.
        checkEditing();

        // What the check reads is what the write overwrites: no other program writes between.
        std::optional<Transaction> checked;
        if (checkedAgainstOtherWriters_) {
            // An own transaction is opened only when none is open; otherwise the check and the
            // write share the one already there.
            if (!database_->InnermostTransaction()) checked.emplace(database_, WriteScope());
            CheckAgainstOtherWriters();
        }
        if (state_ == DataSetState::Insert) {
            // A commit failure after the row reached the file lands in `failure` instead of being
            // thrown, so the post still finishes on the stored row.
            written.rowid = stored_->Insert(buffer_, assigned_, failure);
            if (const auto key = stored_->KeyField()) written.sortValue = buffer_[*key];
        } else {
            written = cursor_->Current();
            const auto updated = stored_->Update(written.rowid, buffer_, assigned_);
            // Raised while the state is still Edit, so the typed values stay in the buffer.
            if (!updated) Fail("de rij is intussen door een ander programma verwijderd");
            written.rowid = *updated;
        }
        if (checked) checked->Commit();
    } catch (...) {
        // Only the posting mark is undone; state, buffer and assigned_ marks stay, so the post can
        // be tried again.
        posting_ = false;
        throw;
    }
    posting_ = false;

    lastPost_.reset();
    // Any transaction opened for the check has ended by now, so this finds only one from outside
    // the post. The snapshot has to be taken before the state and flags change below, since a
    // rollback restores the set from it.
    if (Transaction* transaction = database_->InnermostTransaction()) {
        std::optional<StoredRow> at;
        if (cursor_->OnRow()) at = cursor_->Current();
        lastPost_.reset(new PostInTransaction{transaction, written.rowid, state_, buffer_, assigned_, appending_, bof_,
                                              eof_, std::move(at)});
        transaction->NotePost(*this);
    }
    const DataSetState before = state_;
    state_ = DataSetState::Browse;
    modified_ = false;
    appending_ = false;
    // The row is stored: a failing commit or read of where it now stands must not leave the
    // set half posted (a second post would store it twice). The post ends on the row as
    // written, then raises.
    try {
        // A row the driver gave back is not read again.
        if (auto stored = stored_->TakeWrittenRow(); stored && stored_->InRestriction(*stored)) {
            // A written row outside the restriction takes the other branch, where the cursor looks
            // for a place from its identity and sort value.
            cursor_->SettleOn(std::move(*stored));
        } else {
            cursor_->Settle(written);
        }
    } catch (...) {
        written.values = buffer_;
        cursor_->Place(std::move(written));
        // An earlier commit failure takes precedence over this one.
        if (!failure) failure = std::current_exception();
    }
    bof_ = eof_ = !cursor_->OnRow();
    LoadCurrent();
    ReportState(before);
    if (AfterPost) AfterPost(*this);
    ReportDataSetChanged();
    // Comes last, so that AfterPost and the data sources have already seen the set in its new
    // state.
    if (failure) std::rethrow_exception(failure);
}

void Table::Cancel()
{
    const StateChange change(*this);
    CheckActive();
    switch (state_) {
    case DataSetState::Browse:
        return;
    case DataSetState::SetKey:
        // The key was typed into keyBuffer_, so the current row's buffer needs no reload.
        state_ = DataSetState::Browse;
        ReportState(DataSetState::SetKey);
        return;
    case DataSetState::Edit:
    case DataSetState::Insert: {
        const DataSetState before = state_;
        state_ = DataSetState::Browse;
        modified_ = false;
        appending_ = false;
        // Overwrites the typed values with the cursor's row; the state is already Browse by then.
        LoadCurrent();
        ReportState(before);
        ReportDataSetChanged();
        return;
    }
    default:
        Fail("dit kan niet tijdens het berekenen van velden");
    }
}

void Table::Delete()
{
    const StateChange change(*this);
    CheckActive();
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (state_ != DataSetState::Browse && state_ != DataSetState::Edit) Fail("de tabel kan nu geen rij verwijderen");
    if (!cursor_->OnRow()) Fail("de tabel is leeg");
    // Copied because the cursor needs the place of the deleted row to settle near it. If the
    // delete itself raises, the state and a pending edit are still as they were.
    const StoredRow deleted = cursor_->Current();
    stored_->Delete(deleted.rowid);
    const DataSetState before = state_;
    state_ = DataSetState::Browse;
    modified_ = false;
    cursor_->Settle(deleted);
    bof_ = eof_ = !cursor_->OnRow();
    LoadCurrent();
    ReportState(before);
    if (AfterDelete) AfterDelete(*this);
    ReportDataSetChanged();
}

void Table::Refresh()
{
    const StateChange change(*this);
    CheckBrowseMode();
    const bool onRow = cursor_->OnRow();
    const StoredRow current = onRow ? cursor_->Current() : StoredRow();
    cursor_->Forget();
    // With a row to return to, bof_ and eof_ keep their values unless the set turns out empty;
    // without one the set starts again at its first row.
    if (onRow) {
        cursor_->Settle(current);
    } else {
        bof_ = true;
        eof_ = !cursor_->First();
    }
    if (!cursor_->OnRow()) bof_ = eof_ = true;
    LoadCurrent();
    ReportDataSetChanged();
}

bool Table::Modified() const
{
    return modified_;
}

void Table::UpdateRecord()
{
    CheckActive();
    if (Editing()) UpdateLinks();
}

void Table::FlushBuffers()
{
    // Every post is a committed write with synchronous=FULL: nothing is left to write.
    CheckActive();
}

// Call it after state_ has changed, passing the old state; equal states report nothing. As state_
// is read anew for each source, a listener that changes it affects what later sources are told.
void Table::ReportState(DataSetState before)
{
    if (before == state_) return;
    const auto sources = sources_;
    for (DataSource* source : sources) {
        if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) source->ReportState(before, state_);
    }
}

void Table::ReportDataSetChanged()
{
    const auto sources = sources_;
    for (DataSource* source : sources) {
        if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) source->ReportDataSetChanged();
    }
}

void Table::ReportFieldChanged(Field& field)
{
    const auto sources = sources_;
    for (DataSource* source : sources) {
        if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) source->ReportFieldChanged(field);
    }
}

void Table::UpdateLinks()
{
    const auto sources = sources_;
    for (DataSource* source : sources) {
        if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) source->UpdateLinks();
    }
}

}  // namespace scholing
