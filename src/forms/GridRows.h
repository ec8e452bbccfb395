#pragma once
// What a data grid knows of the rows it shows, in the manner of an item model: how many there
// are, which one is current, moving and changing the current one, the texts of a row while it
// is drawn, and the state of a pending change. The record set stays behind it, so the grid
// reads and moves rows through this alone. With no open set there are no rows and nothing is
// current; a move or change asked of a closed set is refused as the set refuses it.

#include <functional>
#include <string>

namespace scholing {

class Field;

class GridRows {
public:
    virtual ~GridRows() = default;

    // The set behind the grid is open.
    virtual bool Active() const = 0;
    // Rows 0 .. RowCount()-1, a pending new row counted at its place; 0 while closed.
    virtual int RowCount() const = 0;
    virtual int CurrentRow() const = 0;  // -1 without a current row
    // No stored row; a pending new row does not count.
    virtual bool IsEmpty() const = 0;

    // The current row's change: none (browsing), a change of a stored row or a new row
    // (editing), and whether anything was set in it.
    virtual bool Browsing() const = 0;
    virtual bool Editing() const = 0;
    virtual bool Inserting() const = 0;
    virtual bool Modified() const = 0;

    // Moves, each ending a pending change first as the set's moves do; nothing without a set.
    virtual void First() = 0;
    virtual void Last() = 0;
    virtual void Prior() = 0;
    virtual void Next() = 0;
    virtual void MoveBy(int distance) = 0;
    virtual void MoveToRow(int row) = 0;
    // A new row after the last one or before the current one; the current row gone.
    virtual void Append() = 0;
    virtual void Insert() = 0;
    virtual void Delete() = 0;
    // The pending change dropped.
    virtual void Cancel() = 0;

    // The field of that name; null while closed or for a name the set has not.
    virtual Field* FindField(const std::string& name) const = 0;
    // Runs draw while the fields read the values of row, which stays where it is: the current
    // row shows its pending change, another row what is stored.
    virtual void WithRowShown(int row, const std::function<void()>& draw) = 0;
};

}  // namespace scholing
