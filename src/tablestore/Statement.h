#pragma once
// The use of one prepared statement: bind its parameters, step its rows, read its columns.
// When the use ends the statement is reset and its bindings cleared, so it holds no lock.

#include <cstdint>
#include <string>

#include "tablestore/Field.h"

struct sqlite3_stmt;

namespace scholing {

class Database;

class Statement {
public:
    // inUse: the connection cache's flag for the statement, cleared when the use ends; null
    // when the statement belongs to this use alone and is finalized at its end.
    Statement(Database& database, sqlite3_stmt* statement, bool* inUse, std::string what);
    Statement(Statement&& other) noexcept;
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    // name: a parameter the text holds, such as ":r".
    void Bind(const char* name, const FieldValue& value);
    void BindAt(int index, const FieldValue& value);
    int ParameterCount() const;
    // The name of parameter index (1-based) without its prefix; empty for a bare "?".
    std::string ParameterName(int index) const;

    // One step: true while a row is there. A failure raises a DatabaseError naming the file.
    bool Step();
    // Steps to the end.
    void Run();

    bool IsNull(int column) const;
    std::int64_t Integer(int column) const;
    std::string Text(int column) const;
    // Null, or the value a field of the type holds: a whole number, money or text.
    FieldValue Value(int column, FieldType type) const;
    // The value as stored: a whole number, money for a float, or text.
    FieldValue StoredValue(int column) const;

private:
    Database& database_;
    sqlite3_stmt* statement_;
    bool* inUse_;
    std::string what_;  // the action an error message names
};

}  // namespace scholing
