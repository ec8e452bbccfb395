#pragma once
// The position of a record set among its stored rows, with a window of neighbouring rows kept
// so that reading a household row by row costs one query.
//
// Guarantees:
// - Only the rows a move or a view needs are read, a window of at most Block rows at a time,
//   found from the current row's key (no scan from the top of the table).
// - Counts and ordinals come from the engine, only when asked for, and are kept.
// - Everything kept (rows, count, ordinal) is dropped as soon as a row of the table is
//   written through the connection (or the connection cannot tell which table it wrote, or
//   rolls back), so a move never shows a row older than the last write made through it.
//   Writes by other programs become visible at the next read of a window (or a refresh).

#include <cstdint>
#include <optional>
#include <vector>

#include "tablestore/Database.h"
#include "tablestore/StoredTable.h"

namespace scholing {

class RowCursor {
public:
    // A grid's screen of lines at any size the window takes (12 at the design size), and no
    // more: a window read costs in proportion to its rows.
    static constexpr int Block = 32;

    RowCursor(StoredTable& table, Database& database);

    bool OnRow() const { return current_.has_value(); }
    const StoredRow& Current() const { return *current_; }

    struct Move {
        bool moved = false;   // the current row changed
        bool atEnd = false;   // fewer rows than asked for were there
    };

    // False on an empty set.
    bool First();
    bool Last();
    Move MoveBy(int distance);
    // False when there is no row at the ordinal; the position then stays.
    bool MoveTo(int ordinal);
    bool MoveToKey(const FieldValue& key);
    // After a write or a refresh: to the row with that rowid, else to the first row after
    // where it stood, else to the last row, else nowhere.
    void Settle(const StoredRow& row);
    // On the stored row a write gave back, as Settle would find it.
    void SettleOn(StoredRow row);
    // On a row as it was written, when reading it back failed; nothing else is kept.
    void Place(StoredRow row);
    // Forgets the position and every kept row (the order or restriction changed).
    void Reset();
    // Forgets the kept rows, count and ordinal, keeping the position.
    void Forget();

    int Count();
    int Ordinal();  // of the current row; -1 when not on a row
    // The row at an ordinal, leaving the position as it is.
    std::optional<StoredRow> Peek(int ordinal);

private:
    void DropWhenStale();
    int InWindow(std::int64_t rowid) const;   // index in the window, or -1
    bool Load(int ordinal);                    // makes the window hold the ordinal
    void TakeForward(std::vector<StoredRow> rows, std::optional<int> start, bool atStart);
    void TakeBackward(std::vector<StoredRow> rows, std::optional<int> last, bool atEnd);

    StoredTable& table_;
    Database& database_;
    std::optional<StoredRow> current_;
    std::optional<int> ordinal_;      // of current_, when known
    std::optional<int> count_;        // rows in the set, when known
    std::vector<StoredRow> window_;   // consecutive rows in the set's order
    std::optional<int> windowStart_;  // ordinal of window_.front(), when known
    bool windowAtStart_ = false;      // window_.front() is the first row
    bool windowAtEnd_ = false;        // window_.back() is the last row
    Database::ChangeStamp stamp_;     // the table's changes the kept rows belong to
};

}  // namespace scholing
