// The expense grid's help lines and cell colours, and its operations on a small table shown in
// a grid on a headless form.

#include "controls/ExpenseGrid.h"

#include <optional>
#include <string>
#include <vector>

#include "DataModule/Recorders.h"
#include "base/Errors.h"
#include "base/Windows1252.h"
#include "forms/TestFormFixture.h"
#include "tablestore/Field.h"

namespace scholing {
namespace {

// The opening line and a blank one come first for any field. A name without help of its own, such
// as "NR" or an empty one, gets just those two.
TEST(ExpenseHelpLinesTest, TheOpeningLinesThenTheLinesOfTheSelectedField)
{
    // \xE9 is the é of Windows-1252, converted because the help lines are compared as UTF-8. The n
    // after it ends the escape; a letter from a to f there would be read as part of the number.
    const std::string opening = Windows1252ToUtf8("In E biljet kunt u g\xE9\xE9n scholingsuitgaven kwijt !");
    struct Case {
        const char* field;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CAT",
         {opening, "", "Categorie 1 = Scholingsuitgaven Belastingplichtige",
          "Categorie 2 = Scholingsuitgaven Belastingplichtige tijdens standaard studieperiode",
          "Categorie 4 = Scholingsuitgaven Partner",
          "Categorie 5 = Scholingsuitgaven Partner tijdens standaard studieperiode",
          "Categorie 6 = Vergoeding Belastingplichtige", "Categorie 7 = Vergoeding Partner", "",
          "Vanaf 2007 ook procedurekosten EVC (Erkenning Verworven Competities)"}},
        {"OMSCHRIJVING", {opening, "", "Omschrijving"}},
        {"BEDRAG", {opening, "", "Bedrag"}},
        {"", {opening, ""}},
        {"NR", {opening, ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpenseHelpLines(c.field), c.lines) << c.field;
}

// On the current line only the state and the focus count: blue while browsing, grey while editing
// or inserting, darker in the focused cell, and white text even for a negative amount. Elsewhere
// the background stays white whatever the state, and a negative amount turns the text red.
TEST(ExpenseCellColorsTest, TheCurrentLineFollowsTheTableStateAndNegativeAmountsAreRedElsewhere)
{
    const Color white{255, 255, 255};
    const Color red{255, 0, 0};
    struct Case {
        DataSetState state;
        bool currentLine;
        bool focusedCell;
        bool negativeAmount;
        Color background;
        // nullopt means that no text colour is imposed on the cell.
        std::optional<Color> text;
    };
    const Case cases[] = {
        {DataSetState::Browse, false, false, false, white, std::nullopt},
        {DataSetState::Edit, false, false, false, white, std::nullopt},
        {DataSetState::Browse, false, false, true, white, red},
        {DataSetState::Insert, false, false, true, white, red},
        {DataSetState::Browse, true, false, false, {0, 114, 168}, white},
        {DataSetState::Browse, true, true, false, {0, 94, 138}, white},
        {DataSetState::Browse, true, false, true, {0, 114, 168}, white},
        {DataSetState::Inactive, true, true, false, {0, 94, 138}, white},
        {DataSetState::Edit, true, false, false, {192, 192, 192}, white},
        {DataSetState::Edit, true, true, true, {128, 128, 128}, white},
        {DataSetState::Insert, true, false, false, {192, 192, 192}, white},
        {DataSetState::Insert, true, true, false, {128, 128, 128}, white},
    };
    for (const Case& c : cases) {
        const CellColors colors = ExpenseCellColors(c.state, c.currentLine, c.focusedCell, c.negativeAmount);
        // Spells out the combination, since a failing line in the loop would not tell which case
        // it was.
        const std::string where = "state " + std::to_string(static_cast<int>(c.state)) + (c.currentLine ? ", current" : "") +
                                  (c.focusedCell ? ", focused" : "") + (c.negativeAmount ? ", negative" : "");
        EXPECT_EQ(colors.background, c.background) << where;
        EXPECT_EQ(colors.text, c.text) << where;
    }
}

class ExpenseGridTest : public TestFormFixture {
protected:
    // Counts the rows in the database itself. Lines().RowCount() also includes a new line that is
    // not posted yet, so comparing the two shows whether a line was stored or only pending.
    int Stored() const { return database.Count("Regels.db"); }

    RecordingMessages messages;
};

TEST_F(ExpenseGridTest, OnlyTheAmountColumnOfANegativeAmountShowsOne)
{
    database.Exec(R"(INSERT INTO "Regels.db" (CAT, OMSCHRIJVING, BEDRAG) VALUES ('6', 'Vergoeding', -300), ('1', 'Nul', 0),
                     ('1', 'Leeg', NULL))");
    OpenTables();
    // In the order of the rows inserted above: -300 is negative, while 0 and NULL are not.
    const bool negative[] = {true, false, false};
    for (int row = 0; row < 3; ++row) {
        // The column shows the value of the table's current line, so the table has to move before
        // the columns are asked.
        Lines().MoveToRow(row);
        for (int column = 0; column < ui.grid.ColumnCount(); ++column) {
            const bool isAmount = ui.grid.Column(column).FieldName() == "BEDRAG";
            EXPECT_EQ(ShowsNegativeAmount(ui.grid.Column(column)), isAmount && negative[row]) << row << ", " << column;
        }
    }
}

TEST_F(ExpenseGridTest, NewAppendsALineOnlyWhileNoneIsPending)
{
    ShowWithLines(2);
    AppendExpenseLine(Lines());
    EXPECT_EQ(Lines().State(), DataSetState::Insert);
    EXPECT_EQ(Lines().RowCount(), 3);
    // Rows count from 0, so 2 is the third line, after the two stored ones.
    EXPECT_EQ(Lines().CurrentRow(), 2) << "at the end";
    AppendExpenseLine(Lines());
    EXPECT_EQ(Lines().RowCount(), 3) << "no second new line";

    // Drops the pending line first, so that the second half starts from a line that is being
    // edited instead of a new one.
    Lines().Cancel();
    Lines().First();
    Lines().Edit();
    Lines().FieldByName("OMSCHRIJVING").SetString("Boeken");
    AppendExpenseLine(Lines());
    EXPECT_EQ(Lines().State(), DataSetState::Edit) << "a line being edited stays so";
    EXPECT_EQ(Lines().RowCount(), 2);
}

TEST_F(ExpenseGridTest, DeleteRemovesTheCurrentLineOrDropsAPendingOne)
{
    ShowWithLines(3);
    // Row 1 is "Regel 2", a middle line, so deleting the first or the last one by mistake would
    // show.
    Lines().MoveToRow(1);
    DeleteExpenseLine(Lines());
    EXPECT_EQ(database.Column("Regels.db", "OMSCHRIJVING"), (std::vector<std::string>{"Regel 1", "Regel 3"}));
    EXPECT_EQ(Lines().State(), DataSetState::Browse);
    EXPECT_EQ(Lines().RowCount(), 2);

    AppendExpenseLine(Lines());
    Lines().FieldByName("CAT").SetString("4");
    // The line is still in Insert here, so deleting it means cancelling it: there is no stored row
    // to remove, and the stored line next to it must stay.
    DeleteExpenseLine(Lines());
    EXPECT_EQ(Lines().State(), DataSetState::Browse);
    EXPECT_EQ(Lines().RowCount(), 2);
    EXPECT_EQ(Stored(), 2) << "the new line was only dropped";
}

// With no current line the delete must return quietly, without an error, a message box or a change
// of state.
TEST_F(ExpenseGridTest, DeleteOnAnEmptyTableDoesNothing)
{
    ShowWithLines(0);
    DeleteExpenseLine(Lines());
    EXPECT_EQ(Lines().State(), DataSetState::Browse);
    EXPECT_EQ(Stored(), 0);
    EXPECT_TRUE(backend.MessageBoxes().empty());
}

// Starts in the first column of three: two steps reach the amount, and the third posts the line,
// opens a new one and goes back to column 0.
TEST_F(ExpenseGridTest, EnterRunsAcrossTheColumnsAndThenOpensANewLine)
{
    ShowWithLines(1);
    AdvanceGridCell(ui.grid);
    EXPECT_EQ(ui.grid.SelectedIndex(), 1);
    AdvanceGridCell(ui.grid);
    EXPECT_EQ(ui.grid.SelectedIndex(), 2);
    Type("5");
    Key(Key::Return);  // closes the cell editor, the grid keeps the focus
    AdvanceGridCell(ui.grid);
    EXPECT_EQ(database.Column("Regels.db", "BEDRAG"), std::vector<std::string>{"5.0"}) << "the changed line posted";
    EXPECT_EQ(Lines().State(), DataSetState::Insert);
    EXPECT_EQ(Lines().RowCount(), 2);
    EXPECT_EQ(ui.grid.SelectedIndex(), 0);

    // The same three steps on a new line in which nothing was filled in. It is not posted at the
    // end, so the row count stays at 2 and the stored count at 1.
    AdvanceGridCell(ui.grid);
    AdvanceGridCell(ui.grid);
    AdvanceGridCell(ui.grid);
    EXPECT_EQ(Lines().State(), DataSetState::Insert) << "the unchanged new line dropped, another opened";
    EXPECT_EQ(Lines().RowCount(), 2);
    EXPECT_EQ(Stored(), 1);
}

// Enter follows the fixed order CAT, OMSCHRIJVING, BEDRAG by field name, not the order on the
// screen. With the amount first, Enter in BEDRAG still ends the line, though two columns stand to
// its right.
TEST_F(ExpenseGridTest, EnterPutsTheCellIntoItsFieldAndGoesOnInTheOrderOfALineWhereverTheColumnsStand)
{
    ShowWithLines(1);
    using Names = std::vector<std::string>;
    const Names design{"CAT", "OMSCHRIJVING", "BEDRAG"};
    const Names amountFirst{"BEDRAG", "CAT", "OMSCHRIJVING"};
    const Names categoryLast{"OMSCHRIJVING", "BEDRAG", "CAT"};
    struct Case {
        // A reference, so the three orders above must outlive the cases.
        const Names& order;
        const char* field;
        const char* typed;  // into the cell editor; empty: Enter on the grid itself
        const char* next;   // empty: a new line, the line typed on posted
    };
    // The cases run on the same line and build on each other: text entered in one may still be
    // pending in the next, and is posted by the case that ends with Enter in BEDRAG.
    const Case cases[] = {
        {design, "CAT", "4", "OMSCHRIJVING"},      {design, "OMSCHRIJVING", "Cursus", "BEDRAG"},
        {design, "BEDRAG", "75", ""},              {amountFirst, "CAT", "5", "OMSCHRIJVING"},
        {amountFirst, "OMSCHRIJVING", "", "BEDRAG"}, {amountFirst, "BEDRAG", "80", ""},
        {amountFirst, "CAT", "", "OMSCHRIJVING"},  {categoryLast, "CAT", "6", "OMSCHRIJVING"},
        {categoryLast, "OMSCHRIJVING", "Boeken", "BEDRAG"}, {categoryLast, "BEDRAG", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.front() + " first, Enter in " + c.field + " after \"" + c.typed + "\"");
        // Brings the columns into the wanted order from left to right. The search starts at place
        // because the columns before it are already settled.
        for (int place = 0; place < ui.grid.ColumnCount(); ++place) {
            for (int i = place; i < ui.grid.ColumnCount(); ++i)
                if (ui.grid.Column(i).FieldName() == c.order[place]) ui.grid.MoveColumn(i, place);
        }
        for (int i = 0; i < ui.grid.ColumnCount(); ++i)
            if (ui.grid.Column(i).FieldName() == c.field) ui.grid.SetSelectedIndex(i);
        Type(c.typed);
        // Typing opens the cell editor and an empty text types nothing, so this confirms that the
        // case tests the kind of Enter it means to.
        ASSERT_EQ(ui.grid.EditorMode(), *c.typed != 0);
        AdvanceGridCell(ui.grid);
        EXPECT_FALSE(ui.grid.EditorMode());
        if (*c.next) {
            EXPECT_EQ(ui.grid.SelectedField()->FieldName(), c.next);
        } else {
            EXPECT_EQ(Lines().State(), DataSetState::Insert) << "a new line";
            EXPECT_EQ(Lines().RowCount(), 2);
            // Drops the new line, which makes the line typed on current again. The check of its
            // value below and the next case both rely on that.
            Lines().Cancel();
            EXPECT_EQ(Stored(), 1) << "the line typed on posted";
        }
        // Shows that the editor's text went into its field and was not lost when the focus moved
        // on.
        if (*c.typed) {
            EXPECT_EQ(Lines().FieldByName(c.field).AsString(), c.typed);
        }
    }
}

// The control passed in decides: a memo is left alone even though the table has an empty line
// pending, and the same call with the grid drops that line.
TEST_F(ExpenseGridTest, NoEmptyRecordDropsAnEmptyNewLine)
{
    ShowWithLines(1);
    AppendExpenseLine(Lines());
    NoEmptyRecord(ui.memo, messages);
    EXPECT_EQ(Lines().State(), DataSetState::Insert) << "not a grid: left alone";
    NoEmptyRecord(ui.grid, messages);
    EXPECT_EQ(Lines().State(), DataSetState::Browse);
    EXPECT_EQ(Lines().RowCount(), 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ExpenseGridTest, NoEmptyRecordKeepsALineWithOnlyACategory)
{
    ShowWithLines(1);
    AppendExpenseLine(Lines());
    // The text is still only in the cell editor and the field is empty, so a check of the fields
    // alone would drop the line and lose what was typed.
    Type("4");
    NoEmptyRecord(ui.grid, messages);
    EXPECT_EQ(Lines().State(), DataSetState::Insert) << "typed into the cell editor";
    // Tab leaves the cell and writes the 4 into the field, so the second call finds it there
    // instead of in the editor.
    Key(Key::Tab);
    NoEmptyRecord(ui.grid, messages);
    EXPECT_EQ(Lines().State(), DataSetState::Insert) << "written into the field";
    Lines().Post();
    EXPECT_EQ(database.Column("Regels.db", "CAT"), (std::vector<std::string>{"1", "4"}));
}

// Only a line in Insert may be dropped. This one is just as empty but already stored, and removing
// it would delete a row.
TEST_F(ExpenseGridTest, NoEmptyRecordLeavesAStoredLineWithoutValues)
{
    database.Exec(R"(INSERT INTO "Regels.db" (CAT, OMSCHRIJVING, BEDRAG) VALUES (NULL, NULL, NULL))");
    OpenTables();
    ui.form.ShowForm();
    NoEmptyRecord(ui.grid, messages);
    EXPECT_EQ(Lines().State(), DataSetState::Browse);
    EXPECT_EQ(Lines().RowCount(), 1);
    EXPECT_EQ(Stored(), 1);
}

TEST_F(ExpenseGridTest, AnErrorInNoEmptyRecordWarnsAndAbortsSilently)
{
    ShowWithLines(1);
    AppendExpenseLine(Lines());
    // Set only after the append, which changes the state itself and would already throw. Dropping
    // the empty line is then the state change that fails.
    database.linesSource.OnStateChange = [](DataSource&) { throw Error("Tabel is vergrendeld"); };
    EXPECT_THROW(NoEmptyRecord(ui.grid, messages), SilentAbort);
    // Taken off again at once, because any later state change of the table would throw as well.
    database.linesSource.OnStateChange = nullptr;
    // The user sees the error once, as a warning that names the routine. What goes on to the
    // caller is a SilentAbort in place of the original Error.
    EXPECT_EQ(messages.shown, (std::vector<ShownMessage>{
                                  {"Fout in NoEmptyRecord\nTabel is vergrendeld", MessageIcon::Warning, MessageButtons::Ok}}));
}

}  // namespace
}  // namespace scholing
