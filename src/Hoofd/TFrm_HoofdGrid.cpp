// The expense grid's handlers: drawing by the state of the lines, the help memo, entering and
// leaving, the yellow cell editor, the column rules, and new lines.

#include "DataModule/TDataModule1.h"
#include "Hoofd/TFrm_Hoofd.h"
#include "controls/ExpenseGrid.h"
#include "controls/InputFilters.h"
#include "forms/InplaceEditor.h"

namespace scholing {

// Runs the expense grid, from painting its cells to adding lines, with the selected column's field
// name as the common key. SelectedExpenseField supplies that name to the help memo and the key
// filter, and is empty when no column is selected. Painting a cell also refreshes the memo, so the
// help follows the selection.
std::string TFrm_Hoofd::SelectedExpenseField() const
{
    const int selected = DBGrid_Scholing.SelectedIndex();
    if (selected < 0 || selected >= DBGrid_Scholing.ColumnCount()) return {};
    return DBGrid_Scholing.Column(selected).FieldName();
}

void TFrm_Hoofd::ShowExpenseHelp()
{
    Memo_Scholing.SetLines(ExpenseHelpLines(SelectedExpenseField()));
}

void TFrm_Hoofd::DBGrid_ScholingDrawColumnCell(DBGrid& sender, Canvas& canvas, const Rect& rect, int dataCol,
                                               DBGridColumn& column, GridDrawState state)
{
    ShowExpenseHelp();
    const int titleRows = sender.Options().titles ? 1 : 0;
    // Row() counts the title row and ActiveRecord() does not: with titles shown, active record 2
    // is row 3.
    const bool currentLine = sender.ActiveRecord() + titleRows == sender.Row();
    const CellColors colors = ExpenseCellColors(dataModule_.Tbl_Pga_Scholing.State(), currentLine, state.focused,
                                                ShowsNegativeAmount(column));
    canvas.SetBrushColor(colors.background);
    // Without a text colour the canvas keeps its font. Brush and font must be set before the
    // default drawing, which uses them.
    if (colors.text) {
        Font font = canvas.GetFont();
        font.color = *colors.text;
        canvas.SetFont(font);
    }
    sender.DefaultDrawColumnCell(canvas, rect, dataCol, column, state);
}

void TFrm_Hoofd::DBGrid_ScholingEnter(Control&)
{
    Table& lines = dataModule_.Tbl_Pga_Scholing;
    if (lines.Active()) lines.Last();
}

void TFrm_Hoofd::DBGrid_ScholingExit(Control&)
{
    DBGrid_Scholing.Repaint();
    Table& lines = dataModule_.Tbl_Pga_Scholing;
    // Only an open table can be refreshed.
    if (lines.Active()) lines.Refresh();
}

void TFrm_Hoofd::DBGrid_ScholingKeyDown(Control&, int&, ShiftState)
{
    // The grid may have no cell editor at this moment.
    if (InplaceEditor* editor = DBGrid_Scholing.GetInplaceEditor()) editor->SetColor(KeyedCellEditorColor);
}

void TFrm_Hoofd::DBGrid_ScholingKeyPress(Control&, unsigned char& key)
{
    FilterExpenseColumnKey(SelectedExpenseField(), key);
}

void TFrm_Hoofd::Tbl_Pga_ScholingNewRecord()
{
    // The category column, wherever the user has dragged it.
    for (int i = 0; i < DBGrid_Scholing.ColumnCount(); ++i) {
        if (DBGrid_Scholing.Column(i).FieldName() == "CAT") DBGrid_Scholing.SetSelectedIndex(i);
    }
}

void TFrm_Hoofd::Nieuw1Click(MenuItem&)
{
    // On other pages, or while the tables are not linked, the command does nothing.
    if (PageControl1.ActivePageIndex() == 0 && dataModule_.TablesLinked()) AppendExpenseLine(dataModule_.Tbl_Pga_Scholing);
}

}  // namespace scholing
