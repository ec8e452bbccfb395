#include "tablestore/StoredTable.h"

#include <algorithm>
#include <cctype>

#include "base/Errors.h"
#include "tablestore/Database.h"
#include "tablestore/Statement.h"

namespace scholing {

namespace {

std::string Quoted(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool SameName(const std::string& a, const std::string& b)
{
    return Upper(a) == Upper(b);
}

// SQLite's rules for the affinity of a declared column type.
char Affinity(const std::string& declaredType)
{
    const std::string type = Upper(declaredType);
    const auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
    if (has("INT")) return 'I';
    if (has("CHAR") || has("CLOB") || has("TEXT")) return 'T';
    if (type.empty() || has("BLOB")) return 'B';
    if (has("REAL") || has("FLOA") || has("DOUB")) return 'R';
    return 'N';
}

bool Fits(FieldType type, char affinity, bool rowidColumn)
{
    switch (type) {
    case FieldType::AutoIncrement:
        return rowidColumn;
    case FieldType::Integer:
        return affinity == 'I' && !rowidColumn;
    case FieldType::Text:
        return affinity == 'T';
    case FieldType::Money:
        return affinity == 'R';
    }
    return false;
}

std::string SqlTableName(const std::string& tableName)
{
    return tableName.find('.') == std::string::npos ? tableName + ".db" : tableName;
}

}  // namespace

StoredTable::StoredTable(Database& database, const std::string& tableName, const std::vector<std::unique_ptr<Field>>& fields)
    : database_(database), fields_(fields), sqlName_(SqlTableName(tableName))
{
    readContext_ = "lezen van tabel '" + sqlName_ + "'";
    writeContext_ = "schrijven in tabel '" + sqlName_ + "'";
    {
        auto statement = database_.Prepare("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                                           readContext_);
        statement.BindAt(1, sqlName_);
        if (!statement.Step()) {
            throw DatabaseError("Tabel '" + sqlName_ + "' bestaat niet, bestand '" + database_.Path() + "'");
        }
        sqlName_ = statement.Text(0);
    }

    struct StoredColumn {
        std::string name;
        std::string type;
        int primaryKey;
    };
    std::vector<StoredColumn> stored;
    {
        auto statement = database_.Prepare("SELECT name, type, pk FROM pragma_table_info(?1)", readContext_);
        statement.BindAt(1, sqlName_);
        while (statement.Step()) {
            stored.push_back({statement.Text(0), statement.Text(1), static_cast<int>(statement.Integer(2))});
        }
    }
    const auto primaryKeys = std::count_if(stored.begin(), stored.end(), [](const StoredColumn& c) { return c.primaryKey > 0; });

    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& field = *fields_[i];
        if (field.Calculated()) continue;
        const auto column = std::find_if(stored.begin(), stored.end(),
                                         [&](const StoredColumn& c) { return SameName(c.name, field.FieldName()); });
        if (column == stored.end()) {
            throw DatabaseError("Veld '" + field.FieldName() + "' ontbreekt in tabel '" + sqlName_ + "'");
        }
        const bool rowidColumn = column->primaryKey > 0 && primaryKeys == 1 && Upper(column->type) == "INTEGER";
        if (!Fits(field.DataType(), Affinity(column->type), rowidColumn)) {
            throw DatabaseError("Veld '" + field.FieldName() + "' van tabel '" + sqlName_ + "' heeft een ander type");
        }
        if (rowidColumn) rowidField_ = i;
        columns_.push_back({i, column->name});
    }
    SetOrder("");
}

void StoredTable::SetOrder(const std::string& indexName)
{
    std::string index;
    std::string sortColumn;
    if (!indexName.empty()) {
        {
            auto statement = database_.Prepare(
                "SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?1 AND name = ?2 COLLATE NOCASE", readContext_);
            statement.BindAt(1, sqlName_);
            statement.BindAt(2, sqlName_ + "/" + indexName);
            if (!statement.Step()) {
                throw DatabaseError("Index '" + indexName + "' van tabel '" + sqlName_ + "' bestaat niet");
            }
            index = statement.Text(0);
        }
        auto statement = database_.Prepare("SELECT name FROM pragma_index_info(?1) ORDER BY seqno LIMIT 1", readContext_);
        statement.BindAt(1, index);
        if (!statement.Step() || statement.IsNull(0)) {
            throw DatabaseError("Index '" + indexName + "' van tabel '" + sqlName_ + "' heeft geen eerste kolom");
        }
        sortColumn = statement.Text(0);
    }
    indexName_ = index;
    sortColumn_ = sortColumn;

    keyField_ = rowidField_;
    if (!sortColumn_.empty()) {
        keyField_.reset();
        for (const Column& column : columns_) {
            if (SameName(column.name, sortColumn_)) keyField_ = column.field;
        }
    }

    select_ = "SELECT rowid, " + (sortColumn_.empty() ? std::string("NULL") : Quoted(sortColumn_));
    for (const Column& column : columns_) select_ += ", " + Quoted(column.name);
    select_ += " FROM " + Quoted(sqlName_);
    MakeTexts();
}

void StoredTable::SetRestriction(std::optional<std::size_t> field, FieldValue value)
{
    const bool sameTexts = field == restrictionField_;
    restrictionField_ = field;
    restrictionValue_ = std::move(value);
    if (!sameTexts) MakeTexts();
}

std::string StoredTable::ColumnOf(std::size_t field) const
{
    for (const Column& column : columns_) {
        if (column.field == field) return column.name;
    }
    return fields_[field]->FieldName();
}

std::string StoredTable::Where(const std::string& condition) const
{
    std::string where;
    if (restrictionField_) where = Quoted(ColumnOf(*restrictionField_)) + " IS :m";
    if (!condition.empty()) where += (where.empty() ? "" : " AND ") + condition;
    return where.empty() ? where : " WHERE " + where;
}

namespace {

std::string Ascending(const std::string& sortColumn)
{
    return sortColumn.empty() ? " ORDER BY rowid" : " ORDER BY " + Quoted(sortColumn) + ", rowid";
}

std::string Descending(const std::string& sortColumn)
{
    return sortColumn.empty() ? " ORDER BY rowid DESC" : " ORDER BY " + Quoted(sortColumn) + " DESC, rowid DESC";
}

std::string IndexedBy(const std::string& index)
{
    return index.empty() ? std::string() : " INDEXED BY " + Quoted(index);
}

constexpr const char* Window = " LIMIT :lim OFFSET :off";

bool IsNull(const FieldValue& value)
{
    return std::holds_alternative<std::monostate>(value);
}

}  // namespace

// Comparisons in the order (index column, rowid), nulls first. Within a restriction on the
// index column every row has the same index value, so rowid alone decides. [1]: the row's
// index value is null.
void StoredTable::MakeTexts()
{
    byRowid_ = sortColumn_.empty() || (restrictionField_ && SameName(ColumnOf(*restrictionField_), sortColumn_));
    const std::string s = Quoted(sortColumn_);
    const std::string after[2] = {byRowid_ ? "rowid > :r" : "(" + s + " > :v OR (" + s + " = :v AND rowid > :r))",
                                  byRowid_ ? "rowid > :r" : "(" + s + " IS NOT NULL OR rowid > :r)"};
    const std::string before[2] = {
        byRowid_ ? "rowid < :r" : "(" + s + " IS NULL OR " + s + " < :v OR (" + s + " = :v AND rowid < :r))",
        byRowid_ ? "rowid < :r" : "(" + s + " IS NULL AND rowid < :r)"};

    const std::string rows = select_ + IndexedBy(indexName_);
    const std::string count = "SELECT count(*) FROM " + Quoted(sqlName_) + IndexedBy(indexName_);
    texts_.first = rows + Where("") + Ascending(sortColumn_) + Window;
    texts_.last = rows + Where("") + Descending(sortColumn_) + Window;
    for (int null = 0; null < 2; ++null) {
        texts_.after[null] = rows + Where(after[null]) + Ascending(sortColumn_) + Window;
        texts_.before[null] = rows + Where(before[null]) + Descending(sortColumn_) + Window;
        texts_.countBefore[null] = count + Where(before[null]);
    }
    // By rowid directly: through the index this would be a scan.
    texts_.find = select_ + Where("rowid = :r");
    texts_.findKey.clear();
    if (keyField_) {
        const std::string index = sortColumn_.empty() ? std::string() : IndexedBy(indexName_);
        texts_.findKey = select_ + index + Where(Quoted(ColumnOf(*keyField_)) + " IS :k") + Ascending(sortColumn_) + " LIMIT 1";
    }
    texts_.count = count + Where("");
}

void StoredTable::BindRestriction(Statement& statement) const
{
    if (restrictionField_) statement.Bind(":m", restrictionValue_);
}

void StoredTable::BindRow(Statement& statement, const StoredRow& row) const
{
    statement.Bind(":r", row.rowid);
    if (!byRowid_ && !IsNull(row.sortValue)) statement.Bind(":v", row.sortValue);
}

std::vector<StoredRow> StoredTable::Read(Statement& statement, int limit) const
{
    std::vector<StoredRow> rows;
    rows.reserve(static_cast<std::size_t>(limit));
    while (statement.Step()) {
        StoredRow& row = rows.emplace_back();
        row.rowid = statement.Integer(0);
        row.sortValue = statement.StoredValue(1);
        row.values.resize(fields_.size());
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const std::size_t field = columns_[i].field;
            row.values[field] = statement.Value(static_cast<int>(i) + 2, fields_[field]->DataType());
        }
    }
    return rows;
}

std::vector<StoredRow> StoredTable::Query(const std::string& sql, const StoredRow* from, int limit, int skip)
{
    auto statement = database_.Prepare(sql, readContext_);
    BindRestriction(statement);
    if (from) BindRow(statement, *from);
    statement.Bind(":lim", std::int64_t{limit});
    statement.Bind(":off", std::int64_t{skip});
    return Read(statement, limit);
}

std::vector<StoredRow> StoredTable::First(int limit, int skip)
{
    return Query(texts_.first, nullptr, limit, skip);
}

std::vector<StoredRow> StoredTable::Last(int limit)
{
    return Query(texts_.last, nullptr, limit, 0);
}

std::vector<StoredRow> StoredTable::After(const StoredRow& row, int limit, int skip)
{
    return Query(texts_.after[IsNull(row.sortValue)], &row, limit, skip);
}

std::vector<StoredRow> StoredTable::Before(const StoredRow& row, int limit, int skip)
{
    return Query(texts_.before[IsNull(row.sortValue)], &row, limit, skip);
}

std::optional<StoredRow> StoredTable::Find(std::int64_t rowid)
{
    auto statement = database_.Prepare(texts_.find, readContext_);
    BindRestriction(statement);
    statement.Bind(":r", rowid);
    auto rows = Read(statement, 1);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::optional<StoredRow> StoredTable::FindKey(const FieldValue& key)
{
    if (!keyField_) return std::nullopt;
    auto statement = database_.Prepare(texts_.findKey, readContext_);
    BindRestriction(statement);
    statement.Bind(":k", key);
    auto rows = Read(statement, 1);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

int StoredTable::Count()
{
    auto statement = database_.Prepare(texts_.count, readContext_);
    BindRestriction(statement);
    statement.Step();
    return static_cast<int>(statement.Integer(0));
}

int StoredTable::CountBefore(const StoredRow& row)
{
    auto statement = database_.Prepare(texts_.countBefore[IsNull(row.sortValue)], readContext_);
    BindRestriction(statement);
    BindRow(statement, row);
    statement.Step();
    return static_cast<int>(statement.Integer(0));
}

std::int64_t StoredTable::Insert(const std::vector<FieldValue>& values, const std::vector<bool>& assigned,
                                 std::exception_ptr& failure)
{
    std::string names;
    std::string parameters;
    std::vector<const FieldValue*> bound;
    for (const Column& column : columns_) {
        if (!assigned[column.field]) continue;
        bound.push_back(&values[column.field]);
        names += (names.empty() ? "" : ", ") + Quoted(column.name);
        parameters += (parameters.empty() ? "?" : ", ?") + std::to_string(bound.size());
    }
    const std::string sql = "INSERT INTO " + Quoted(sqlName_) +
                            (bound.empty() ? std::string(" DEFAULT VALUES") : " (" + names + ") VALUES (" + parameters + ")");
    auto statement = database_.Prepare(sql, writeContext_);
    for (std::size_t i = 0; i < bound.size(); ++i) statement.BindAt(static_cast<int>(i) + 1, *bound[i]);
    const std::int64_t before = database_.LastInsertRowid();
    try {
        statement.Run();
    } catch (const StorageError&) {
        // Inside a transaction nothing was committed; otherwise the row is there or not.
        const std::int64_t rowid = database_.LastInsertRowid();
        if (database_.InTransaction() || rowid == before || !Holds(rowid, values, assigned)) throw;
        failure = std::current_exception();
        return rowid;
    }
    return database_.LastInsertRowid();
}

bool StoredTable::Holds(std::int64_t rowid, const std::vector<FieldValue>& values, const std::vector<bool>& assigned)
{
    std::string sql = "SELECT 1 FROM " + Quoted(sqlName_) + " WHERE rowid = ?1";
    std::vector<const FieldValue*> bound;
    for (const Column& column : columns_) {
        if (!assigned[column.field]) continue;
        bound.push_back(&values[column.field]);
        sql += " AND " + Quoted(column.name) + " IS ?" + std::to_string(bound.size() + 1);
    }
    try {
        auto statement = database_.Prepare(sql, readContext_);
        statement.BindAt(1, rowid);
        for (std::size_t i = 0; i < bound.size(); ++i) statement.BindAt(static_cast<int>(i) + 2, *bound[i]);
        return statement.Step();
    } catch (const DatabaseError&) {
        return false;  // unknown: the row stays pending
    }
}

bool StoredTable::Update(std::int64_t rowid, const std::vector<FieldValue>& values, const std::vector<bool>& assigned)
{
    std::string settings;
    std::vector<const FieldValue*> bound;
    for (const Column& column : columns_) {
        if (!assigned[column.field]) continue;
        bound.push_back(&values[column.field]);
        settings += (settings.empty() ? "" : ", ") + Quoted(column.name) + " = ?" + std::to_string(bound.size());
    }
    if (bound.empty()) return true;
    auto statement = database_.Prepare(
        "UPDATE " + Quoted(sqlName_) + " SET " + settings + " WHERE rowid = ?" + std::to_string(bound.size() + 1), writeContext_);
    for (std::size_t i = 0; i < bound.size(); ++i) statement.BindAt(static_cast<int>(i) + 1, *bound[i]);
    statement.BindAt(static_cast<int>(bound.size()) + 1, rowid);
    statement.Run();
    return database_.Changes() > 0;
}

void StoredTable::Delete(std::int64_t rowid)
{
    auto statement = database_.Prepare("DELETE FROM " + Quoted(sqlName_) + " WHERE rowid = ?1", writeContext_);
    statement.BindAt(1, rowid);
    statement.Run();
}

}  // namespace scholing
