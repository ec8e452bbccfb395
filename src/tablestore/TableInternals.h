#pragma once
// What the files of the record set share beyond its header: the post kept for a transaction's
// rollback, the text helpers, and the debug check at the end of each change of state.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tablestore/StoredTable.h"
#include "tablestore/Table.h"

namespace scholing {

// What a post inside a transaction wrote and where the set stood before it, so that the post
// can be undone in the set when the transaction rolls back.
struct Table::PostInTransaction {
    Transaction* in = nullptr;
    std::int64_t written = 0;  // the rowid
    DataSetState state = DataSetState::Insert;
    std::vector<FieldValue> buffer;
    std::vector<bool> assigned;
    bool appending = false;
    bool bof = true;
    bool eof = true;
    std::optional<StoredRow> at;  // the current row before the post
};

// Field names are ASCII; looked up for every field a row is read by, so no locale call per letter.
inline bool SameFieldName(const std::string& a, const std::string& b)
{
    const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return x == y || fold(x) == fold(y); });
}

inline const FieldValue& NullValue()
{
    static const FieldValue none;
    return none;
}

inline bool IsNullValue(const FieldValue& value)
{
    return std::holds_alternative<std::monostate>(value);
}

// The end of the outermost change of state that the scope of one holds: a set on no row is at
// both ends; in a Debug build the set's own consistency (Table::CheckInvariants) is checked
// then, as SQLite's integrity asserts run, and an inconsistency stops the program. A change
// that a failure broke off is not checked.
class StateChange {
public:
    explicit StateChange(Table& table);
    ~StateChange();
    StateChange(const StateChange&) = delete;
    StateChange& operator=(const StateChange&) = delete;

private:
    Table& table_;
    int exceptions_;  // in flight when the change began
};

}  // namespace scholing
