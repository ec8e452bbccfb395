#include "tablestore/Table.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

#include "base/Errors.h"
#include "tablestore/DataLink.h"
#include "tablestore/DataSource.h"
#include "tablestore/Database.h"
#include "tablestore/MasterLink.h"
#include "tablestore/Session.h"
#include "tablestore/RowCursor.h"
#include "tablestore/StoredTable.h"
#include "tablestore/Transaction.h"

namespace scholing {

namespace {

const FieldValue nullValue;

// Field names are ASCII; looked up for every field a row is read by, so no locale call per letter.
bool SameName(const std::string& a, const std::string& b)
{
    const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return x == y || fold(x) == fold(y); });
}

bool IsNull(const FieldValue& value)
{
    return std::holds_alternative<std::monostate>(value);
}

}  // namespace

// What a post inside a transaction wrote and where the set stood before it, so that the post
// can be undone in the set when the transaction rolls back.
struct Table::PostInTransaction {
    Transaction* in = nullptr;
    std::int64_t written = 0;  // the rowid
    DataSetState state = DataSetState::Insert;
    std::vector<FieldValue> buffer;
    std::vector<bool> assigned;
    bool appending = false;
    bool bof = true;
    bool eof = true;
    std::optional<StoredRow> at;  // the current row before the post
};

Table::Table(std::string name) : name_(std::move(name)) {}

Table::~Table()
{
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

Field& Table::AddField(const std::string& fieldName, FieldType type, int size)
{
    CheckInactive();
    if (FindField(fieldName)) Fail("veld '" + fieldName + "' bestaat al");
    fields_.push_back(std::make_unique<Field>(*this, fieldName, type, size, false));
    return *fields_.back();
}

Field& Table::AddCalculatedField(const std::string& fieldName, FieldType type)
{
    CheckInactive();
    if (FindField(fieldName)) Fail("veld '" + fieldName + "' bestaat al");
    fields_.push_back(std::make_unique<Field>(*this, fieldName, type, 0, true));
    return *fields_.back();
}

Field* Table::FindField(const std::string& fieldName) const
{
    for (const auto& field : fields_) {
        if (SameName(field->FieldName(), fieldName)) return field.get();
    }
    return nullptr;
}

Field& Table::FieldByName(const std::string& fieldName) const
{
    Field* field = FindField(fieldName);
    if (!field) Fail("veld '" + fieldName + "' bestaat niet");
    return *field;
}

DataSource* Table::MasterSource() const
{
    return masterLink_ ? masterLink_->Source() : nullptr;
}

void Table::SetIndexName(std::string indexName)
{
    if (!Active()) {
        indexName_ = std::move(indexName);
        return;
    }
    CheckBrowseMode();
    stored_->SetOrder(indexName);
    indexName_ = std::move(indexName);
    // The current row stays current; only its neighbours change.
    const bool onRow = cursor_->OnRow();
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

void Table::SetMasterSource(DataSource* source, std::string masterFields)
{
    if (Active()) CheckBrowseMode();
    masterFields_ = std::move(masterFields);
    if (!masterLink_) masterLink_ = std::make_unique<MasterLink>(*this);
    masterLink_->SetSource(source);
    MasterChanged();
}

const FormatSettings& Table::Formats() const
{
    static const FormatSettings fixed;
    return session_ ? session_->Formats() : fixed;
}

void Table::Open()
{
    if (Active()) return;
    if (tableName_.empty()) Fail("geen tabelnaam opgegeven");
    if (!session_) Fail("geen sessie opgegeven");
    auto database = session_->ForAlias(databaseName_);
    auto stored = std::make_unique<StoredTable>(*database, tableName_, fields_);
    if (!indexName_.empty()) stored->SetOrder(indexName_);
    cursor_ = std::make_unique<RowCursor>(*stored, *database);
    stored_ = std::move(stored);
    database_ = std::move(database);
    const std::size_t n = fields_.size();
    buffer_.assign(n, FieldValue());
    keyBuffer_.assign(n, FieldValue());
    assigned_.assign(n, false);
    modified_ = false;
    appending_ = false;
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
    if (!Active()) return;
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
    CheckBrowseMode();
    const bool any = cursor_->First();
    bof_ = true;
    eof_ = !any;
    LoadCurrent();
    ReportDataSetChanged();
}

void Table::Last()
{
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

void Table::MoveBy(int distance)
{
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
    return !Active() || (state_ != DataSetState::Insert && !cursor_->OnRow());
}

int Table::RecordCount() const
{
    CheckActive();
    return cursor_->Count();
}

void Table::Edit()
{
    CheckActive();
    if (Editing()) return;
    if (state_ != DataSetState::Browse) Fail("de tabel kan nu niet worden gewijzigd");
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
    CheckBrowseMode();
    if (append && cursor_->OnRow()) {
        // A cancelled append leaves the set on its last row.
        cursor_->Last();
        bof_ = false;
        eof_ = true;
    }
    std::fill(buffer_.begin(), buffer_.end(), FieldValue());
    assigned_.assign(fields_.size(), false);
    appending_ = append;
    state_ = DataSetState::Insert;
    ReportState(DataSetState::Browse);
    try {
        if (restrictionField_) {
            buffer_[*restrictionField_] = restrictionValue_;
            assigned_[*restrictionField_] = true;
        }
        if (OnNewRecord) OnNewRecord(*this);
    } catch (...) {
        Cancel();
        throw;
    }
    modified_ = false;
    if (AfterInsert) AfterInsert(*this);
    ReportDataSetChanged();
}

void Table::Post()
{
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
        const auto sources = sources_;
        for (DataSource* source : sources) {
            if (std::find(sources_.begin(), sources_.end(), source) != sources_.end() && source->OnUpdateData) {
                source->OnUpdateData(*source);
            }
        }
        if (BeforePost) BeforePost(*this);
        checkEditing();

        // What the check reads is what the write overwrites: no other program writes between.
        std::optional<Transaction> checked;
        if (checkedAgainstOtherWriters_) {
            if (!database_->InnermostTransaction()) checked.emplace(database_, WriteScope());
            CheckAgainstOtherWriters();
        }
        if (state_ == DataSetState::Insert) {
            written.rowid = stored_->Insert(buffer_, assigned_, failure);
            if (const auto key = stored_->KeyField()) written.sortValue = buffer_[*key];
        } else {
            written = cursor_->Current();
            const auto updated = stored_->Update(written.rowid, buffer_, assigned_);
            if (!updated) Fail("de rij is intussen door een ander programma verwijderd");
            written.rowid = *updated;
        }
        if (checked) checked->Commit();
    } catch (...) {
        posting_ = false;
        throw;
    }
    posting_ = false;

    lastPost_.reset();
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
        cursor_->Settle(written);
    } catch (...) {
        written.values = buffer_;
        cursor_->Place(std::move(written));
        if (!failure) failure = std::current_exception();
    }
    bof_ = eof_ = !cursor_->OnRow();
    LoadCurrent();
    ReportState(before);
    if (AfterPost) AfterPost(*this);
    ReportDataSetChanged();
    if (failure) std::rethrow_exception(failure);
}

void Table::ResumePostOf(const Transaction& rolledBack)
{
    if (!lastPost_ || lastPost_->in != &rolledBack) return;
    PostInTransaction post = std::move(*lastPost_);
    lastPost_.reset();
    if (state_ != DataSetState::Browse || !cursor_->OnRow() || cursor_->Current().rowid != post.written) return;
    // A commit that failed at the sync of its commit point has stored the row all the same.
    if (post.state == DataSetState::Insert && stored_->Holds(post.written, post.buffer, post.assigned)) return;
    if (post.at) {
        cursor_->Place(std::move(*post.at));
    } else {
        cursor_->Reset();
    }
    buffer_ = std::move(post.buffer);
    assigned_ = std::move(post.assigned);
    appending_ = post.appending;
    bof_ = post.bof;
    eof_ = post.eof;
    modified_ = true;
    state_ = post.state;
    ReportState(DataSetState::Browse);
    ReportDataSetChanged();
}

void Table::CheckAgainstOtherWriters()
{
    std::optional<StoredRow> stored;
    if (state_ == DataSetState::Edit) {
        stored = stored_->Find(cursor_->Current().rowid);
        if (stored && stored->values == cursor_->Current().values) return;
    }
    if (!stored) {
        // The row the master's value has by now.
        auto rows = stored_->First(1, 0);
        if (rows.empty() && state_ == DataSetState::Insert) return;
        if (!rows.empty()) stored = std::move(rows.front());
    }
    const DataSetState before = state_;
    std::optional<std::vector<FieldValue>> storedValues;
    if (stored) {
        storedValues = stored->values;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (!assigned_[i]) buffer_[i] = stored->values[i];
        }
        cursor_->Place(std::move(*stored));
        state_ = DataSetState::Edit;
        appending_ = false;
        bof_ = eof_ = false;
    } else {
        // The row went and none took its place: what was typed becomes a new row.
        cursor_->Reset();
        state_ = DataSetState::Insert;
        appending_ = true;
        bof_ = eof_ = true;
        if (restrictionField_) {
            buffer_[*restrictionField_] = restrictionValue_;
            assigned_[*restrictionField_] = true;
        }
    }
    if (state_ != before) ReportState(before);
    ReportDataSetChanged();
    throw RowChangedMeanwhile(name_ + ": de gegevens zijn intussen door een ander programma gewijzigd",
                              std::move(storedValues));
}

std::optional<std::int64_t> Table::WriteScope() const
{
    // The household of the master's row.
    if (const auto* id = std::get_if<std::int64_t>(&restrictionValue_)) return *id;
    return std::nullopt;
}

void Table::PostMovedTo(Transaction& outer)
{
    if (lastPost_) lastPost_->in = &outer;
}

void Table::PostCommitted()
{
    lastPost_.reset();
}

void Table::Cancel()
{
    CheckActive();
    switch (state_) {
    case DataSetState::Browse:
        return;
    case DataSetState::SetKey:
        state_ = DataSetState::Browse;
        ReportState(DataSetState::SetKey);
        return;
    case DataSetState::Edit:
    case DataSetState::Insert: {
        const DataSetState before = state_;
        state_ = DataSetState::Browse;
        modified_ = false;
        appending_ = false;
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
    CheckActive();
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (state_ != DataSetState::Browse && state_ != DataSetState::Edit) Fail("de tabel kan nu geen rij verwijderen");
    if (!cursor_->OnRow()) Fail("de tabel is leeg");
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
    CheckBrowseMode();
    const bool onRow = cursor_->OnRow();
    const StoredRow current = onRow ? cursor_->Current() : StoredRow();
    cursor_->Forget();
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

void Table::SetKey()
{
    CheckBrowseMode();
    if (!stored_->KeyField()) Fail("de tabel heeft geen sleutelveld");
    std::fill(keyBuffer_.begin(), keyBuffer_.end(), FieldValue());
    state_ = DataSetState::SetKey;
    ReportState(DataSetState::Browse);
}

bool Table::GotoKey()
{
    CheckActive();
    if (state_ != DataSetState::SetKey) Fail("de tabel zoekt niet op sleutel");
    const FieldValue key = keyBuffer_[*stored_->KeyField()];
    state_ = DataSetState::Browse;
    ReportState(DataSetState::SetKey);
    if (!cursor_->MoveToKey(key)) return false;
    bof_ = eof_ = false;
    LoadCurrent();
    ReportDataSetChanged();
    return true;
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

int Table::InsertOrdinal() const
{
    return appending_ ? cursor_->Count() : std::max(0, cursor_->Ordinal());
}

int Table::RowCount() const
{
    CheckActive();
    return cursor_->Count() + (state_ == DataSetState::Insert ? 1 : 0);
}

int Table::CurrentRow() const
{
    CheckActive();
    if (state_ == DataSetState::Insert) return InsertOrdinal();
    return cursor_->Ordinal();
}

void Table::MoveToRow(int row)
{
    CheckActive();
    int target = row;
    const bool inserting = state_ == DataSetState::Insert;
    if (inserting) {
        const int at = InsertOrdinal();
        if (row == at) return;
        if (row > at) target = row - 1;
    } else if (row == cursor_->Ordinal()) {
        return;
    }
    // A posted new row takes its place in the order, before or after the target.
    if (CheckBrowseMode() && inserting && cursor_->Ordinal() <= target) ++target;
    if (!cursor_->MoveTo(target)) Fail("rij " + std::to_string(row) + " bestaat niet");
    bof_ = eof_ = false;
    LoadCurrent();
    ReportDataSetChanged();
}

Table::RowView::RowView(Table& table, int row) : table_(table), previous_(table.view_)
{
    table_.CheckActive();
    bool current = false;
    int stored = row;
    if (table_.state_ == DataSetState::Insert) {
        const int at = table_.InsertOrdinal();
        current = row == at;
        if (row > at) stored = row - 1;
    } else {
        current = table_.cursor_->OnRow() && row == table_.cursor_->Ordinal();
    }
    if (current) {
        values_ = table_.buffer_;
    } else {
        // A row another program took away since the set counted its rows shows empty until
        // the set reads its rows again.
        auto found = table_.cursor_->Peek(stored);
        values_ = found ? std::move(found->values) : std::vector<FieldValue>(table_.fields_.size());
    }
    table_.view_ = &values_;
}

Table::RowView::~RowView()
{
    table_.view_ = previous_;
}

void Table::LoadCurrent()
{
    assigned_.assign(fields_.size(), false);
    if (!cursor_->OnRow()) {
        // No row was fetched: every field, calculated ones included, reads null.
        std::fill(buffer_.begin(), buffer_.end(), FieldValue());
        return;
    }
    buffer_ = cursor_->Current().values;
    CalculateFields();
}

void Table::CalculateFields()
{
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i]->Calculated()) buffer_[i] = FieldValue();
    }
    if (!OnCalcFields) return;
    const DataSetState saved = state_;
    state_ = DataSetState::CalcFields;
    try {
        OnCalcFields(*this);
    } catch (...) {
        state_ = saved;
        throw;
    }
    state_ = saved;
}

FieldValue Table::MasterValue() const
{
    const DataSource* source = MasterSource();
    const Table* master = source ? source->DataSet() : nullptr;
    if (!master || !master->Active()) return FieldValue();
    const Field* field = master->FindField(masterFields_);
    if (!field) Fail("veld '" + masterFields_ + "' ontbreekt in tabel " + master->Name());
    return master->buffer_[field->index_];
}

void Table::ApplyRestriction()
{
    restrictionField_.reset();
    restrictionValue_ = FieldValue();
    if (MasterSource()) {
        const Field* field = FindField(masterFields_);
        if (!field || field->Calculated()) Fail("veld '" + masterFields_ + "' ontbreekt");
        restrictionField_ = field->index_;
        restrictionValue_ = MasterValue();
    }
    stored_->SetRestriction(restrictionField_, restrictionValue_);
}

void Table::MasterChanged()
{
    if (!Active()) return;
    const bool restricted = MasterSource() != nullptr;
    if (restricted == restrictionField_.has_value() && (!restricted || MasterValue() == restrictionValue_)) return;
    CheckBrowseMode();
    ApplyRestriction();
    cursor_->Reset();
    const bool any = cursor_->First();
    bof_ = true;
    eof_ = !any;
    LoadCurrent();
    ReportDataSetChanged();
}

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

void Table::CheckOwn(const Field& field) const
{
    if (&field.table_ != this || field.index_ >= fields_.size() || fields_[field.index_].get() != &field) {
        Fail("veld '" + field.FieldName() + "' hoort niet bij deze tabel");
    }
}

const FieldValue& Table::ValueOf(const Field& field) const
{
    CheckOwn(field);
    if (view_) return (*view_)[field.index_];
    if (state_ == DataSetState::SetKey) return keyBuffer_[field.index_];
    if (buffer_.empty()) return nullValue;
    return buffer_[field.index_];
}

void Table::CheckWritable(const Field& field) const
{
    CheckOwn(field);
    if (view_) Fail("veld '" + field.FieldName() + "' kan niet worden gewijzigd terwijl een rij wordt getoond");
    switch (state_) {
    case DataSetState::SetKey:
        if (field.index_ != stored_->KeyField()) Fail("alleen het sleutelveld kan worden ingevuld, niet '" + field.FieldName() + "'");
        return;
    case DataSetState::CalcFields:
        if (!field.Calculated()) Fail("veld '" + field.FieldName() + "' kan niet worden gewijzigd tijdens het berekenen");
        return;
    case DataSetState::Edit:
    case DataSetState::Insert:
        if (field.Calculated()) Fail("berekend veld '" + field.FieldName() + "' kan alleen worden berekend");
        if (field.ReadOnly()) Fail("veld '" + field.FieldName() + "' kan niet worden gewijzigd");
        return;
    default:
        Fail("de tabel is niet in wijzig- of invoegmodus");
    }
}

void Table::Store(Field& field, FieldValue value)
{
    CheckWritable(field);
    const std::size_t slot = field.index_;
    if (state_ == DataSetState::SetKey) {
        keyBuffer_[slot] = std::move(value);
        return;
    }
    FieldValue previous = std::exchange(buffer_[slot], std::move(value));
    if (field.OnValidate) {
        try {
            field.OnValidate(field);
        } catch (...) {
            buffer_[slot] = std::move(previous);
            throw;
        }
    }
    if (state_ == DataSetState::CalcFields) return;
    assigned_[slot] = true;
    modified_ = true;
    ReportFieldChanged(field);
}

void Table::CheckConsistency() const
{
    const auto fail = [&](const std::string& what) { throw std::logic_error(name_ + ": " + what); };
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i]->index_ != i || &fields_[i]->table_ != this) fail("a field's slot does not match its place");
    }
    if (view_) fail("a row view is still alive");
    if (state_ == DataSetState::Inactive) {
        if (database_ || stored_ || cursor_ || !buffer_.empty()) fail("a closed set holds a connection or a buffer");
        return;
    }
    if (!database_ || !stored_ || !cursor_) fail("an open set without its connection");
    const std::size_t n = fields_.size();
    if (buffer_.size() != n || keyBuffer_.size() != n || assigned_.size() != n) fail("buffer sizes differ from the fields");
    if (state_ == DataSetState::Browse && modified_) fail("modified in browse state");
    if (state_ != DataSetState::Insert && appending_) fail("appending outside insert state");

    const bool onRow = cursor_->OnRow();
    if (!onRow && state_ == DataSetState::Edit) fail("edit state without a current row");
    if (!onRow && (!bof_ || !eof_)) fail("an empty set is not at both ends");
    if (onRow) {
        const StoredRow& current = cursor_->Current();
        const auto stored = stored_->Find(current.rowid);
        if (!stored) fail("the current row is not in the set's stored rows");
        if (stored->values != current.values) fail("the current row differs from its stored values");
    }
    if (state_ == DataSetState::Browse) {
        for (std::size_t i = 0; i < n; ++i) {
            if (fields_[i]->Calculated()) continue;
            const FieldValue& expected = onRow ? cursor_->Current().values[i] : nullValue;
            if (buffer_[i] != expected) fail("the buffer differs from the current row in " + fields_[i]->FieldName());
        }
    }
    if ((!OnCalcFields || !onRow) && state_ != DataSetState::Insert) {
        for (std::size_t i = 0; i < n; ++i) {
            if (fields_[i]->Calculated() && !IsNull(buffer_[i])) fail("a calculated field holds a value nothing computed");
        }
    }
    if (cursor_->Count() != stored_->Count()) fail("the kept row count differs from the stored one");
    if (onRow && cursor_->Ordinal() != stored_->CountBefore(cursor_->Current())) fail("the kept ordinal is wrong");

    if (MasterSource()) {
        if (!restrictionField_) fail("a master source without a restriction");
        if (restrictionValue_ != MasterValue()) fail("the restriction does not follow the master's row");
        if (onRow && cursor_->Current().values[*restrictionField_] != restrictionValue_) fail("a row outside the restriction");
        if (state_ == DataSetState::Insert && !modified_ && buffer_[*restrictionField_] != restrictionValue_) {
            fail("a new row without the master's value");
        }
    } else if (restrictionField_) {
        fail("a restriction without a master source");
    }
}

}  // namespace scholing
