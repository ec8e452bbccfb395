/*
 * Reads the rows of one table in windows, from either end or from a known row, and writes them one
 * at a time. The constructor matches the fields with the stored columns; SetOrder and
 * SetRestriction settle order and filter, and MakeTexts turns both into the SQL kept in texts_. A
 * reading method picks its text and binds by name exactly the parameters that text holds. Read
 * relies on the column order laid down in returned_. Insert, Update and Delete build their own SQL
 * and do not apply the restriction.
 */
#include "tablestore/StoredTable.h"

#include <algorithm>
#include <cctype>

#include "base/Errors.h"
#include "tablestore/Database.h"
#include "tablestore/Statement.h"
#include "tablestore/SqlWords.h"

namespace scholing {

namespace {

// A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
std::string Quoted(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

bool SameName(const std::string& a, const std::string& b)
{
    return Upper(a) == Upper(b);
}

// A generated column fits an AutoIncrement field only: a plain Integer field on it is refused,
// although its kind is Integer too.
bool Fits(FieldType type, const StoredColumn& column)
{
    switch (type) {
    case FieldType::AutoIncrement:
        return column.generated;
    case FieldType::Integer:
        return column.kind == StoredColumn::Kind::Integer && !column.generated;
    case FieldType::Text:
        return column.kind == StoredColumn::Kind::Text;
    case FieldType::Money:
        return column.kind == StoredColumn::Kind::Real;
    }
    return false;
}

bool IsNull(const FieldValue& value)
{
    return std::holds_alternative<std::monostate>(value);
}

// "klant" becomes "klant.db"; a name that holds a dot already, such as "klant.dbf", stays as it
// is.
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
    const auto stored = database_.DescribeTable(sqlName_);
    if (!stored) throw DatabaseError("Tabel '" + sqlName_ + "' bestaat niet, bestand '" + database_.Path() + "'");
    // From here on the stored spelling counts: the SQLite driver's DescribeIndex compares the
    // table name exactly.
    sqlName_ = stored->name;
    identity_ = stored->identity;

    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& field = *fields_[i];
        // A calculated field gets no column, so places in columns_ and in fields_ can differ: with
        // field 1 of three calculated, columns_ holds the fields 0 and 2.
        if (field.Calculated()) continue;
        const auto column = std::find_if(stored->columns.begin(), stored->columns.end(),
                                         [&](const StoredColumn& c) { return SameName(c.name, field.FieldName()); });
        if (column == stored->columns.end()) {
            throw DatabaseError("Veld '" + field.FieldName() + "' ontbreekt in tabel '" + sqlName_ + "'");
        }
        if (!Fits(field.DataType(), *column)) {
            throw DatabaseError("Veld '" + field.FieldName() + "' van tabel '" + sqlName_ + "' heeft een ander type");
        }
        if (column->key) rowidField_ = i;
        columns_.push_back({i, column->name});
    }
    // Last, because it builds the texts from the name, identity, columns and key field found
    // above.
    SetOrder("");
}

void StoredTable::SetOrder(const std::string& indexName)
{
    // Gathered in locals first: when the index is missing or has no first column, the exception
    // leaves the former order untouched.
    std::string index;
    std::string sortColumn;
    if (!indexName.empty()) {
        // Indexes are stored under the table's name, such as "klant.db/naam" for the index "naam".
        const auto stored = database_.DescribeIndex(sqlName_, sqlName_ + "/" + indexName);
        if (!stored) throw DatabaseError("Index '" + indexName + "' van tabel '" + sqlName_ + "' bestaat niet");
        if (stored->firstColumn.empty()) {
            throw DatabaseError("Index '" + indexName + "' van tabel '" + sqlName_ + "' heeft geen eerste kolom");
        }
        index = stored->name;
        sortColumn = stored->firstColumn;
    }
    indexName_ = index;
    sortColumn_ = sortColumn;

    // The field FindKey searches: the rowid's own field without an index, otherwise the field that
    // shows the index's first column. It stays empty when no field shows that column.
    keyField_ = rowidField_;
    if (!sortColumn_.empty()) {
        keyField_.reset();
        for (const Column& column : columns_) {
            if (SameName(column.name, sortColumn_)) keyField_ = column.field;
        }
    }

    // Read counts on these places: 0 is the identity, 1 the sort value (NULL without an index, to
    // keep the place filled), and the fields follow from 2 in the order of columns_.
    returned_ = identity_.select + ", " + (sortColumn_.empty() ? std::string("NULL") : Quoted(sortColumn_));
    for (const Column& column : columns_) returned_ += ", " + Quoted(column.name);
    select_ = "SELECT " + returned_ + " FROM " + Quoted(sqlName_);
    MakeTexts();
}

void StoredTable::SetRestriction(std::optional<std::size_t> field, FieldValue value)
{
    // The texts depend on the field and on whether the value is null, not on the value itself,
    // which is bound. Going from 5 to 7 keeps them; going from 5 to null makes them anew.
    const bool sameTexts = field == restrictionField_ && IsNull(value) == IsNull(restrictionValue_);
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

// Restriction and condition are joined by AND, which binds tighter than OR, so a condition with an
// OR must come in its own parentheses. With a restriction on "klant" and the condition rowid > :r
// the result is: WHERE "klant" = :m AND rowid > :r.
std::string StoredTable::Where(const std::string& condition) const
{
    std::string where;
    // "=" rather than IS: a server uses its index for the one and not the other.
    if (restrictionField_) where = Quoted(ColumnOf(*restrictionField_)) + (IsNull(restrictionValue_) ? " IS NULL" : " = :m");
    if (!condition.empty()) where += (where.empty() ? "" : " AND ") + condition;
    return where.empty() ? where : " WHERE " + where;
}

namespace {

constexpr const char* Window = " LIMIT :lim OFFSET :off";

}  // namespace

// The identity as last sort key gives rows with equal index values a fixed order; without it a
// window could repeat or skip some of them.
std::string StoredTable::Ascending() const
{
    const std::string& id = identity_.order;
    return sortColumn_.empty() ? " ORDER BY " + id : " ORDER BY " + Quoted(sortColumn_) + ", " + id;
}

// Both keys are turned round, so Last and Before give the row nearest the end, or nearest the
// given row, first. Read does not turn them back.
std::string StoredTable::Descending() const
{
    const std::string& id = identity_.order;
    return sortColumn_.empty() ? " ORDER BY " + id + " DESC" : " ORDER BY " + Quoted(sortColumn_) + " DESC, " + id + " DESC";
}

std::string StoredTable::IndexedBy() const
{
    if (indexName_.empty() || !database_.HasFeature(Database::Feature::IndexHints)) return {};
    return " INDEXED BY " + Quoted(indexName_);
}

// Comparisons in the order (index column, rowid), nulls first. Within a restriction on the
// index column every row has the same index value, so rowid alone decides. [1]: the row's
// index value is null.
void StoredTable::MakeTexts()
{
    byRowid_ = sortColumn_.empty() || (restrictionField_ && SameName(ColumnOf(*restrictionField_), sortColumn_));
    // Without a sort column this is an empty quoted name, but then byRowid_ is true and the
    // conditions leave it out.
    const std::string s = Quoted(sortColumn_);
    const std::string& id = identity_.order;
    const std::string& r = identity_.value;
    // After the row with value B and rowid 5 come B with rowid 7 and C with rowid 1, but not B
    // with rowid 3. After a null row come the null rows with a higher rowid and every row that has
    // a value.
    const std::string after[2] = {byRowid_ ? id + " > " + r : "(" + s + " > :v OR (" + s + " = :v AND " + id + " > " + r + "))",
                                  byRowid_ ? id + " > " + r : "(" + s + " IS NOT NULL OR " + id + " > " + r + ")"};
    // Nulls need a test of their own: a null compared with "<" is not true, so without IS NULL
    // those rows would be missing before a row that has a value.
    const std::string before[2] = {
        byRowid_ ? id + " < " + r : "(" + s + " IS NULL OR " + s + " < :v OR (" + s + " = :v AND " + id + " < " + r + "))",
        byRowid_ ? id + " < " + r : "(" + s + " IS NULL AND " + id + " < " + r + ")"};

    const std::string rows = select_ + IndexedBy();
    const std::string count = "SELECT count(*) FROM " + Quoted(sqlName_) + IndexedBy();
    texts_.first = rows + Where("") + Ascending() + Window;
    texts_.last = rows + Where("") + Descending() + Window;
    for (int null = 0; null < 2; ++null) {
        texts_.after[null] = rows + Where(after[null]) + Ascending() + Window;
        texts_.before[null] = rows + Where(before[null]) + Descending() + Window;
        texts_.countBefore[null] = count + Where(before[null]);
    }
    // By the identity directly: through the index this would be a scan.
    texts_.find = select_ + Where(id + " = " + r);
    // Left empty when there is no key field; FindKey returns before it would use them.
    texts_.findKey[0].clear();
    texts_.findKey[1].clear();
    if (keyField_) {
        const std::string index = sortColumn_.empty() ? std::string() : IndexedBy();
        const std::string key = Quoted(ColumnOf(*keyField_));
        // Of several rows with the same key, the ascending order and LIMIT 1 give the one with the
        // lowest identity.
        texts_.findKey[0] = select_ + index + Where(key + " = :k") + Ascending() + " LIMIT 1";
        texts_.findKey[1] = select_ + index + Where(key + " IS NULL") + Ascending() + " LIMIT 1";
    }
    texts_.count = count + Where("");
}

// Must follow the test in Where: a null restriction is written as IS NULL and has no :m, and Bind
// throws a logic_error for a parameter the text lacks.
void StoredTable::BindRestriction(Statement& statement) const
{
    if (restrictionField_ && !IsNull(restrictionValue_)) statement.Bind(":m", restrictionValue_);
}

void StoredTable::BindRow(Statement& statement, const StoredRow& row) const
{
    statement.Bind(":r", row.rowid);
    // The same cases in which MakeTexts writes :v; change the two together.
    if (!byRowid_ && !IsNull(row.sortValue)) statement.Bind(":v", row.sortValue);
}

std::vector<StoredRow> StoredTable::Read(Statement& statement, int limit) const
{
    std::vector<StoredRow> rows;
    // The limit must not be negative: as an unsigned size it would become huge.
    rows.reserve(static_cast<std::size_t>(limit));
    while (statement.Step()) {
        StoredRow& row = rows.emplace_back();
        row.rowid = statement.Integer(0);
        // Read as stored, not by a field's type, because the sort column need not belong to a
        // field.
        row.sortValue = statement.StoredValue(1);
        // Sized by all fields, so that a field's number is its index here; the places of
        // calculated fields stay empty.
        row.values.resize(fields_.size());
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const std::size_t field = columns_[i].field;
            row.values[field] = statement.Value(static_cast<int>(i) + 2, fields_[field]->DataType());
        }
    }
    return rows;
}

// The row given must suit the text: null for the texts of First and Last, which hold no :r, and a
// row for those of After and Before.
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
    // The null test serves as index, 0 or 1. Without a sort column each row's sort value is null,
    // which picks text 1; both texts are then the same.
    return Query(texts_.after[IsNull(row.sortValue)], &row, limit, skip);
}

// The nearest row comes first: in rowid order, Before row 10 with limit 3 gives 9, 8 and 7 when
// these exist.
std::vector<StoredRow> StoredTable::Before(const StoredRow& row, int limit, int skip)
{
    return Query(texts_.before[IsNull(row.sortValue)], &row, limit, skip);
}

// The restriction counts here too: a row that exists but falls outside it is not found.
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
    auto statement = database_.Prepare(texts_.findKey[IsNull(key)], readContext_);
    BindRestriction(statement);
    // The text for a null key has no :k to bind.
    if (!IsNull(key)) statement.Bind(":k", key);
    auto rows = Read(statement, 1);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

int StoredTable::Count()
{
    auto statement = database_.Prepare(texts_.count, readContext_);
    BindRestriction(statement);
    // A count gives one row even for an empty table, so the result of Step needs no test.
    statement.Step();
    return static_cast<int>(statement.Integer(0));
}

// Gives the row's place counted from 0 in the current order and restriction: among the rowids 2, 5
// and 9, row 9 has 2 rows before it. The row itself need not exist any more.
int StoredTable::CountBefore(const StoredRow& row)
{
    auto statement = database_.Prepare(texts_.countBefore[IsNull(row.sortValue)], readContext_);
    BindRestriction(statement);
    BindRow(statement, row);
    statement.Step();
    return static_cast<int>(statement.Integer(0));
}

// Writes only the assigned columns, so the others get the table's defaults, and returns the new
// row's identity. When the engine reports a storage failure but the row proves to be stored, the
// identity is returned all the same and failure holds the exception.
std::int64_t StoredTable::Insert(const std::vector<FieldValue>& values, const std::vector<bool>& assigned,
                                 std::exception_ptr& failure)
{
    std::string names;
    std::string parameters;
    std::vector<const FieldValue*> bound;
    for (const Column& column : columns_) {
        if (!assigned[column.field]) continue;
        bound.push_back(&values[column.field]);
        // Name, parameter and bound value are added together, so the parameter at place n belongs
        // to the column at place n.
        names += (names.empty() ? "" : ", ") + Quoted(column.name);
        parameters += parameters.empty() ? "?" : ", ?";
    }
    // Cleared before the write, so that a failure does not leave the row of an earlier write
    // behind.
    written_.reset();
    const bool returning = database_.HasFeature(Database::Feature::Returning);
    const std::string sql = "INSERT INTO " + Quoted(sqlName_) +
                            (bound.empty() ? std::string(" DEFAULT VALUES") : " (" + names + ") VALUES (" + parameters + ")") +
                            (returning ? " RETURNING " + returned_ : std::string());
    auto statement = database_.Prepare(sql, writeContext_);
    for (std::size_t i = 0; i < bound.size(); ++i) statement.BindAt(static_cast<int>(i) + 1, *bound[i]);
    if (returning) {
        // A server commits the row with the statement, or not at all.
        auto rows = Read(statement, 1);
        if (rows.empty()) throw StorageError("Fout bij " + writeContext_ + ": de rij is niet opgeslagen");
        written_ = std::move(rows.front());
        return written_->rowid;
    }
    // Kept for the comparison after a failure: an unchanged last rowid is taken to mean that no
    // row was added.
    const std::int64_t before = database_.LastInsertRowid();
    try {
        statement.Run();
    } catch (const StorageError&) {
        // Inside a transaction nothing was committed; otherwise the row is there or not.
        const std::int64_t rowid = database_.LastInsertRowid();
        // The failure goes on to the caller unless the write was outside a transaction, gave a new
        // rowid, and the row read back holds the values that were assigned.
        if (database_.InTransaction() || rowid == before || !Holds(rowid, values, assigned)) throw;
        failure = std::current_exception();
        return rowid;
    }
    return database_.LastInsertRowid();
}

bool StoredTable::Holds(std::int64_t rowid, const std::vector<FieldValue>& values, const std::vector<bool>& assigned)
{
    std::string sql = "SELECT 1 FROM " + Quoted(sqlName_) + " WHERE " + identity_.order + " = " + identity_.value;
    std::vector<const FieldValue*> bound;
    for (const Column& column : columns_) {
        if (!assigned[column.field]) continue;
        const FieldValue& value = values[column.field];
        if (IsNull(value)) {
            // A comparison with "=" is not true for a null, so a null value is tested with IS NULL
            // and takes no parameter.
            sql += " AND " + Quoted(column.name) + " IS NULL";
            continue;
        }
        bound.push_back(&value);
        sql += " AND " + Quoted(column.name) + " = ?";
    }
    try {
        auto statement = database_.Prepare(sql, readContext_);
        statement.Bind(":r", rowid);
        // From 2, because :r comes first in this text and has number 1.
        for (std::size_t i = 0; i < bound.size(); ++i) statement.BindAt(static_cast<int>(i) + 2, *bound[i]);
        return statement.Step();
    } catch (const DatabaseError&) {
        return false;  // unknown: the row stays pending
    }
}

// Returns the row's identity after the write, or nothing when no row has the given one. With no
// column assigned it returns the rowid unchecked, without touching the database.
std::optional<std::int64_t> StoredTable::Update(std::int64_t rowid, const std::vector<FieldValue>& values,
                                                const std::vector<bool>& assigned)
{
    std::string settings;
    std::vector<const FieldValue*> bound;
    for (const Column& column : columns_) {
        if (!assigned[column.field]) continue;
        bound.push_back(&values[column.field]);
        settings += (settings.empty() ? "" : ", ") + Quoted(column.name) + " = ?";
    }
    written_.reset();
    if (bound.empty()) return rowid;
    // Only a driver that gives the row back may give it another identity (a row's place).
    const bool returning = database_.HasFeature(Database::Feature::Returning);
    auto statement = database_.Prepare("UPDATE " + Quoted(sqlName_) + " SET " + settings + " WHERE " + identity_.order +
                                           " = " + identity_.value + (returning ? " RETURNING " + returned_ : std::string()),
                                       writeContext_);
    // Here the settings come before :r, so they count from 1: with two columns set they are 1 and
    // 2, and :r, bound by name, is 3.
    for (std::size_t i = 0; i < bound.size(); ++i) statement.BindAt(static_cast<int>(i) + 1, *bound[i]);
    statement.Bind(":r", rowid);
    if (returning) {
        auto rows = Read(statement, 1);
        if (rows.empty()) return std::nullopt;
        written_ = std::move(rows.front());
        return written_->rowid;
    }
    statement.Run();
    // SQLite counts a matched row even when its new values equal the old, so 0 means that the row
    // is gone.
    if (database_.Changes() == 0) return std::nullopt;
    return rowid;
}

bool StoredTable::InRestriction(const StoredRow& row) const
{
    // Two nulls are equal in this comparison, unlike in SQL, which agrees with the IS NULL that
    // Where writes for a null restriction.
    return !restrictionField_ || row.values[*restrictionField_] == restrictionValue_;
}

// A row that is already gone is no failure: the statement then matches nothing, and the count is
// not looked at.
void StoredTable::Delete(std::int64_t rowid)
{
    auto statement =
        database_.Prepare("DELETE FROM " + Quoted(sqlName_) + " WHERE " + identity_.order + " = " + identity_.value, writeContext_);
    statement.Bind(":r", rowid);
    statement.Run();
}

}  // namespace scholing
