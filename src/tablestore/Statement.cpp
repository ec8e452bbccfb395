/*
 * Ties the use of a prepared statement to the life of a Statement object, and adds binding by name
 * and reading by field type.
 */
#include "tablestore/Statement.h"

#include <stdexcept>
#include <utility>

namespace scholing {

// The source is left with null, so the use is ended once, by the last holder.
Statement::Statement(Statement&& other) noexcept : prepared_(std::exchange(other.prepared_, nullptr)) {}

Statement::~Statement()
{
    if (prepared_) prepared_->EndUse();
}

void Statement::Bind(const char* name, const FieldValue& value)
{
    const int index = prepared_->ParameterIndex(name);
    // Our own statement texts always hold the parameters they are given.
    if (index == 0) throw std::logic_error(std::string("statement without parameter ") + name);
    prepared_->BindAt(index, value);
}

void Statement::Run()
{
    while (Step()) {
    }
}

FieldValue Statement::Value(int column, FieldType type) const
{
    // Asked first, because the typed readers would turn a null into 0 or an empty text.
    if (IsNull(column)) return {};
    switch (type) {
    case FieldType::AutoIncrement:
    case FieldType::Integer:
        return Integer(column);
    case FieldType::Money:
        return Currency::FromDouble(prepared_->Real(column));
    case FieldType::Text:
        return Text(column);
    }
    return {};
}

}  // namespace scholing
