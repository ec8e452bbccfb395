/*
 * Carries out the calls of PreparedStatement on one compiled SQLite statement: values are bound by
 * position, Step runs it, and the column readers look at the row Step stopped on. Failures of
 * binding and stepping go to the connection's Fail with the action of the current use. Step also
 * tells the connection of commits it made itself, so that they are not taken for another
 * program's.
 */
#include "tablestore/SqliteStatement.h"

#include <sqlite3.h>

#include "tablestore/SqliteDatabase.h"

namespace scholing {

SqliteStatement::SqliteStatement(SqliteDatabase& database, sqlite3_stmt* statement, bool kept, std::string what)
    : PreparedStatement(kept, std::move(what)), database_(database), statement_(statement)
{
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(statement_);
}

// The reset ends the run and lets go of its locks. It leaves bindings in place, so these are
// cleared apart; otherwise a kept statement would carry old values into its next use.
void SqliteStatement::Reset() noexcept
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

int SqliteStatement::ParameterIndex(const char* name) const
{
    return sqlite3_bind_parameter_index(statement_, name);
}

int SqliteStatement::ParameterCount() const
{
    return sqlite3_bind_parameter_count(statement_);
}

std::string SqliteStatement::ParameterName(int index) const
{
    // SQLite gives the name with its prefix, so ":lim" becomes "lim"; for a bare "?" it gives
    // null.
    const char* name = sqlite3_bind_parameter_name(statement_, index);
    return name ? std::string(name + 1) : std::string();
}

void SqliteStatement::BindAt(int index, const FieldValue& value)
{
    int code = SQLITE_OK;
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        code = sqlite3_bind_int64(statement_, index, *number);
    } else if (const auto* money = std::get_if<Currency>(&value)) {
        code = sqlite3_bind_double(statement_, index, money->ToDouble());
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's value may be gone
        // before the first step.
        code = sqlite3_bind_text(statement_, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
        code = sqlite3_bind_null(statement_, index);
    }
    if (code != SQLITE_OK) database_.Fail(What(), code);
}

bool SqliteStatement::Step()
{
    // A write outside a transaction is committed when it is done.
    const bool commits = !sqlite3_stmt_readonly(statement_) && !database_.InTransaction();
    const std::int64_t pagesBefore = commits ? database_.PagesWritten() : 0;
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) {
        // Pages written mean that the file's change counter went up; without this count
        // OtherWritersSinceLastTime would report our own write.
        if (commits && database_.PagesWritten() != pagesBefore) database_.CountOwnCommit();
        return false;
    }
    database_.Fail(What(), code);
}

int SqliteStatement::ColumnCount() const
{
    return sqlite3_column_count(statement_);
}

bool SqliteStatement::IsNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::Integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::Real(int column) const
{
    return sqlite3_column_double(statement_, column);
}

std::string SqliteStatement::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // A null column gives an empty string here; only IsNull tells the two apart.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

FieldValue SqliteStatement::StoredValue(int column) const
{
    // The type is that of the value in this row, not of the column's declaration: one column may
    // give a whole number in one row and text in the next. Blobs come out as text.
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return Integer(column);
    case SQLITE_FLOAT:
        return Currency::FromDouble(Real(column));
    case SQLITE_NULL:
        return {};
    default:
        return Text(column);
    }
}

}  // namespace scholing
