/*
 * Answers for one column's field, size and look. Width, alignment, title font and title colour are
 * optional, and an unset one is worked out at each call from the field or the grid, so it follows
 * their changes. The field is looked up by name each time and no pointer to it is kept. A new
 * width or title font goes through the grid's ColumnsChanged, which also moves the cell editor;
 * alignment and colour need only a repaint.
 */
#include "forms/DBGridColumn.h"

#include <algorithm>
#include <cmath>

#include "forms/DBGrid.h"
#include "tablestore/Field.h"

namespace scholing {

DBGridColumn::DBGridColumn(DBGrid& grid, std::string fieldName, int designIndex)
    : grid_(grid), fieldName_(std::move(fieldName)), designIndex_(designIndex)
{
}

Field* DBGridColumn::GetField() const
{
    return grid_.Rows().FindField(fieldName_);
}

int DBGridColumn::Index() const
{
    for (int i = 0; i < grid_.ColumnCount(); ++i)
        if (&grid_.Column(i) == this) return i;
    return -1;
}

int DBGridColumn::Width() const
{
    return width_ ? *width_ : DefaultWidth();
}

int DBGridColumn::DefaultWidth() const
{
    // As many characters as the field usually shows: a text field its size, a number ten.
    int characters = 10;
    if (const Field* field = GetField(); field && field->DataType() == FieldType::Text) characters = field->Size();
    const int cells = grid_.MeasureText(std::string(static_cast<std::size_t>(characters), '0'), grid_.GetFont()).width;
    const int title = grid_.MeasureText(TitleCaption(), TitleFont()).width;
    // The 4 leaves the 2-pixel margin on both sides. A text field of size 20 whose zeros measure
    // 140 pixels gives 144, unless the title is wider.
    return std::max(cells, title) + 4;
}

void DBGridColumn::SetWidth(int width)
{
    // A width of 0 is kept as a set width and does not bring back the default.
    width_ = std::max(0, width);
    grid_.ColumnsChanged();
}

TextAlign DBGridColumn::Alignment() const
{
    if (alignment_) return *alignment_;
    if (const Field* field = GetField()) {
        switch (field->GetAlignment()) {
        case scholing::Alignment::Left: return TextAlign::Left;
        case scholing::Alignment::Right: return TextAlign::Right;
        case scholing::Alignment::Center: return TextAlign::Center;
        }
    }
    return TextAlign::Left;
}

void DBGridColumn::SetAlignment(TextAlign alignment)
{
    alignment_ = alignment;
    grid_.Invalidate();
}

void DBGridColumn::SetTitleAlignment(TextAlign alignment)
{
    titleAlignment_ = alignment;
    grid_.Invalidate();
}

const Font& DBGridColumn::TitleFont() const
{
    return titleFont_ ? *titleFont_ : grid_.TitleFont();
}

void DBGridColumn::SetTitleFont(const Font& font)
{
    titleFont_ = font;
    grid_.ColumnsChanged();
}

Color DBGridColumn::TitleColor() const
{
    return titleColor_ ? *titleColor_ : grid_.FixedColor();
}

void DBGridColumn::SetTitleColor(Color color)
{
    titleColor_ = color;
    grid_.Invalidate();
}

void DBGridColumn::ScaleTitleFont(double ratio)
{
    // The shared title font is scaled by the grid; scaling here too would apply the ratio twice.
    if (!titleFont_) return;
    titleFont_->height = static_cast<int>(std::lround(titleFont_->height * ratio));
}

}  // namespace scholing
