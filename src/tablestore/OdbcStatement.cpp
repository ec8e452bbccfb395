#include "tablestore/OdbcStatement.h"

#include <cstdlib>
#include <cstring>

#include "tablestore/OdbcDatabase.h"

namespace scholing {

using namespace odbc;

OdbcStatement::OdbcStatement(OdbcDatabase& database, OdbcStatementText text, bool kept, const std::string& what)
    : PreparedStatement(kept, what), database_(database), text_(std::move(text)), values_(text_.names.size())
{
    const Api& api = database_.api_;
    if (!Succeeded(api.AllocHandle(HandleStmt, database_.dbc_, &handle_))) {
        handle_ = nullptr;
        database_.Fail(what, HandleDbc, database_.dbc_);
    }
    if (!Succeeded(api.Prepare(handle_, reinterpret_cast<Char*>(text_.text.data()), static_cast<odbc::Integer>(text_.text.size())))) {
        try {
            database_.Fail(what, HandleStmt, handle_);
        } catch (...) {
            api.FreeHandle(HandleStmt, handle_);
            handle_ = nullptr;
            throw;
        }
    }
}

OdbcStatement::~OdbcStatement()
{
    if (handle_) database_.api_.FreeHandle(HandleStmt, handle_);
}

void OdbcStatement::Reset() noexcept
{
    if (executed_) database_.api_.FreeStmt(handle_, Close);
    executed_ = false;
    for (FieldValue& value : values_) value = FieldValue();
    row_.clear();
}

int OdbcStatement::ParameterIndex(const char* name) const
{
    const char* bare = *name == ':' ? name + 1 : name;
    for (std::size_t i = 0; i < text_.names.size(); ++i) {
        if (text_.names[i] == bare) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string OdbcStatement::ParameterName(int index) const
{
    return text_.names.at(static_cast<std::size_t>(index - 1));
}

void OdbcStatement::BindAt(int index, const FieldValue& value)
{
    values_.at(static_cast<std::size_t>(index - 1)) = value;
}

void OdbcStatement::Execute()
{
    const Api& api = database_.api_;
    bound_.assign(text_.markers.size(), Bound());
    for (std::size_t k = 0; k < text_.markers.size(); ++k) {
        Bound& bound = bound_[k];
        bound.value = values_[static_cast<std::size_t>(text_.markers[k])];
        const auto number = static_cast<USmallInt>(k + 1);
        Return code = Success;
        if (const auto* integer = std::get_if<std::int64_t>(&bound.value)) {
            bound.integer = *integer;
            code = api.BindParameter(handle_, number, ParamInput, CSbigint, TypeBigInt, 0, 0, &bound.integer, 0, &bound.indicator);
        } else if (const auto* money = std::get_if<Currency>(&bound.value)) {
            bound.real = money->ToDouble();
            code = api.BindParameter(handle_, number, ParamInput, CDouble, TypeDouble, 0, 0, &bound.real, 0, &bound.indicator);
        } else if (auto* text = std::get_if<std::string>(&bound.value)) {
            bound.indicator = static_cast<Len>(text->size());
            code = api.BindParameter(handle_, number, ParamInput, CChar, TypeVarchar, std::max<ULen>(1, text->size()), 0,
                                     text->data(), static_cast<Len>(text->size()), &bound.indicator);
        } else {
            // A null of no type: the server takes it for what its place needs.
            static char nothing = 0;
            bound.indicator = NullData;
            code = api.BindParameter(handle_, number, ParamInput, CChar, TypeVarchar, 1, 0, &nothing, 0, &bound.indicator);
        }
        if (!Succeeded(code)) database_.Fail(What(), HandleStmt, handle_);
    }
    database_.NoteExecution();
    const Return executed = api.Execute(handle_);
    // Closed at the end of its use even when it failed: the driver keeps its result till then.
    executed_ = true;
    if (!Succeeded(executed) && executed != NoData) database_.Fail(What(), HandleStmt, handle_);
    SmallInt count = 0;
    api.NumResultCols(handle_, &count);
    columns_.clear();
    for (USmallInt column = 1; column <= static_cast<USmallInt>(count); ++column) {
        SmallInt type = 0;
        ULen size = 0;
        SmallInt digits = 0;
        SmallInt nullable = 0;
        Char name[1] = {};
        SmallInt nameLength = 0;
        api.DescribeCol(handle_, column, name, sizeof name, &nameLength, &type, &size, &digits, &nullable);
        switch (type) {
        case TypeInteger:
        case TypeSmallInt:
        case TypeBigInt:
        case TypeTinyInt:
            columns_.push_back(ColumnKind::Integer);
            break;
        case TypeNumeric:
        case TypeDecimal:
        case TypeFloat:
        case TypeReal:
        case TypeDouble:
            columns_.push_back(ColumnKind::Real);
            break;
        default:
            columns_.push_back(ColumnKind::Text);
        }
    }
    if (text_.writes) {
        Len rows = 0;
        api.RowCount(handle_, &rows);
        database_.NoteWrite(text_.writtenTable, rows);
    }
}

bool OdbcStatement::Step()
{
    if (!executed_) Execute();
    if (columns_.empty()) return false;
    const Return fetched = database_.api_.Fetch(handle_);
    if (fetched == NoData) return false;
    if (!Succeeded(fetched)) database_.Fail(What(), HandleStmt, handle_);
    ReadRow();
    return true;
}

void OdbcStatement::ReadRow()
{
    const Api& api = database_.api_;
    row_.assign(columns_.size(), Cell());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const auto column = static_cast<USmallInt>(i + 1);
        Len indicator = 0;
        Return code = Success;
        switch (columns_[i]) {
        case ColumnKind::Integer: {
            std::int64_t value = 0;
            code = api.GetData(handle_, column, CSbigint, &value, 0, &indicator);
            if (Succeeded(code) && indicator != NullData) row_[i] = value;
            break;
        }
        case ColumnKind::Real: {
            double value = 0;
            code = api.GetData(handle_, column, CDouble, &value, 0, &indicator);
            if (Succeeded(code) && indicator != NullData) row_[i] = value;
            break;
        }
        case ColumnKind::Text: {
            // In pieces: each call gives what follows, its last byte the terminating zero.
            std::string text;
            char piece[1024];
            while (true) {
                code = api.GetData(handle_, column, CChar, piece, sizeof piece, &indicator);
                if (code == NoData || !Succeeded(code) || indicator == NullData) break;
                const bool whole = code == Success;
                text += whole ? std::string(piece, static_cast<std::size_t>(indicator)) : std::string(piece);
                if (whole) break;
            }
            if (code == NoData || (Succeeded(code) && indicator != NullData)) row_[i] = std::move(text);
            if (code == NoData) code = Success;
            break;
        }
        }
        if (!Succeeded(code)) database_.Fail(What(), HandleStmt, handle_);
    }
}

const OdbcStatement::Cell& OdbcStatement::CellAt(int column) const
{
    static const Cell none;
    const auto index = static_cast<std::size_t>(column);
    return index < row_.size() ? row_[index] : none;
}

bool OdbcStatement::IsNull(int column) const
{
    return std::holds_alternative<std::monostate>(CellAt(column));
}

std::int64_t OdbcStatement::Integer(int column) const
{
    const Cell& cell = CellAt(column);
    if (const auto* integer = std::get_if<std::int64_t>(&cell)) return *integer;
    if (const auto* real = std::get_if<double>(&cell)) return static_cast<std::int64_t>(*real);
    if (const auto* text = std::get_if<std::string>(&cell)) return std::strtoll(text->c_str(), nullptr, 10);
    return 0;
}

double OdbcStatement::Real(int column) const
{
    const Cell& cell = CellAt(column);
    if (const auto* real = std::get_if<double>(&cell)) return *real;
    if (const auto* integer = std::get_if<std::int64_t>(&cell)) return static_cast<double>(*integer);
    if (const auto* text = std::get_if<std::string>(&cell)) return std::strtod(text->c_str(), nullptr);
    return 0;
}

std::string OdbcStatement::Text(int column) const
{
    const Cell& cell = CellAt(column);
    if (const auto* text = std::get_if<std::string>(&cell)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&cell)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&cell)) return std::to_string(*real);
    return {};
}

FieldValue OdbcStatement::StoredValue(int column) const
{
    const Cell& cell = CellAt(column);
    if (const auto* integer = std::get_if<std::int64_t>(&cell)) return *integer;
    if (const auto* real = std::get_if<double>(&cell)) return Currency::FromDouble(*real);
    if (const auto* text = std::get_if<std::string>(&cell)) return *text;
    return {};
}

}  // namespace scholing
