/*
 * Declares the SQLite side of a prepared statement, which answers the bind, step and column calls
 * of PreparedStatement from one compiled sqlite3_stmt.
 */
#pragma once
// A statement of the SQLite driver.

#include <string>

#include "tablestore/Statement.h"

struct sqlite3_stmt;

namespace scholing {

class SqliteDatabase;

class SqliteStatement : public PreparedStatement {
public:
    SqliteStatement(SqliteDatabase& database, sqlite3_stmt* statement, bool kept, std::string what);
    ~SqliteStatement() override;

    int ParameterIndex(const char* name) const override;
    int ParameterCount() const override;
    std::string ParameterName(int index) const override;
    void BindAt(int index, const FieldValue& value) override;
    bool Step() override;
    int ColumnCount() const override;
    bool IsNull(int column) const override;
    std::int64_t Integer(int column) const override;
    double Real(int column) const override;
    std::string Text(int column) const override;
    FieldValue StoredValue(int column) const override;

private:
    void Reset() noexcept override;

    // Must outlive this statement, which reports its failures and its own commits there.
    SqliteDatabase& database_;
    // Owned: finalized by the destructor, so before the connection closes its handle.
    sqlite3_stmt* statement_;
};

}  // namespace scholing
