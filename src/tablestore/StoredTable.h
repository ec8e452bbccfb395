#pragma once
// A record set's table as the database holds it: the SQL table behind a classic table name,
// checked against the declared fields, and the statements that read and write its rows.
//
// Guarantees:
// - Opening checks every declared field against the stored columns (present, same type) and
//   fails with a DatabaseError naming the table and the field otherwise.
// - SQL text is made of constants and of names taken from the database's own schema; every
//   value is a bound parameter.
// - Rows come in one total order: by the named index (its first column, then insertion
//   order), or by the row's identity without an index (the rowid, a server table's key, or
//   where it has none its physical order). A restricted set holds only the rows whose
//   restriction column equals the restriction value, or is null when the value is.
// - Position queries read only the rows they return; counting is left to the engine. The
//   statements are the same on every engine but for what its driver says it can.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tablestore/Database.h"
#include "tablestore/Field.h"

namespace scholing {

class Statement;

// One stored row as a record set reads it.
struct StoredRow {
    std::int64_t rowid = 0;          // the row's identity
    FieldValue sortValue;            // the index column's value; null without an index
    std::vector<FieldValue> values;  // one per field of the set; calculated fields null
};

class StoredTable {
public:
    // tableName: the classic name; without an extension it means the ".db" table.
    StoredTable(Database& database, const std::string& tableName, const std::vector<std::unique_ptr<Field>>& fields);

    const std::string& SqlName() const { return sqlName_; }

    // The order of the rows: the index "<table>/<indexName>", or rowid order when empty.
    // DatabaseError when the table has no such index.
    void SetOrder(const std::string& indexName);
    // Restricts the rows to those whose column of field `field` is `value`; no field: all.
    void SetRestriction(std::optional<std::size_t> field, FieldValue value);
    // The field a locate sets: the index's first column, else the integer primary key.
    std::optional<std::size_t> KeyField() const { return keyField_; }

    // Up to `limit` rows in the set's order, leaving out the first `skip` ones.
    std::vector<StoredRow> First(int limit, int skip);
    // Up to `limit` rows from the last one backwards.
    std::vector<StoredRow> Last(int limit);
    // Rows after `row` in the set's order (nearest first), or before it (nearest first).
    std::vector<StoredRow> After(const StoredRow& row, int limit, int skip);
    std::vector<StoredRow> Before(const StoredRow& row, int limit, int skip);
    std::optional<StoredRow> Find(std::int64_t rowid);
    std::optional<StoredRow> FindKey(const FieldValue& key);
    int Count();
    int CountBefore(const StoredRow& row);

    // Writes only the fields marked assigned; each call is one committed statement. A commit
    // that fails after the row reached the file (the sync of its commit point) still gives
    // the row's rowid, its failure in `failure`: a second insert would store the row twice.
    std::int64_t Insert(const std::vector<FieldValue>& values, const std::vector<bool>& assigned,
                        std::exception_ptr& failure);
    // The row's identity after the update (another one on a table that has no key); nothing
    // when the row is no longer there.
    std::optional<std::int64_t> Update(std::int64_t rowid, const std::vector<FieldValue>& values,
                                       const std::vector<bool>& assigned);
    void Delete(std::int64_t rowid);
    // The row the last Insert or Update wrote, as stored, when the driver gave it back; once.
    std::optional<StoredRow> TakeWrittenRow() { return std::exchange(written_, std::nullopt); }
    // Whether the row belongs to the set's restriction.
    bool InRestriction(const StoredRow& row) const;
    // Whether the row is stored with the assigned fields' values: after a commit that failed,
    // whether it took effect all the same. False too when that cannot be read.
    bool Holds(std::int64_t rowid, const std::vector<FieldValue>& values, const std::vector<bool>& assigned);

private:
    struct Column {
        std::size_t field;  // index among the set's fields
        std::string name;   // as the schema spells it
    };

    // The statement texts of the current order and restriction; [1] for a row whose index
    // value (or key) is null.
    struct Texts {
        std::string first, last, find, count;
        std::string findKey[2], after[2], before[2], countBefore[2];
    };

    std::string ColumnOf(std::size_t field) const;
    std::string Ascending() const;
    std::string Descending() const;
    std::string IndexedBy() const;
    std::string Where(const std::string& condition) const;
    void MakeTexts();
    void BindRestriction(Statement& statement) const;
    // The row's place in the order, for the texts that go from a row.
    void BindRow(Statement& statement, const StoredRow& row) const;
    std::vector<StoredRow> Read(Statement& statement, int limit) const;
    std::vector<StoredRow> Query(const std::string& sql, const StoredRow* from, int limit, int skip);

    Database& database_;
    const std::vector<std::unique_ptr<Field>>& fields_;
    std::string sqlName_;
    std::vector<Column> columns_;            // the stored fields, in the set's field order
    std::optional<std::size_t> rowidField_;  // the field that is the integer primary key
    RowIdentity identity_;                   // as the driver tells it
    std::string indexName_;                  // SQL index name; empty: identity order
    std::string sortColumn_;                 // the index's first column
    std::optional<std::size_t> keyField_;
    std::optional<std::size_t> restrictionField_;
    FieldValue restrictionValue_;
    std::string select_;       // the column list and table
    std::string returned_;     // the column list a write gives back
    std::optional<StoredRow> written_;  // by the last write, when the driver gave it back
    bool byRowid_ = true;      // the identity alone orders the rows of the set
    Texts texts_;              // made when the order or the restriction's field changes
    std::string readContext_;  // "lezen van tabel '...'"
    std::string writeContext_;
};

}  // namespace scholing
