/*
 * Runs one prepared statement on the server and hands out its rows. Bound values wait in values_
 * until the first Step, which executes the statement, either alone on its own handle or behind the
 * transaction's held statements on the batch's handle; results_ tells which. Each Step then
 * fetches a row and reads it into row_, from which the getters convert. Executing again takes a
 * Reset first, since executed_ stays set until then. RunLater inside a transaction skips this path
 * and hands a copy of text and values to the database.
 */
#include "tablestore/OdbcStatement.h"

#include <cstdlib>
#include <cstring>

#include "tablestore/OdbcDatabase.h"

namespace scholing {

using namespace odbc;

// values_ takes its size from text_, not from the argument, which has been moved from by then;
// this relies on text_ being declared before values_.
OdbcStatement::OdbcStatement(OdbcDatabase& database, OdbcStatementText text, bool kept, const std::string& what)
    : PreparedStatement(kept, what), database_(database), text_(std::move(text)), values_(text_.names.size())
{
    const Api& api = database_.api_;
    if (!Succeeded(api.AllocHandle(HandleStmt, database_.dbc_, &handle_))) {
        handle_ = nullptr;
        // There is no statement handle to ask, so the error is read from the connection.
        database_.Fail(what, HandleDbc, database_.dbc_);
    }
    if (!Succeeded(api.Prepare(handle_, reinterpret_cast<Char*>(text_.text.data()), static_cast<odbc::Integer>(text_.text.size())))) {
        // A destructor does not run when its constructor throws, so the handle is freed here,
        // after Fail has read the error from it.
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
    // results_ can be the same handle as handle_, which may be freed only once.
    if (results_ && results_ != handle_) database_.api_.FreeHandle(HandleStmt, results_);
    if (handle_) database_.api_.FreeHandle(HandleStmt, handle_);
}

void OdbcStatement::Reset() noexcept
{
    const Api& api = database_.api_;
    // Closing drops the open result but keeps the prepared text, so the next execution needs no
    // new Prepare. It has to precede the freeing of a batch's handle.
    if (executed_) api.FreeStmt(results_, Close);
    if (results_ && results_ != handle_) api.FreeHandle(HandleStmt, results_);
    results_ = nullptr;
    executed_ = false;
    // A parameter not bound in the next use then goes out as an empty FieldValue, not with its
    // previous value.
    for (FieldValue& value : values_) value = FieldValue();
    row_.clear();
}

int OdbcStatement::ParameterIndex(const char* name) const
{
    // The name matches with or without its colon. Indexes count from 1, which leaves 0 for an
    // unknown name.
    const char* bare = *name == ':' ? name + 1 : name;
    for (std::size_t i = 0; i < text_.names.size(); ++i) {
        if (text_.names[i] == bare) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string OdbcStatement::ParameterName(int index) const
{
    // Index 0 wraps to a huge number, so at() throws instead of reading outside the list.
    return text_.names.at(static_cast<std::size_t>(index - 1));
}

void OdbcStatement::BindAt(int index, const FieldValue& value)
{
    values_.at(static_cast<std::size_t>(index - 1)) = value;
}

std::vector<FieldValue> OdbcStatement::SentValues() const
{
    std::vector<FieldValue> values;
    // A parameter used twice is sent twice: for ":a, :b, :a" the markers are 0, 1, 0, so the
    // values 5 and 7 go out as 5, 7, 5.
    for (const int marker : text_.markers) values.push_back(values_[static_cast<std::size_t>(marker)]);
    return values;
}

HeldStatement OdbcStatement::Held() const
{
    HeldStatement held;
    held.text = text_.text;
    held.values = SentValues();
    held.what = What();
    held.writes = text_.writes;
    held.writtenTable = text_.writtenTable;
    // Taken now, because savepoints can open or close before the statement is sent.
    held.depth = database_.depth_;
    return held;
}

void OdbcStatement::RunLater()
{
    if (!database_.InTransaction()) {
        PreparedStatement::RunLater();
        return;
    }
    database_.Hold(Held());
}

void OdbcStatement::Execute()
{
    const Api& api = database_.api_;
    if (database_.Holding()) {
        // What is held was run earlier and must reach the server first, so this statement goes
        // along with it and handle_ stays unused.
        results_ = database_.SendHeld(Held());
        executed_ = true;
    } else {
        if (!parameters_.Bind(api, handle_, SentValues())) database_.Fail(What(), HandleStmt, handle_);
        // Counted before the call, so that a failed execution is a round trip too and marks the
        // transaction as seen by the server.
        database_.NoteExecution();
        const Return executed = api.Execute(handle_);
        // Closed at the end of its use even when it failed: the driver keeps its result till then.
        results_ = handle_;
        executed_ = true;
        // ODBC answers NoData when an UPDATE or DELETE matched no rows, which is no failure.
        if (!Succeeded(executed) && executed != NoData) database_.Fail(What(), HandleStmt, handle_);
    }
    SmallInt count = 0;
    // A statement without a result has 0 columns; columns_ then stays empty, and Step takes that
    // as the end.
    api.NumResultCols(results_, &count);
    columns_.clear();
    for (USmallInt column = 1; column <= static_cast<USmallInt>(count); ++column) {
        SmallInt type = 0;
        ULen size = 0;
        SmallInt digits = 0;
        SmallInt nullable = 0;
        // The name is not wanted, so one byte is enough; the driver cuts it off and the call still
        // gives the type.
        Char name[1] = {};
        SmallInt nameLength = 0;
        api.DescribeCol(results_, column, name, sizeof name, &nameLength, &type, &size, &digits, &nullable);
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
        api.RowCount(results_, &rows);
        database_.NoteWrite(text_.writtenTable, rows);
    }
}

bool OdbcStatement::Step()
{
    if (!executed_) Execute();
    // A write ends here on its first Step, already executed; further calls return false without
    // running it again.
    if (columns_.empty()) return false;
    const Return fetched = database_.api_.Fetch(results_);
    if (fetched == NoData) return false;
    if (!Succeeded(fetched)) database_.Fail(What(), HandleStmt, results_);
    // The whole row is copied because ODBC drivers need not give a column twice or out of order,
    // while the getters may be called in any order.
    ReadRow();
    return true;
}

void OdbcStatement::ReadRow()
{
    const Api& api = database_.api_;
    // Each cell starts as null and stays so unless a value arrives.
    row_.assign(columns_.size(), Cell());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const auto column = static_cast<USmallInt>(i + 1);
        Len indicator = 0;
        Return code = Success;
        switch (columns_[i]) {
        case ColumnKind::Integer: {
            std::int64_t value = 0;
            code = api.GetData(results_, column, CSbigint, &value, 0, &indicator);
            if (Succeeded(code) && indicator != NullData) row_[i] = value;
            break;
        }
        case ColumnKind::Real: {
            double value = 0;
            code = api.GetData(results_, column, CDouble, &value, 0, &indicator);
            if (Succeeded(code) && indicator != NullData) row_[i] = value;
            break;
        }
        case ColumnKind::Text: {
            // In pieces: each call gives what follows, its last byte the terminating zero.
            std::string text;
            // Holds 1023 bytes of text and the zero. A value of 2000 bytes comes as 1023 with a
            // truncation notice, then 977 with Success.
            char piece[1024];
            while (true) {
                code = api.GetData(results_, column, CChar, piece, sizeof piece, &indicator);
                if (code == NoData || !Succeeded(code) || indicator == NullData) break;
                const bool whole = code == Success;
                // Only for the last piece is the indicator sure to be the length in the buffer;
                // for a cut one it may be all that remained, or unknown, so the piece is read up
                // to its zero.
                text += whole ? std::string(piece, static_cast<std::size_t>(indicator)) : std::string(piece);
                if (whole) break;
            }
            if (code == NoData || (Succeeded(code) && indicator != NullData)) row_[i] = std::move(text);
            if (code == NoData) code = Success;
            break;
        }
        }
        if (!Succeeded(code)) database_.Fail(What(), HandleStmt, results_);
    }
}

const OdbcStatement::Cell& OdbcStatement::CellAt(int column) const
{
    static const Cell none;
    // A negative column becomes a huge index, so it gives the empty cell like one past the end, or
    // any column before the first row.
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
    // Cuts toward zero: 3.9 gives 3 and -3.9 gives -3. Null gives 0, so only IsNull can tell the
    // two apart.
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
    // Always six decimals: 2.5 becomes "2.500000".
    if (const auto* real = std::get_if<double>(&cell)) return std::to_string(*real);
    return {};
}

FieldValue OdbcStatement::StoredValue(int column) const
{
    const Cell& cell = CellAt(column);
    if (const auto* integer = std::get_if<std::int64_t>(&cell)) return *integer;
    // Floating-point and numeric columns alike come back as Currency, not as double.
    if (const auto* real = std::get_if<double>(&cell)) return Currency::FromDouble(*real);
    if (const auto* text = std::get_if<std::string>(&cell)) return *text;
    return {};
}

}  // namespace scholing
