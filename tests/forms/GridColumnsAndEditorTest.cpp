// The grid's columns moved by a drag of their titles, with Tab's order and the titles' texts after
// it, the cell editor's limit to what its field holds, and the grid's key handlers while the cell
// editor has the focus.

#include "forms/InplaceEditor.h"
#include "forms/TestFormFixture.h"
#include "tablestore/Field.h"

namespace scholing {
namespace {

// Drags column titles with raw mouse events and types into cells, then reads back the field order,
// selection, painted text and stored values. Each test starts with ShowWithLines, and a drag moves
// a column only after AllowColumnMoving has been called. DragTitle goes from grid to window
// coordinates through OnWindow, and FieldOrder shows the result. Drags add up within a test: each
// one starts from the order the last one left.
class GridColumnsAndEditorTest : public TestFormFixture {
protected:
    void AllowColumnMoving()
    {
        // Starts from the grid's present options, so that the others keep their values.
        GridOptions options = ui.grid.Options();
        options.columnMoving = true;
        ui.grid.SetOptions(options);
    }
    // Grid coordinates to the window's.
    Point OnWindow(Point p) const
    {
        const Rect grid = ui.grid.FormRect();
        // The menu bar takes up the top of the window, so only y is shifted by its height.
        return {grid.left + p.x, grid.top + ui.form.MenuBarHeight() + p.y};
    }
    // Both points are taken before the button goes down, so a title that moves during the drag
    // cannot change the target. With from equal to to, the mouse is pressed and released on one
    // spot and the order should stay as it is.
    void DragTitle(int from, int to)
    {
        WindowClient& client = Window().Client();
        const Point start = OnWindow(ui.grid.TitleRect(from).Center());
        const Point end = OnWindow(ui.grid.TitleRect(to).Center());
        client.MouseDown(start, MouseButton::Left, {});
        client.MouseMove({(start.x + end.x) / 2, start.y}, {});
        client.MouseMove(end, {});
        client.MouseUp(end, MouseButton::Left, {});
    }
    std::vector<std::string> FieldOrder() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < ui.grid.FieldCount(); ++i) names.push_back(ui.grid.Fields(i)->FieldName());
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(GridColumnsAndEditorTest, WithoutColumnMovingATitleDragLeavesTheColumnsInPlace)
{
    ShowWithLines(1);
    DragTitle(0, 2);
    EXPECT_EQ(FieldOrder(), (Names{"CAT", "OMSCHRIJVING", "BEDRAG"}));
}

TEST_F(GridColumnsAndEditorTest, ATitleDraggedOntoAnotherPutsItsColumnThereAndTheSelectionFollowsItsField)
{
    ShowWithLines(1);
    AllowColumnMoving();
    // Column 1 is OMSCHRIJVING in the design order; the selection has to follow this field and not
    // stay at index 1.
    ui.grid.SetSelectedIndex(1);
    // Each row works on the order left by the row before. The last one takes OMSCHRIJVING from
    // place 2 in CAT, BEDRAG, OMSCHRIJVING to place 0, which pushes the other two one place to the
    // right.
    const struct {
        int from;
        int to;
        Names order;
        int selected;  // where OMSCHRIJVING, selected throughout, then stands
    } drags[] = {
        {0, 2, {"OMSCHRIJVING", "BEDRAG", "CAT"}, 0},
        {2, 0, {"CAT", "OMSCHRIJVING", "BEDRAG"}, 1},
        {1, 2, {"CAT", "BEDRAG", "OMSCHRIJVING"}, 2},
        {1, 1, {"CAT", "BEDRAG", "OMSCHRIJVING"}, 2},
        {2, 0, {"OMSCHRIJVING", "CAT", "BEDRAG"}, 0},
    };
    for (const auto& drag : drags) {
        DragTitle(drag.from, drag.to);
        EXPECT_EQ(FieldOrder(), drag.order) << drag.from << " onto " << drag.to;
        EXPECT_EQ(ui.grid.SelectedIndex(), drag.selected) << drag.from << " onto " << drag.to;
        EXPECT_EQ(ui.grid.SelectedField()->FieldName(), "OMSCHRIJVING");
    }
    // The grid's columns and its fields are read by separate calls and must still agree at each
    // index after the moves.
    for (int i = 0; i < ui.grid.ColumnCount(); ++i) {
        const DBGridColumn& column = ui.grid.Column(i);
        EXPECT_EQ(column.FieldName(), ui.grid.Fields(i)->FieldName());
        EXPECT_EQ(column.TitleCaption(), column.FieldName());
        EXPECT_EQ(column.Index(), i);
    }
    const DBGridColumn& description = ui.grid.Column(0);
    const DBGridColumn& category = ui.grid.Column(1);
    const DBGridColumn& amount = ui.grid.Column(2);
    // Width and alignment belong to the column and travel with it: the 450 is now found at index
    // 0.
    EXPECT_EQ(description.Width(), 450);
    EXPECT_EQ(amount.Width(), 64);
    EXPECT_EQ(category.Alignment(), TextAlign::Center);
    EXPECT_EQ(amount.Alignment(), TextAlign::Right);
    EXPECT_EQ(amount.TitleAlignment(), TextAlign::Right);

    const RecordingDevice& paint = Window().PaintNow();
    // Looks at what is really painted, since the column list could be right while the cells are
    // still drawn in the old places.
    const PaintOperation* text = paint.FindText("Regel 1");
    ASSERT_NE(text, nullptr);
    const Rect firstCell = ui.grid.CellRect(0, 0);
    EXPECT_GE(text->rect.left, OnWindow(firstCell.TopLeft()).x) << "the description is drawn in the first column";
    EXPECT_LT(text->rect.left, OnWindow({firstCell.right, firstCell.top}).x);
}

TEST_F(GridColumnsAndEditorTest, TabRunsThroughTheColumnsInTheOrderTheyWereAddedWhereverTheyWereDragged)
{
    ShowWithLines(2);
    AllowColumnMoving();
    DragTitle(2, 0);
    ASSERT_EQ(FieldOrder(), (Names{"BEDRAG", "CAT", "OMSCHRIJVING"}));
    Lines().First();
    // After the drag CAT stands at index 1, and it is the first column in the order of Tab.
    ui.grid.SetSelectedIndex(1);
    // Tab visits CAT, OMSCHRIJVING, BEDRAG, which are now the places 1, 2 and 0. Three steps
    // forward reach CAT on row 1, three back return to CAT on row 0, and six more run through both
    // lines into row 2, the appended one.
    const struct {
        bool forward;
        int row;
        const char* field;
    } steps[] = {{true, 0, "OMSCHRIJVING"}, {true, 0, "BEDRAG"}, {true, 1, "CAT"},  {false, 0, "BEDRAG"},
                 {false, 0, "OMSCHRIJVING"}, {false, 0, "CAT"},  {true, 0, "OMSCHRIJVING"}, {true, 0, "BEDRAG"},
                 {true, 1, "CAT"},          {true, 1, "OMSCHRIJVING"}, {true, 1, "BEDRAG"}, {true, 2, "CAT"}};
    for (const auto& step : steps) {
        if (step.forward) {
            Key(Key::Tab);
        } else {
            Shift(Key::Tab);
        }
        EXPECT_EQ(Lines().CurrentRow(), step.row) << step.field;
        EXPECT_EQ(ui.grid.SelectedField()->FieldName(), step.field);
    }
    EXPECT_EQ(Lines().State(), DataSetState::Insert) << "Tab past the amount of the last line appends";
}

TEST_F(GridColumnsAndEditorTest, TitlesDraggedSideBySideKeepABlankBetweenTheirTexts)
{
    ShowWithLines(1);
    AllowColumnMoving();
    // Measured in the titles' own font, so the expected margins hold whatever the width of a blank
    // is there.
    const int blank = ui.grid.MeasureText(" ", ui.grid.Column(0).TitleFont()).width;
    ASSERT_GT(blank, 0);
    // The extra blank appears only where the right-aligned BEDRAG has a title directly to its
    // right, and then both get it. If a blank were 4 wide, the order BEDRAG, CAT, OMSCHRIJVING
    // would give 6, 6 and 2.
    const struct {
        int from;  // -1: the design order
        int to;
        Names order;
        // Each title's text from the edge of its cell it is aligned to, in the order they stand.
        std::vector<int> margins;
    } cases[] = {
        {-1, -1, {"CAT", "OMSCHRIJVING", "BEDRAG"}, {2, 2, 2}},
        {2, 0, {"BEDRAG", "CAT", "OMSCHRIJVING"}, {2 + blank, 2 + blank, 2}},
        {0, 1, {"CAT", "BEDRAG", "OMSCHRIJVING"}, {2, 2 + blank, 2 + blank}},
        {1, 2, {"CAT", "OMSCHRIJVING", "BEDRAG"}, {2, 2, 2}},
    };
    for (const auto& c : cases) {
        if (c.from >= 0) DragTitle(c.from, c.to);
        ASSERT_EQ(FieldOrder(), c.order);
        const RecordingDevice& paint = Window().PaintNow();
        std::vector<int> margins;
        for (int column = 0; column < ui.grid.ColumnCount(); ++column) {
            const DBGridColumn& title = ui.grid.Column(column);
            const PaintOperation* text = paint.FindText(title.TitleCaption());
            ASSERT_NE(text, nullptr) << title.FieldName();
            const Rect cell = ui.grid.TitleRect(column);
            // A right-aligned title is measured from the right edge of its cell, the others from
            // the left edge.
            const bool right = title.TitleAlignment() == TextAlign::Right;
            margins.push_back(right ? OnWindow({cell.right, 0}).x - text->rect.right
                                    : text->rect.left - OnWindow(cell.TopLeft()).x);
        }
        EXPECT_EQ(margins, c.margins) << c.from << " onto " << c.to;
    }
}

TEST_F(GridColumnsAndEditorTest, AnOpenCellEditorMovesWithItsColumnAndItsTextGoesIntoItsField)
{
    ShowWithLines(1);
    AllowColumnMoving();
    Key(Key::Tab);
    Type("Cursus");
    // Fetched before the drag and used after it: the same editor has to stay open while its column
    // moves.
    const InplaceEditor* editor = ui.grid.GetInplaceEditor();
    ASSERT_NE(editor, nullptr);
    DragTitle(1, 0);
    EXPECT_TRUE(ui.grid.EditorMode());
    EXPECT_EQ(editor->BoundsRect(), ui.grid.CellRect(0, 0));
    EXPECT_EQ(editor->Text(), "Cursus");
    EXPECT_TRUE(ui.grid.EditorModified());
    // Leaving the line stores the text. CAT now stands at index 1, where the editor was opened, so
    // text stored by the old index would have ended up in CAT.
    Key(Key::Down);
    EXPECT_EQ(database.Column("Regels.db", "OMSCHRIJVING"), Names{"Cursus"});
    EXPECT_EQ(database.Column("Regels.db", "CAT"), Names{"1"});
}

TEST_F(GridColumnsAndEditorTest, TheCellEditorTakesNoMoreCharactersThanItsFieldHolds)
{
    ShowWithLines(1);
    // A maxLength of 0 sets no limit, so all nine digits stay. The other two fields hold 1 and 70
    // characters, and each is given one too many.
    const struct {
        int column;
        std::string typed;
        std::string kept;
        int maxLength;
    } cases[] = {
        {0, "12", "1", 1},
        {1, std::string(71, 'a'), std::string(70, 'a'), 70},
        {2, "999999999", "999999999", 0},
    };
    for (const auto& c : cases) {
        ui.grid.SetSelectedIndex(c.column);
        Type(c.typed);
        const InplaceEditor* editor = ui.grid.GetInplaceEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Text(), c.kept) << "column " << c.column;
        EXPECT_EQ(editor->MaxLength(), c.maxLength) << "column " << c.column;
        // Closes the cell before the next round; after the last column it also posts the line,
        // which the database checks below rely on.
        Key(Key::Tab);
    }
    EXPECT_EQ(Lines().State(), DataSetState::Insert) << "Tab past the last column posted the line";
    EXPECT_EQ(database.Column("Regels.db", "OMSCHRIJVING"), Names{std::string(70, 'a')});
    EXPECT_EQ(database.Column("Regels.db", "CAT"), Names{"1"});
}

TEST_F(GridColumnsAndEditorTest, TheGridsKeyHandlersSeeKeysAndCharactersThatReachTheCellEditor)
{
    ShowWithLines(1);
    ui.grid.SetSelectedIndex(1);
    // Asked at the moment a handler runs, so the events show when the focus goes from the grid to
    // the editor and back.
    const auto where = [this] { return ui.form.ActiveControl() == &ui.grid ? "grid" : "editor"; };
    // The sender is the grid even while the editor has the focus.
    ui.grid.OnKeyDown = [&](Control& sender, int& key, ShiftState) {
        EXPECT_EQ(&sender, &ui.grid);
        events.push_back("down " + std::to_string(key) + " in " + where());
    };
    ui.grid.OnKeyPress = [&](Control& sender, unsigned char& key) {
        EXPECT_EQ(&sender, &ui.grid);
        // Characters below 32 are logged by number, so Escape appears as 27.
        const std::string typed = key >= 32 ? std::string(1, char(key)) : std::to_string(key);
        events.push_back("press " + typed + " in " + where());
        if (key == 'x') key = 0;
        if (key == 'b') key = 'B';
    };
    Type("axb");
    Key(Key::Left);
    EXPECT_EQ(ui.grid.GetInplaceEditor()->Text(), "aB") << "the handler dropped x and replaced b";
    Key(Key::Escape);
    // Type sends key 231 before each character. The first one still finds the grid focused, and
    // the editor is open by the time the a is reported. Escape goes down in the editor, which
    // gives the focus back before its character 27 arrives. Left has no character, so 37 has no
    // press.
    EXPECT_EQ(events, (Names{"down 231 in grid", "press a in editor", "down 231 in editor", "press x in editor",
                             "down 231 in editor", "press b in editor", "down 37 in editor", "down 27 in editor",
                             "press 27 in grid"}));
    EXPECT_EQ(ui.grid.GetInplaceEditor()->Text(), "Regel 1") << "Escape went on to the grid: the cell's text back";
}

}  // namespace
}  // namespace scholing
