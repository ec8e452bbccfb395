#pragma once
// A statement of the SQLite driver.

#include <string>

#include "tablestore/Statement.h"

struct sqlite3_stmt;

namespace scholing {

class SqliteDatabase;

class SqliteStatement : public PreparedStatement {
public:
    // kept: the connection keeps it for its life and it is reset at the end of each use;
    // otherwise it belongs to one use and is deleted at its end.
    SqliteStatement(SqliteDatabase& database, sqlite3_stmt* statement, bool kept, std::string what);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool InUse() const { return inUse_; }
    // A use begins, with what its failures name.
    void BeginUse(const std::string& what);

    void EndUse() noexcept override;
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
    SqliteDatabase& database_;
    sqlite3_stmt* statement_;
    bool kept_;
    bool inUse_ = false;
    std::string what_;  // the action an error message names
};

}  // namespace scholing
