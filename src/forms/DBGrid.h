#pragma once
// A grid on the rows of a data source: a title row, then one line per row, only the lines on
// screen fetched. The current line is the set's current row, the selected column the grid's
// own; the current line is kept in view.
//
// Keys: Up and Down move a line (moving off a changed line posts it; leaving an unchanged new
// line drops it; Down on the last line appends one); Page Up and Page Down move a screen; Tab
// and Shift+Tab move a column in the order the columns were added, wherever they have been
// dragged, and wrap to the next or previous line, past the last line as Down does; Left,
// Right, Home and End move between columns as they stand while no cell is being edited
// (with Ctrl, Home and End go to the first and last line); Escape gives the cell back its text
// when it was changed, else cancels the set's pending change; Insert inserts a line; Ctrl+Delete
// asks the toolkit's confirmation and deletes the line; F2 and Enter open the cell editor, Enter
// closes it again. A typed character opens the cell editor on the current cell with that
// character; a character the field cannot take, or one more than a text field holds, is
// refused. The grid's key-down and key-press handlers also see the keys and characters that
// reach the cell editor. With CancelOnExit an unchanged new line is dropped when the grid loses
// the focus.
//
// Mouse: a drag of the right border of a title sets its column's width; with ColumnMoving, a
// drag of a title onto another column's title puts the column at that place.
//
// Every data cell is drawn by the default drawing (the canvas brush filled, the field's display
// text in the column's alignment with a 2-pixel margin, in the canvas font's colour) and then
// by OnDrawColumnCell, which may change brush and font and draw again. While a cell is drawn,
// the fields read the values of the line being drawn.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/Control.h"
#include "forms/DBGridColumn.h"
#include "forms/DBGridEditorDelegate.h"
#include "forms/DBGridPainter.h"
#include "forms/DBGridScrollBar.h"
#include "forms/Edit.h"
#include "forms/GridRows.h"

namespace scholing {

class DataSource;
class Field;
class InplaceEditor;

struct GridDrawState {
    bool selected = false;  // the current cell
    bool focused = false;   // the current cell while the grid has the focus
    bool fixed = false;     // a title cell
};

struct GridOptions {
    bool editing = true;       // cells can be edited in place
    bool titles = true;        // a title row
    bool rowLines = true;      // lines between rows
    bool colLines = true;      // lines between columns
    bool tabs = false;         // Tab moves between columns instead of leaving the grid
    bool confirmDelete = true; // Ctrl+Delete asks first
    bool cancelOnExit = true;  // an unchanged new line is dropped when the focus leaves
    bool columnMoving = false; // a title dragged onto another title moves its column there
};

class DBGrid : public Control {
public:
    DBGrid(Control* parent, std::string name);
    ~DBGrid() override;

    DataSource* GetDataSource() const;
    void SetDataSource(DataSource* source);
    // The rows of the source's set, as the grid reads and moves them.
    GridRows& Rows() const { return *rows_; }

    DBGridColumn& AddColumn(const std::string& fieldName);
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    DBGridColumn& Column(int index) const { return *columns_.at(index); }
    // Puts the column at from at the place to; the others close up. The selected column
    // follows its column.
    void MoveColumn(int from, int to);
    // Tab's order, the columns as they were added: the place of the column after (forward) or
    // before the one at index, -1 past the end; and of the first (forward) or the last.
    int NextColumn(int index, bool forward) const;
    int FirstColumn(bool forward) const;
    // The fields the grid shows, in column order; null for a column whose set is closed.
    int FieldCount() const { return ColumnCount(); }
    Field* Fields(int index) const { return Column(index).GetField(); }

    const GridOptions& Options() const { return options_; }
    void SetOptions(const GridOptions& options);
    BorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(BorderStyle style);
    // A single border drawn sunken (3-D, two pixels) or flat (one pixel).
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool ctl3D);

    int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultRowHeight(int height);
    int TitleHeight() const;
    const Font& TitleFont() const { return titleFont_; }
    void SetTitleFont(const Font& font);
    // The title cells' and the scroll bar's colour.
    Color FixedColor() const { return {192, 192, 192}; }

    int SelectedIndex() const { return selected_; }
    // Selects a column; a changed cell text goes into the field of the column being left
    // first (which may raise).
    void SetSelectedIndex(int index);
    Field* SelectedField() const;

    // The first line on screen, counted among the set's rows from 0.
    int TopRow() const;
    // Whole lines that fit below the title row.
    int VisibleRowCount() const;
    // The current line as a grid row: the title row is row 0 when titles are shown.
    int Row() const;
    // The line being drawn among the lines on screen, from 0; outside drawing the current
    // line's.
    int ActiveRecord() const;
    // A data cell in own coordinates: column, line on screen.
    Rect CellRect(int column, int visibleRow) const;
    Rect TitleRect(int column) const;
    // Where the lines lie: inside the border, left of the scroll bar.
    Rect DataArea() const;
    int ScrollBarWidth() const;

    bool EditorMode() const { return editor_.IsOpen(); }
    // Opens the cell editor on the current cell (when the cell can be edited), or puts a
    // changed text into its field (which may refuse it, the editor staying open) and closes it.
    void SetEditorMode(bool editing);
    // Null until a cell was first edited.
    InplaceEditor* GetInplaceEditor() const { return editor_.Editor(); }
    // The text in the cell editor changed since it was loaded from the field.
    bool EditorModified() const { return editor_.Modified(); }

    std::function<void(DBGrid&, Canvas& canvas, const Rect& rect, int dataCol, DBGridColumn& column,
                       GridDrawState state)>
        OnDrawColumnCell;
    void DefaultDrawColumnCell(Canvas& canvas, const Rect& rect, int dataCol, DBGridColumn& column,
                               GridDrawState state);

    void Paint(Canvas& canvas) override;
    void Describe(NodeBuilder& node) const override;
    DataSource* EditedSource() const override { return GetDataSource(); }
    bool WantsKey(int key, ShiftState shift) const override;
    void CharComing(unsigned char key) override;
    void MouseDown(Point p, MouseButton button, ShiftState shift) override;
    void MouseMove(Point p, ShiftState shift) override;
    void MouseUp(Point p, MouseButton button, ShiftState shift) override;
    void ScaleFonts(double ratio) override;

protected:
    void KeyDown(int& key, ShiftState shift) override;
    void KeyPress(unsigned char& key) override;
    void FocusLeaving() override;
    void Resized() override;

private:
    class Link;
    friend class DBGridColumn;

    // A column's width or title font changed.
    void ColumnsChanged();
    // The current line is kept on screen when the grid is next painted or asked for its
    // lines, not at every change of the set: a change that no one sees costs no counting of
    // the set's rows.
    void ScrollLater() { scrollPending_ = true; }
    void ScrollIntoView() const;
    bool Changed() const;  // the current line has a change, in the set or in the editor
    bool OnLastLine() const;

    // Navigation.
    void MoveUp();
    void MoveDown();
    void MovePage(int direction);
    void Tab(bool forward);
    void DeleteLine();
    void ResetCell();
    void ClickCell(Point p);

    // Column titles under the mouse.
    int TitleAt(Point p) const;  // -1 off the titles
    bool StartTitleDrag(Point p);

    int ColumnAddedAt(int designIndex) const;  // -1 for none
    int ColumnLeft(int column) const;
    int RowPitch() const { return rowHeight_ + (options_.rowLines ? 1 : 0); }
    int BorderSize() const;

    std::unique_ptr<Link> link_;
    std::unique_ptr<GridRows> rows_;
    std::vector<std::unique_ptr<DBGridColumn>> columns_;
    GridOptions options_;
    BorderStyle borderStyle_ = BorderStyle::Single;
    bool ctl3D_ = true;
    int rowHeight_ = 18;
    Font titleFont_;
    int selected_ = 0;
    mutable int topRow_ = 0;
    mutable bool scrollPending_ = false;
    DBGridEditorDelegate editor_;
    DBGridPainter painter_;
    DBGridScrollBar scrollBar_;
    int resizing_ = -1;  // the column whose title border is being dragged
    int resizeFromX_ = 0;
    int resizeFromWidth_ = 0;
    int moving_ = -1;  // the column whose title is being dragged to another place
};

}  // namespace scholing
