#pragma once
// One column of a data grid: the field it shows, its width and alignment, and its title.
// Without a width of its own a column is as wide as its field's usual text or its title,
// whichever is wider; without an alignment it takes its field's.

#include <optional>
#include <string>

#include "base/Color.h"
#include "forms/Control.h"
#include "forms/Font.h"

namespace scholing {

class DBGrid;
class Field;

class DBGridColumn {
public:
    DBGridColumn(DBGrid& grid, std::string fieldName, int designIndex);

    DBGrid& Grid() const { return grid_; }
    const std::string& FieldName() const { return fieldName_; }
    // The field on the grid's open set; null while it is closed.
    Field* GetField() const;
    // Where the column stands now.
    int Index() const;
    // Where it was added, which a move does not change.
    int DesignIndex() const { return designIndex_; }

    int Width() const;
    void SetWidth(int width);
    TextAlign Alignment() const;
    void SetAlignment(TextAlign alignment);

    // The title: its text (the field name), alignment, font and colour (the grid's title font
    // and fixed colour unless set).
    const std::string& TitleCaption() const { return fieldName_; }
    TextAlign TitleAlignment() const { return titleAlignment_; }
    void SetTitleAlignment(TextAlign alignment);
    const Font& TitleFont() const;
    void SetTitleFont(const Font& font);
    Color TitleColor() const;
    void SetTitleColor(Color color);

    // The scaler's font step for a title font of its own.
    void ScaleTitleFont(double ratio);

private:
    int DefaultWidth() const;

    DBGrid& grid_;
    std::string fieldName_;
    int designIndex_;
    std::optional<int> width_;
    std::optional<TextAlign> alignment_;
    TextAlign titleAlignment_ = TextAlign::Left;
    std::optional<Font> titleFont_;
    std::optional<Color> titleColor_;
};

}  // namespace scholing
