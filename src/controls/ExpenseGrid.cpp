#include "controls/ExpenseGrid.h"

#include "base/ErrorTrap.h"
#include "base/Errors.h"
#include "base/MessageBoxService.h"
#include "forms/DBGrid.h"
#include "forms/InplaceEditor.h"
#include "tablestore/Field.h"

namespace scholing {

namespace {

bool ShowsEmptyLine(const DBGrid& grid)
{
    // A closed set has no line to throw away.
    if (!grid.Rows().Active()) return false;
    // Text typed into the cell editor is not in its field yet, but it is no empty cell.
    const InplaceEditor* editor = grid.GetInplaceEditor();
    if (grid.EditorModified() && editor && !editor->Text().empty()) return false;
    for (int i = 0; i < grid.FieldCount(); ++i) {
        if (const Field* field = grid.Fields(i); field && !field->IsNull()) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> ExpenseHelpLines(const std::string& selectedFieldName)
{
    std::vector<std::string> lines{"In E biljet kunt u géén scholingsuitgaven kwijt !", ""};
    if (selectedFieldName == "CAT") {
        lines.insert(lines.end(), {
            "Categorie 1 = Scholingsuitgaven Belastingplichtige",
            "Categorie 2 = Scholingsuitgaven Belastingplichtige tijdens standaard studieperiode",
            "Categorie 4 = Scholingsuitgaven Partner",
            "Categorie 5 = Scholingsuitgaven Partner tijdens standaard studieperiode",
            "Categorie 6 = Vergoeding Belastingplichtige",
            "Categorie 7 = Vergoeding Partner",
            "",
            "Vanaf 2007 ook procedurekosten EVC (Erkenning Verworven Competities)",
        });
    } else if (selectedFieldName == "OMSCHRIJVING") {
        lines.push_back("Omschrijving");
    } else if (selectedFieldName == "BEDRAG") {
        lines.push_back("Bedrag");
    }
    return lines;
}

CellColors ExpenseCellColors(DataSetState linesState, bool currentLine, bool focusedCell, bool negativeAmount)
{
    const std::optional<Color> text = negativeAmount ? std::optional(NegativeAmountColor) : std::nullopt;
    if (!currentLine) return {OtherLineColor, text};
    const bool editing = IsEditing(linesState);
    if (focusedCell) return {editing ? EditedFocusedCellColor : FocusedCellColor, CurrentLineTextColor};
    return {editing ? EditedLineColor : CurrentLineColor, CurrentLineTextColor};
}

bool ShowsNegativeAmount(const DBGridColumn& column)
{
    const Field* field = column.GetField();
    return column.FieldName() == "BEDRAG" && field && field->AsCurrency() < Currency{};
}

void AppendExpenseLine(Table& lines)
{
    if (!lines.Editing()) lines.Append();
}

void DeleteExpenseLine(Table& lines)
{
    if (lines.IsEmpty()) return;
    lines.Delete();
    lines.FlushBuffers();
    lines.Refresh();
}

void AdvanceGridCell(DBGrid& grid)
{
    // A cell being edited is done with first, as the grid's own Enter would; a text its field
    // refuses keeps the editor open and the column selected.
    grid.SetEditorMode(false);
    if (const int next = grid.NextColumn(grid.SelectedIndex(), true); next >= 0) {
        grid.SetSelectedIndex(next);
    } else {
        // Appending first posts a changed line or drops an unchanged one.
        grid.Rows().Append();
    }
}

void NoEmptyRecord(DBGrid& grid, MessageBoxService& messages)
{
    const bool done = RunTrapped({"Fout in NoEmptyRecord", MessageIcon::Warning}, messages, [&] {
        grid.Repaint();
        if (ShowsEmptyLine(grid)) grid.Rows().Cancel();
    });
    if (!done) throw SilentAbort();
}

}  // namespace scholing
