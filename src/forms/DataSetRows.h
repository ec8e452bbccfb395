/*
 * Implements the row interface on top of a data link, holding nothing but a reference to that
 * link. Since the set is asked of the link at each call, a link that gets another set needs no
 * notice here.
 */
#pragma once
// A grid's rows (GridRows.h) as the record set of its data link has them.

#include "forms/GridRows.h"

namespace scholing {

class DataLink;

class DataSetRows final : public GridRows {
public:
    explicit DataSetRows(const DataLink& link) : link_(link) {}

    bool Active() const override;
    int RowCount() const override;
    int CurrentRow() const override;
    bool IsEmpty() const override;
    bool Browsing() const override;
    bool Editing() const override;
    bool Inserting() const override;
    bool Modified() const override;
    void First() override;
    void Last() override;
    void Prior() override;
    void Next() override;
    void MoveBy(int distance) override;
    void MoveToRow(int row) override;
    void Append() override;
    void Insert() override;
    void Delete() override;
    void Cancel() override;
    Field* FindField(const std::string& name) const override;
    void WithRowShown(int row, const std::function<void()>& draw) override;

private:
    // Not owned: the link must outlive this object, as it is used in each call.
    const DataLink& link_;
};

}  // namespace scholing
