#include "tablestore/Statement.h"

#include <sqlite3.h>

#include <stdexcept>
#include <utility>

#include "tablestore/Database.h"

namespace scholing {

Statement::Statement(Database& database, sqlite3_stmt* statement, bool* inUse, std::string what)
    : database_(database), statement_(statement), inUse_(inUse), what_(std::move(what))
{
}

Statement::Statement(Statement&& other) noexcept
    : database_(other.database_),
      statement_(std::exchange(other.statement_, nullptr)),
      inUse_(std::exchange(other.inUse_, nullptr)),
      what_(std::move(other.what_))
{
}

Statement::~Statement()
{
    if (!statement_) return;
    if (inUse_) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        *inUse_ = false;
    } else {
        sqlite3_finalize(statement_);
    }
}

void Statement::Bind(const char* name, const FieldValue& value)
{
    const int index = sqlite3_bind_parameter_index(statement_, name);
    // Our own statement texts always hold the parameters they are given.
    if (index == 0) throw std::logic_error(std::string("statement without parameter ") + name);
    BindAt(index, value);
}

void Statement::BindAt(int index, const FieldValue& value)
{
    int code = SQLITE_OK;
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        code = sqlite3_bind_int64(statement_, index, *number);
    } else if (const auto* money = std::get_if<Currency>(&value)) {
        code = sqlite3_bind_double(statement_, index, money->ToDouble());
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        code = sqlite3_bind_text(statement_, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
        code = sqlite3_bind_null(statement_, index);
    }
    if (code != SQLITE_OK) database_.Fail(what_, code);
}

int Statement::ParameterCount() const
{
    return sqlite3_bind_parameter_count(statement_);
}

std::string Statement::ParameterName(int index) const
{
    const char* name = sqlite3_bind_parameter_name(statement_, index);
    return name ? std::string(name + 1) : std::string();
}

bool Statement::Step()
{
    // A write outside a transaction is committed when it is done.
    const bool commits = !sqlite3_stmt_readonly(statement_) && !database_.InTransaction();
    const std::int64_t pagesBefore = commits ? database_.PagesWritten() : 0;
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) {
        if (commits && database_.PagesWritten() != pagesBefore) database_.CountOwnCommit();
        return false;
    }
    database_.Fail(what_, code);
}

void Statement::Run()
{
    while (Step()) {
    }
}

bool Statement::IsNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::Integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::string Statement::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

FieldValue Statement::Value(int column, FieldType type) const
{
    if (IsNull(column)) return {};
    switch (type) {
    case FieldType::AutoIncrement:
    case FieldType::Integer:
        return Integer(column);
    case FieldType::Money:
        return Currency::FromDouble(sqlite3_column_double(statement_, column));
    case FieldType::Text:
        return Text(column);
    }
    return {};
}

FieldValue Statement::StoredValue(int column) const
{
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return Integer(column);
    case SQLITE_FLOAT:
        return Currency::FromDouble(sqlite3_column_double(statement_, column));
    case SQLITE_NULL:
        return {};
    default:
        return Text(column);
    }
}

}  // namespace scholing
