#pragma once
// A statement of the ODBC driver: prepared once, its parameters bound at each execution, its
// rows read whole as they are fetched (the driver holds the result, so a row costs no round
// trip).

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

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
    int ColumnCount() const override { return static_cast<int>(columns_.size()); }
    bool IsNull(int column) const override;
    std::int64_t Integer(int column) const override;
    double Real(int column) const override;
    std::string Text(int column) const override;
    FieldValue StoredValue(int column) const override;

private:
    using Cell = std::variant<std::monostate, std::int64_t, double, std::string>;
    enum class ColumnKind { Integer, Real, Text };

    // One value bound for each "?" the text holds.
    struct Bound {
        FieldValue value;
        std::int64_t integer = 0;
        double real = 0;
        long indicator = 0;
    };

    void Reset() noexcept override;
    void Execute();
    void ReadRow();
    const Cell& CellAt(int column) const;

    OdbcDatabase& database_;
    OdbcStatementText text_;
    void* handle_ = nullptr;
    bool executed_ = false;
    std::vector<FieldValue> values_;      // per parameter
    std::vector<Bound> bound_;            // per "?"
    std::vector<ColumnKind> columns_;     // of the result, once executed
    std::vector<Cell> row_;               // the row fetched last
};

}  // namespace scholing
