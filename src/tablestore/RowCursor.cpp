/*
 * Keeps a current row and a window of consecutive rows around or near it, and answers moves from
 * that window when it can. Otherwise it reads up to Block rows before or after the current row,
 * and TakeForward or TakeBackward makes them the new window. Public calls that use kept rows or
 * numbers first pass DropWhenStale, which empties the window after a write but leaves the current
 * row, so the next read can start from it. Ordinals count from 0 and may stay unknown until
 * Ordinal is asked for.
 */
#include "tablestore/RowCursor.h"

#include <algorithm>
#include <utility>

#include "tablestore/Database.h"

namespace scholing {

RowCursor::RowCursor(StoredTable& table, Database& database) : table_(table), database_(database) {}

void RowCursor::DropWhenStale()
{
    const Database::ChangeStamp stamp = database_.ChangeCount(table_.SqlName());
    if (stamp == stamp_) return;
    Forget();
    stamp_ = stamp;
}

void RowCursor::Forget()
{
    // The current row and the stamp stay: the position outlives its neighbours, and its ordinal is
    // worked out again on request.
    window_.clear();
    windowStart_.reset();
    windowAtStart_ = false;
    windowAtEnd_ = false;
    count_.reset();
    ordinal_.reset();
}

void RowCursor::Reset()
{
    current_.reset();
    Forget();
}

int RowCursor::InWindow(std::int64_t rowid) const
{
    for (std::size_t i = 0; i < window_.size(); ++i) {
        if (window_[i].rowid == rowid) return static_cast<int>(i);
    }
    return -1;
}

// rows: in the set's order, as a query limited to Block returned them.
void RowCursor::TakeForward(std::vector<StoredRow> rows, std::optional<int> start, bool atStart)
{
    window_ = std::move(rows);
    windowStart_ = start;
    windowAtStart_ = atStart;
    // Fewer rows than asked for means the set ran out. A full block leaves the end open, even when
    // the set happens to stop there.
    windowAtEnd_ = window_.size() < static_cast<std::size_t>(Block);
    // With both ends in the window its size is the count: 20 rows read from the top give a count
    // of 20 without a query.
    if (windowAtStart_ && windowAtEnd_) count_ = static_cast<int>(window_.size());
}

// rows: nearest first, going backwards; the first of them at ordinal `last` when known.
void RowCursor::TakeBackward(std::vector<StoredRow> rows, std::optional<int> last, bool atEnd)
{
    const int n = static_cast<int>(rows.size());
    std::reverse(rows.begin(), rows.end());
    window_ = std::move(rows);
    windowAtStart_ = n < Block;
    windowAtEnd_ = atEnd;
    windowStart_.reset();
    if (last) {
        // The window now runs upwards, so its front lies n - 1 below the last: 32 rows ending at
        // ordinal 99 start at 68.
        windowStart_ = *last - (n - 1);
    } else if (windowAtStart_) {
        windowStart_ = 0;
    }
    if (windowAtStart_ && windowAtEnd_) count_ = n;
}

bool RowCursor::First()
{
    DropWhenStale();
    // The rows just read from the top serve again; nothing was written since.
    if (windowAtStart_ && windowStart_ == 0 && !window_.empty()) {
        current_ = window_.front();
        ordinal_ = 0;
        return true;
    }
    auto rows = table_.First(Block, 0);
    if (rows.empty()) {
        Reset();
        // Set after Reset, which clears the count as well.
        count_ = 0;
        return false;
    }
    TakeForward(std::move(rows), 0, true);
    current_ = window_.front();
    ordinal_ = 0;
    return true;
}

bool RowCursor::Last()
{
    DropWhenStale();
    auto rows = table_.Last(Block);
    if (rows.empty()) {
        Reset();
        count_ = 0;
        return false;
    }
    std::optional<int> last;
    // Only a count already kept is used, as asking for one would cost a query. Without it a full
    // block stays unplaced, while a shorter one starts at 0.
    if (count_) last = *count_ - 1;
    TakeBackward(std::move(rows), last, true);
    current_ = window_.back();
    ordinal_.reset();
    if (windowStart_) ordinal_ = *windowStart_ + static_cast<int>(window_.size()) - 1;
    return true;
}

RowCursor::Move RowCursor::MoveBy(int distance)
{
    DropWhenStale();
    if (!current_ || distance == 0) return {};
    const int size = static_cast<int>(window_.size());
    const int at = InWindow(current_->rowid);
    const auto place = [&](int index) {
        // The old ordinal moves along by the difference in index; the window's start serves only
        // when it was unknown.
        const std::optional<int> ordinal = ordinal_;
        current_ = window_[static_cast<std::size_t>(index)];
        ordinal_.reset();
        if (ordinal) {
            ordinal_ = *ordinal + (index - at);
        } else if (windowStart_) {
            ordinal_ = *windowStart_ + index;
        }
    };
    if (at >= 0) {
        const int target = at + distance;
        if (target >= 0 && target < size) {
            place(target);
            return {true, false};
        }
        // Past a known end the move stops at the last row. In a closed window of 20 rows, 5 on
        // from index 17 lands on 19 and reports both moved and atEnd; from 19 itself it reports
        // only atEnd.
        if (distance > 0 && windowAtEnd_) {
            place(size - 1);
            return {at != size - 1, true};
        }
        if (distance < 0 && windowAtStart_) {
            place(0);
            return {at != 0, true};
        }
    }

    const std::optional<int> ordinal = ordinal_;
    const std::int64_t before = current_->rowid;
    if (distance > 0) {
        // The rows in between are skipped by the query: 40 on from ordinal 10 skips 39 rows, and
        // the first one read is ordinal 50.
        auto rows = table_.After(*current_, Block, distance - 1);
        if (rows.empty()) {
            if (distance == 1) {
                // Nothing follows the current row, so if it closes the window, the window's end is
                // now known and the next step needs no query.
                if (at >= 0 && at == size - 1) windowAtEnd_ = true;
                return {false, true};
            }
            const bool any = Last();
            // A longer jump ends on the last row, and the rowids tell whether that is another one.
            // A set found empty counts as moved too, since Last has then dropped the position.
            return {!any || current_->rowid != before, true};
        }
        std::optional<int> start;
        if (ordinal) start = *ordinal + distance;
        TakeForward(std::move(rows), start, false);
        current_ = window_.front();
        ordinal_ = start;
        return {true, false};
    }
    // The mirror of the forward read: 40 back from ordinal 50 skips 39 rows, and the nearest one
    // read is ordinal 10. After the reversal that row is the window's back.
    auto rows = table_.Before(*current_, Block, -distance - 1);
    if (rows.empty()) {
        if (distance == -1) {
            if (at == 0) windowAtStart_ = true;
            return {false, true};
        }
        const bool any = First();
        return {!any || current_->rowid != before, true};
    }
    std::optional<int> last;
    if (ordinal) last = *ordinal + distance;
    TakeBackward(std::move(rows), last, false);
    current_ = window_.back();
    ordinal_ = windowStart_ ? std::optional<int>(*windowStart_ + static_cast<int>(window_.size()) - 1) : std::nullopt;
    return {true, false};
}

bool RowCursor::Load(int ordinal)
{
    const auto held = [&] {
        return windowStart_ && ordinal >= *windowStart_ && ordinal < *windowStart_ + static_cast<int>(window_.size());
    };
    if (ordinal < 0) return false;
    if (held()) return true;
    if (!current_) return false;
    // A miss may come from an ordinal kept from before another program's write: counted
    // anew, once.
    for (int attempt = 0; attempt < 2 && !held(); ++attempt) {
        // This also drops the kept ordinal, so that Ordinal below has to work it out again.
        if (attempt > 0) Forget();
        // From the current row, whose key finds its neighbours without a scan from the top.
        const int at = Ordinal();
        if (ordinal > at) {
            // Skips just enough for the wanted row to close the block: from ordinal 10 to 60 it
            // skips 18 rows and reads 29 to 60.
            const int skip = std::max(0, ordinal - at - Block);
            TakeForward(table_.After(*current_, Block, skip), at + 1 + skip, false);
        } else {
            const int skip = std::max(0, at - ordinal - Block);
            TakeBackward(table_.Before(*current_, Block, skip), at - 1 - skip, false);
        }
    }
    return held();
}

bool RowCursor::MoveTo(int ordinal)
{
    DropWhenStale();
    if (current_ && Ordinal() == ordinal) return true;
    if (!Load(ordinal)) return false;
    // Load returned true, so the window's start is known and the ordinal lies inside it. After a
    // failed Load the window may have changed, but the current row has not.
    current_ = window_[static_cast<std::size_t>(ordinal - *windowStart_)];
    ordinal_ = ordinal;
    return true;
}

std::optional<StoredRow> RowCursor::Peek(int ordinal)
{
    DropWhenStale();
    if (current_ && Ordinal() == ordinal) return *current_;
    if (!Load(ordinal)) return std::nullopt;
    // A copy. The window may have moved away from the current row by now, which is why InWindow
    // can return -1 for it.
    return window_[static_cast<std::size_t>(ordinal - *windowStart_)];
}

bool RowCursor::MoveToKey(const FieldValue& key)
{
    DropWhenStale();
    // Rows read from the top serve when the key's row is among them: it is the first there is.
    std::optional<StoredRow> row;
    const auto keyField = table_.KeyField();
    if (windowAtStart_ && keyField && !std::holds_alternative<std::monostate>(key)) {
        const auto found = std::find_if(window_.begin(), window_.end(), [&](const StoredRow& r) { return r.values[*keyField] == key; });
        if (found != window_.end()) row = *found;
    }
    if (!row) row = table_.FindKey(key);
    if (!row) return false;
    // Looked up before the row is moved from. Outside a placed window the ordinal stays unknown
    // until asked for.
    const int at = InWindow(row->rowid);
    current_ = std::move(*row);
    ordinal_.reset();
    if (at >= 0 && windowStart_) ordinal_ = *windowStart_ + at;
    return true;
}

void RowCursor::Settle(const StoredRow& row)
{
    DropWhenStale();
    if (auto found = table_.Find(row.rowid)) {
        const int at = InWindow(found->rowid);
        current_ = std::move(*found);
        ordinal_.reset();
        if (at >= 0 && windowStart_) ordinal_ = *windowStart_ + at;
        return;
    }
    // The row is gone (or left the restriction): the first row after where it stood.
    auto rows = table_.After(row, Block, 0);
    if (!rows.empty()) {
        TakeForward(std::move(rows), std::nullopt, false);
        current_ = window_.front();
        ordinal_.reset();
        return;
    }
    // Nothing follows either; on an empty set Last clears the position.
    Last();
}

void RowCursor::SettleOn(StoredRow row)
{
    DropWhenStale();
    const int at = InWindow(row.rowid);
    current_ = std::move(row);
    ordinal_.reset();
    if (at >= 0 && windowStart_) ordinal_ = *windowStart_ + at;
}

void RowCursor::Place(StoredRow row)
{
    Forget();
    current_ = std::move(row);
}

int RowCursor::Count()
{
    DropWhenStale();
    if (!count_) count_ = table_.Count();
    return *count_;
}

int RowCursor::Ordinal()
{
    DropWhenStale();
    if (!current_) return -1;
    if (ordinal_) return *ordinal_;
    const int at = InWindow(current_->rowid);
    // A window that ends at the last row is placed by the count, which a grid asks for anyway.
    if (at >= 0 && !windowStart_ && windowAtEnd_) windowStart_ = Count() - static_cast<int>(window_.size());
    // The number of rows before the current one is its ordinal, as ordinals start at 0.
    ordinal_ = (at >= 0 && windowStart_) ? *windowStart_ + at : table_.CountBefore(*current_);
    return *ordinal_;
}

}  // namespace scholing
