#pragma once
// A statement of the ODBC driver: prepared once, its parameters bound at each execution, its
// rows read whole as they are fetched (the driver holds the result, so a row costs no round
// trip). Inside a transaction it goes to the server with what the transaction holds back
// (OdbcBatch), and it is held back itself when run later.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "tablestore/OdbcBatch.h"
#include "tablestore/OdbcStatementText.h"
#include "tablestore/Statement.h"

namespace scholing {

class OdbcDatabase;

class OdbcStatement : public PreparedStatement {
public:
    OdbcStatement(OdbcDatabase& database, OdbcStatementText text, bool kept, const std::string& what);
    ~OdbcStatement() override;

    int ParameterIndex(const char* name) const override;
    int ParameterCount() const override { return static_cast<int>(text_.names.size()); }
    std::string ParameterName(int index) const override;
    void BindAt(int index, const FieldValue& value) override;
    bool Step() override;
    void RunLater() override;
    int ColumnCount() const override { return static_cast<int>(columns_.size()); }
    bool IsNull(int column) const override;
    std::int64_t Integer(int column) const override;
    double Real(int column) const override;
    std::string Text(int column) const override;
    FieldValue StoredValue(int column) const override;

private:
    using Cell = std::variant<std::monostate, std::int64_t, double, std::string>;
    enum class ColumnKind { Integer, Real, Text };

    void Reset() noexcept override;
    void Execute();
    // The values of the "?" in the text, in their order.
    std::vector<FieldValue> SentValues() const;
    // This execution as the transaction would hold it.
    HeldStatement Held() const;
    void ReadRow();
    const Cell& CellAt(int column) const;

    OdbcDatabase& database_;
    OdbcStatementText text_;
    void* handle_ = nullptr;
    // Where the result of the execution is: the statement's own handle, or that of the batch
    // it went with, which it frees at its reset.
    void* results_ = nullptr;
    bool executed_ = false;
    std::vector<FieldValue> values_;      // per parameter
    OdbcParameters parameters_;
    std::vector<ColumnKind> columns_;     // of the result, once executed
    std::vector<Cell> row_;               // the row fetched last
};

}  // namespace scholing
