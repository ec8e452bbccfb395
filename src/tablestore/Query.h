#pragma once
// SQL statements on an alias's database. The statement text is a list of lines; the text sent
// is every line followed by a carriage return and a line feed. Named parameters are written
// ":NAME"; a name that occurs more than once takes one value everywhere. Values always go in
// as bound parameters, never into the text.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "tablestore/Field.h"

namespace scholing {

class Database;
class Session;
class Statement;

class QueryParam {
public:
    void SetInteger(std::int32_t value) { value_ = std::int64_t{value}; }
    void SetString(std::string value) { value_ = std::move(value); }
    void SetCurrency(Currency value) { value_ = value; }
    const FieldValue& Value() const { return value_; }

private:
    FieldValue value_;
};

class Query {
public:
    explicit Query(std::string name);

    const std::string& Name() const { return name_; }
    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string alias) { databaseName_ = std::move(alias); }
    // The session the statements run under; not owned.
    void SetSession(Session* session) { session_ = session; }

    std::vector<std::string>& SQL() { return sql_; }
    // The text sent to the engine.
    std::string Text() const;
    // DatabaseError for a name that does not occur in the text.
    QueryParam& ParamByName(const std::string& name);
    // Runs a statement that returns no rows. A DatabaseError names the failure.
    void ExecSQL();
    // The same for a statement whose count nobody asks for: inside a transaction a server gets
    // it with the next statement that needs an answer, at the latest at the commit of the
    // transaction or its part, where a failure is raised. RowsAffected is 0 after it.
    void ExecSQLLater();
    int RowsAffected() const { return rowsAffected_; }

private:
    // Gives the text its parameters, keeping the values of the names it shares with the last;
    // returns the text. The lines are compared first, so an unchanged text is not built again.
    const std::string& SyncParams();
    // The parameter of the current text; DatabaseError when it has none of that name.
    QueryParam& Param(const std::string& name);
    // The session's connection of the alias; DatabaseError without a session.
    std::shared_ptr<Database> Connection() const;
    // The statement of the current text with its values bound; nothing bound stays unnamed.
    Statement Prepared(Database& database);

    std::string name_;
    std::vector<std::string> paramsLines_;  // the lines the parameter values belong to
    std::string paramsText_;                // and their text
    // The parameter names of every text the query had, as the engine keeps every statement:
    // the totals' query cycles through six texts at each re-aggregation.
    std::unordered_map<std::string, std::vector<std::string>> namesByText_;
    std::string databaseName_;
    Session* session_ = nullptr;
    std::vector<std::string> sql_;
    std::map<std::string, QueryParam> params_;
    int rowsAffected_ = 0;
};

}  // namespace scholing
