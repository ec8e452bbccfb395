// The data-aware controls on the test form: the grid's keys, cell editor and cell drawing, and
// the data-aware edit's texts, typing and writing back.

#include <set>

#include "base/Errors.h"
#include "forms/InplaceEditor.h"
#include "forms/TestFormFixture.h"
#include "tablestore/Field.h"

namespace scholing {
namespace {

// Cell reads the current line from the open data set, unposted text included, whereas
// database.Column and database.Count show what has reached the table. Comparing the two tells a
// pending change from a posted one.
class GridTest : public TestFormFixture {
protected:
    std::string Cell(const std::string& field) { return Lines().FieldByName(field).AsString(); }
};

TEST_F(GridTest, TypingPutsTheSetIntoEditStateInTheCellEditorAndEscapeCancels)
{
    ShowWithLines(2);
    EXPECT_EQ(Lines().CurrentRow(), 0);
    EXPECT_EQ(ui.grid.GetInplaceEditor(), nullptr) << "no editor before the first edit";
    Type("4");
    ASSERT_NE(ui.grid.GetInplaceEditor(), nullptr);
    EXPECT_EQ(Lines().State(), DataSetState::Edit);
    EXPECT_EQ(ui.form.ActiveControl(), ui.grid.GetInplaceEditor()) << "the editor holds the focus";
    EXPECT_EQ(ui.grid.GetInplaceEditor()->Text(), "4") << "the character replaced the cell's text";
    Key(Key::Escape);
    EXPECT_EQ(Lines().State(), DataSetState::Edit) << "the first Escape gives the cell its text back";
    EXPECT_EQ(ui.grid.GetInplaceEditor()->Text(), "1");
    Key(Key::Escape);
    EXPECT_EQ(Lines().State(), DataSetState::Browse) << "the second cancels the line";
    // Both lines still hold their first value, so the typed 4 never reached the table.
    EXPECT_EQ(database.Column("Regels.db", "CAT"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(ui.form.ActiveControl(), &ui.grid);
}

TEST_F(GridTest, DownPastTheLastLineAppendsAndMovingOffAChangedLinePostsIt)
{
    ShowWithLines(1);
    // From the only line, Down opens a second one. RowCount counts it at once, although nothing
    // has been posted yet.
    Key(Key::Down);
    EXPECT_EQ(Lines().State(), DataSetState::Insert);
    EXPECT_EQ(Lines().RowCount(), 2);
    Key(Key::Down);
    EXPECT_EQ(Lines().RowCount(), 2) << "Down on an unchanged new last line stays there";
    // The new line is filled through the editor: "2" goes into CAT, Tab moves on to OMSCHRIJVING,
    // and "Boeken" is still in the editor when Down is pressed. Down must therefore store the
    // editor's text before it posts.
    Type("2");
    Key(Key::Tab);
    Type("Boeken");
    Key(Key::Down);
    EXPECT_EQ(Lines().State(), DataSetState::Insert) << "posted, and a next new line opened";
    EXPECT_EQ(database.Column("Regels.db", "OMSCHRIJVING"), (std::vector<std::string>{"Regel 1", "Boeken"}));
    // The line just opened has no input, so going up discards it and the table keeps the two
    // posted lines.
    Key(Key::Up);
    EXPECT_EQ(Lines().State(), DataSetState::Browse) << "leaving the unchanged new line drops it";
    EXPECT_EQ(Lines().RowCount(), 2);
    EXPECT_EQ(database.Count("Regels.db"), 2);
}

TEST_F(GridTest, TabAndShiftTabRunAcrossColumnsAndLines)
{
    ShowWithLines(2);
    const struct {
        bool forward;
        int row;
        int column;
    } steps[] = {{true, 0, 1}, {true, 0, 2}, {true, 1, 0}, {false, 0, 2}, {false, 0, 1},
                 {true, 0, 2}, {true, 1, 0}, {true, 1, 1}, {true, 1, 2}, {true, 2, 0}};
    for (const auto& step : steps) {
        if (step.forward) {
            Key(Key::Tab);
        } else {
            Shift(Key::Tab);
        }
        EXPECT_EQ(Lines().CurrentRow(), step.row);
        EXPECT_EQ(ui.grid.SelectedIndex(), step.column);
    }
    EXPECT_EQ(Lines().State(), DataSetState::Insert) << "Tab past the last line appends";
    EXPECT_EQ(ui.form.ActiveControl(), &ui.grid) << "Tab stays in the grid";
}

TEST_F(GridTest, TheCellEditorIsMadeOnceAndReusedAndTextGoesIntoTheFieldOfTheColumnLeft)
{
    ShowWithLines(1);
    Key(Key::Tab);
    Type("Cursus");
    InplaceEditor* editor = ui.grid.GetInplaceEditor();
    ASSERT_NE(editor, nullptr);
    // Leaving the column moves the editor's text into OMSCHRIJVING, the field being left, before
    // the editor takes over the next column's text. In the other order "Cursus" would land in
    // BEDRAG.
    Key(Key::Tab);
    EXPECT_EQ(Cell("OMSCHRIJVING"), "Cursus") << "in the buffer, not yet posted";
    EXPECT_EQ(database.Column("Regels.db", "OMSCHRIJVING"), std::vector<std::string>{"Regel 1"});
    EXPECT_EQ(editor->Text(), "1") << "the editor moved on to BEDRAG and shows its edit text";
    Type("1250");
    Key(Key::Return);
    EXPECT_FALSE(ui.grid.EditorMode()) << "Enter closes the editor";
    Key(Key::Return);
    EXPECT_TRUE(ui.grid.EditorMode()) << "and opens it again";
    EXPECT_EQ(ui.grid.GetInplaceEditor(), editor);
    // No line lies above, yet Up still posts the changed line. The pointer kept since the first
    // edit must still match, because the grid reuses one editor for all its cells.
    Key(Key::Up);
    EXPECT_EQ(database.Column("Regels.db", "BEDRAG"), std::vector<std::string>{"1250.0"});
    EXPECT_EQ(ui.grid.GetInplaceEditor(), editor);
}

TEST_F(GridTest, AClickOnAnotherCellClosesTheEditorAndAClickOnTheCurrentCellOpensIt)
{
    ShowWithLines(2);
    Type("4");
    const Rect grid = ui.grid.FormRect();
    // CellRect counts from the grid's own corner, so the grid's position is added to get a point
    // on the form.
    const auto clickCell = [&](int column, int line) {
        const Point p = ui.grid.CellRect(column, line).Center();
        ClickAt({grid.left + p.x, grid.top + p.y});
    };
    // One click does three things: it closes the editor, posts the line being left with its "4",
    // and selects the new cell without opening the editor there.
    clickCell(1, 1);
    EXPECT_FALSE(ui.grid.EditorMode());
    EXPECT_EQ(Lines().CurrentRow(), 1);
    EXPECT_EQ(ui.grid.SelectedIndex(), 1);
    EXPECT_EQ(database.Column("Regels.db", "CAT"), (std::vector<std::string>{"4", "1"})) << "the line left was posted";
    clickCell(1, 1);
    EXPECT_TRUE(ui.grid.EditorMode());
    EXPECT_EQ(ui.grid.GetInplaceEditor()->Text(), "Regel 2");
    // The editor opened by the click has its text replaced, not extended: "Regel 2" becomes "x".
    Type("x");
    EXPECT_EQ(ui.grid.GetInplaceEditor()->Text(), "x");
}

TEST_F(GridTest, ACharacterTheFieldRefusesIsDroppedWithABeep)
{
    ShowWithLines(1);
    // Column 2 is BEDRAG, a numeric field, which judges each character as it is typed.
    ui.grid.SetSelectedIndex(2);
    Type("7,5x");
    EXPECT_EQ(ui.grid.GetInplaceEditor()->Text(), "7,5");
    EXPECT_EQ(backend.Beeps(), 1) << "only the letter: the comma is the decimal separator";
}

TEST_F(GridTest, CtrlDeleteAsksTheToolkitsQuestionFirst)
{
    ShowWithLines(2);
    // Only the first press has a queued answer. The second finds the queue empty and the line is
    // deleted, so the test backend must accept by itself when nothing is queued.
    backend.QueueAnswer(MessageAnswer::Cancel);
    Ctrl(Key::Delete);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(backend.MessageBoxes()[0].text, "Record verwijderen?");
    EXPECT_EQ(backend.MessageBoxes()[0].icon, MessageIcon::Question);
    EXPECT_EQ(backend.MessageBoxes()[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(database.Count("Regels.db"), 2);
    Ctrl(Key::Delete);
    EXPECT_EQ(database.Count("Regels.db"), 1);
    // The first line was the current one, so "Regel 2" is what remains.
    EXPECT_EQ(database.Column("Regels.db", "OMSCHRIJVING"), std::vector<std::string>{"Regel 2"});
}

TEST_F(GridTest, AnUnchangedNewLineIsDroppedWhenTheGridLosesTheFocusAndAChangedOneStays)
{
    ShowWithLines(1);
    ui.pages.SetActivePageIndex(0);
    Key(Key::Insert);  // Nieuw's shortcut takes it before the grid
    EXPECT_EQ(Lines().State(), DataSetState::Browse);
    // Without a handler the menu item swallowed the key and the set stayed in Browse. With this
    // one the same key appends a line.
    ui.nieuw.OnClick = [this](MenuItem&) { Lines().Append(); };
    Key(Key::Insert);
    EXPECT_EQ(Lines().State(), DataSetState::Insert);
    Ctrl(Key::Tab);  // to the next page: the focus leaves the grid
    EXPECT_EQ(Lines().State(), DataSetState::Browse);
    EXPECT_EQ(Lines().RowCount(), 1);

    // Ctrl+Tab changed the page and took the focus away, so both are put back before the second
    // half.
    ui.pages.SetActivePageIndex(0);
    ui.grid.SetFocus();
    Key(Key::Down);
    Type("5");
    // The typed "5" makes this a changed line. Losing the focus stores the editor's text in the
    // field but neither posts nor drops the line.
    Ctrl(Key::Tab);
    EXPECT_EQ(Lines().State(), DataSetState::Insert) << "a changed line waits for its post";
    EXPECT_EQ(Lines().FieldByName("CAT").AsString(), "5") << "the editor's text went into the field";
}

TEST_F(GridTest, OnlyTheLinesOnScreenAreDrawnAndTheCurrentLineStaysInView)
{
    ShowWithLines(500);
    const int visible = ui.grid.VisibleRowCount();
    // The bounds keep the counts below meaningful: far fewer lines fit than the 500 in the set,
    // but more than a handful.
    ASSERT_GT(visible, 5);
    ASSERT_LT(visible, 20);
    const RecordingDevice& paint = Window().PaintNow();
    const Rect area = ui.grid.FormRect().Offset(0, ui.form.MenuBarHeight());
    std::set<std::string> descriptions;  // the default drawing and the event both draw each
    for (const PaintOperation* op : paint.TextsIn(area))
        if (op->text.rfind("Regel ", 0) == 0) descriptions.insert(op->text);
    // The set removes the double drawing, so its size is the number of different lines painted.
    // Painting lines outside the view would make it larger.
    EXPECT_EQ(static_cast<int>(descriptions.size()), visible);
    EXPECT_EQ(*descriptions.begin(), "Regel 1");
    Ctrl(Key::End);
    EXPECT_EQ(Lines().CurrentRow(), 499);
    EXPECT_EQ(ui.grid.TopRow(), 500 - visible);
    EXPECT_EQ(ui.grid.Row(), visible) << "the last line on screen, the title row counted";
    Key(Key::Prior);
    // Page Up moves by a full screen: with 10 visible lines, from 499 to 489. The view scrolls
    // only as far as needed, so 489 also becomes the top line.
    EXPECT_EQ(Lines().CurrentRow(), 499 - visible);
    EXPECT_EQ(ui.grid.TopRow(), 499 - visible);
}

TEST_F(GridTest, TheDrawEventColoursTheCurrentLineAndNegativeAmounts)
{
    database.Exec("INSERT INTO \"Regels.db\" (CAT, OMSCHRIJVING, BEDRAG) VALUES ('6', 'Vergoeding', -300)");
    ShowWithLines(1);
    // Paints afresh on each call, so the result follows the latest state. The menu bar's height is
    // added because the paint includes it, and the point lies one pixel inside the cell's corner,
    // clear of the text.
    const auto backgroundOf = [&](int column, int line) {
        const RecordingDevice& paint = Window().PaintNow();
        const Rect grid = ui.grid.FormRect();
        const Rect cell = ui.grid.CellRect(column, line).Offset(grid.left, grid.top + ui.form.MenuBarHeight());
        return paint.BackgroundAt(cell.TopLeft() + Point{1, 1});
    };
    const auto amountColour = [&] { return Window().PaintNow().FindText("-300")->color; };
    // Checked first because amountColour dereferences the found text without a test of its own.
    ASSERT_NE(Window().PaintNow().FindText("-300"), nullptr);
    EXPECT_EQ(backgroundOf(0, 0), TestForm::CellBlue) << "the focused cell of the current line";
    EXPECT_EQ(backgroundOf(1, 0), TestForm::LineBlue);
    EXPECT_EQ(backgroundOf(1, 1), TestForm::White);
    EXPECT_EQ(amountColour(), TestForm::White) << "on the current line all text is white";
    Key(Key::Down);
    EXPECT_EQ(amountColour(), TestForm::Red);
    EXPECT_EQ(backgroundOf(1, 0), TestForm::White);
    Type("2");
    // Columns 1 and 2 are sampled because the cell editor covers column 0 while the line is
    // edited.
    EXPECT_EQ(backgroundOf(1, 1), TestForm::Silver) << "while the line is edited";
    EXPECT_EQ(backgroundOf(2, 1), TestForm::Silver);
}

TEST_F(GridTest, DraggingATitlesRightBorderResizesItsColumn)
{
    ShowWithLines(1);
    const Rect grid = ui.grid.FormRect();
    const Rect title = ui.grid.TitleRect(1).Offset(grid.left, grid.top + ui.form.MenuBarHeight());
    HeadlessWindow& window = Window();
    // The press must hit the border itself, three pixels below the title's top; moving and
    // releasing 50 pixels further left narrows the column. These are window coordinates, menu bar
    // included.
    window.Client().MouseDown({title.right, title.top + 3}, MouseButton::Left, {});
    window.Client().MouseMove({title.right - 50, title.top + 3}, {});
    window.Client().MouseUp({title.right - 50, title.top + 3}, MouseButton::Left, {});
    EXPECT_EQ(ui.grid.Column(1).Width(), 400);
    // TitleRect counts from the grid's left side, so grid.left is taken off again.
    EXPECT_EQ(ui.grid.TitleRect(2).left, title.right - 50 - grid.left) << "the next column follows";
}

class DBEditTest : public TestFormFixture {
protected:
    // Fills the table before it is opened, then shows the page with the edits. An empty aandeel
    // inserts no row, which leaves an empty set; otherwise the text goes into the statement as a
    // number, so it needs a decimal point rather than a comma.
    void ShowShare(const std::string& aandeel)
    {
        if (!aandeel.empty()) database.Exec("INSERT INTO \"Algemeen.db\" (AANDEEL, KEUZE) VALUES (" + aandeel + ", 'N')");
        OpenTables();
        ui.form.ShowForm();
        ui.pages.SetActivePageIndex(1);
    }
};

TEST_F(DBEditTest, ShowsTheDisplayTextUnfocusedAndTheEditTextFocused)
{
    ShowShare("12345");
    // Unfocused, the amount is grouped for reading. Focused, it appears without the separator,
    // ready for editing.
    EXPECT_EQ(ui.shareEdit.Text(), "12.345");
    ui.shareEdit.SetFocus();
    EXPECT_EQ(ui.shareEdit.Text(), "12345");
    EXPECT_EQ(ui.shareEdit.SelText(), "12345") << "entering selects everything";
    ui.noteEdit.SetFocus();
    EXPECT_EQ(ui.shareEdit.Text(), "12.345");
}

TEST_F(DBEditTest, TypingEditsTheSetAndLeavingPutsTheTextIntoTheField)
{
    ShowShare("50");
    ui.shareEdit.SetFocus();
    EXPECT_EQ(database.general.State(), DataSetState::Browse);
    Type("75");
    EXPECT_EQ(database.general.State(), DataSetState::Edit);
    EXPECT_EQ(database.general.FieldByName("AANDEEL").AsCurrency(), Currency::FromEuros(50)) << "not before it is left";
    // Moving the focus is what carries the text into the field. That changes only the set's
    // buffer, so Post is still needed to reach the table.
    ui.noteEdit.SetFocus();
    EXPECT_EQ(database.general.FieldByName("AANDEEL").AsCurrency(), Currency::FromEuros(75));
    database.general.Post();
    EXPECT_EQ(database.Column("Algemeen.db", "AANDEEL"), std::vector<std::string>{"75.0"});
}

TEST_F(DBEditTest, APostGathersTheTextOfTheFocusedEdit)
{
    ShowShare("");
    ui.shareEdit.SetFocus();
    Type("30");
    EXPECT_EQ(database.general.State(), DataSetState::Insert) << "an empty set starts a row";
    // The focus never leaves the edit here, so Post itself must fetch the pending "30"; otherwise
    // the row would be stored without it.
    database.general.Post();
    EXPECT_EQ(database.Column("Algemeen.db", "AANDEEL"), std::vector<std::string>{"30.0"});
}

TEST_F(DBEditTest, ALetterInAMoneyFieldIsRefusedWithABeepAndEscapeRestores)
{
    ShowShare("50");
    ui.shareEdit.SetFocus();
    // The 6 replaces the selected "50", the letter is dropped with the one beep, and the 0
    // follows, giving "60".
    Type("6a0");
    EXPECT_EQ(ui.shareEdit.Text(), "60");
    EXPECT_EQ(backend.Beeps(), 1);
    // Escape is sent as a typed character here, not as a key press. It brings back the field's
    // text and clears the modified mark.
    Type("\x1b");
    EXPECT_EQ(ui.shareEdit.Text(), "50");
    EXPECT_FALSE(ui.shareEdit.Modified());
    ui.choiceEdit.SetFocus();
    Type("j");
    EXPECT_EQ(ui.choiceEdit.Text(), "j") << "a text field takes everything";
    EXPECT_EQ(backend.Beeps(), 1);
}

TEST_F(DBEditTest, TextTheFieldRefusesKeepsTheFocusWithTheTextSelected)
{
    std::vector<std::string> errors;
    application.OnException = [&](const std::exception& e) { errors.push_back(e.what()); };
    ShowShare("50");
    ui.shareEdit.SetFocus();
    // Each character is allowed in an amount, so typing raises nothing. Only the whole text is no
    // number, which shows when Tab tries to store it; the error reaches OnException and the focus
    // stays put.
    Type("1,2,3");
    Key(Key::Tab);
    EXPECT_EQ(ui.form.ActiveControl(), &ui.shareEdit);
    EXPECT_EQ(ui.shareEdit.SelText(), "1,2,3");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("1,2,3"), std::string::npos) << errors[0];
}

TEST_F(DBEditTest, TheFirstValueShownAfterTheSetOpensIsAChangeWhateverItsText)
{
    // The cases are an empty set, a row without a value and a row with 50. The first two show the
    // same empty text the edit already had, yet opening must still report one change.
    const struct {
        const char* rows;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"INSERT INTO \"Algemeen.db\" (KEUZE) VALUES ('N')", ""},
        {"INSERT INTO \"Algemeen.db\" (AANDEEL, KEUZE) VALUES (50, 'N')", "50"},
    };
    int changes = 0;
    ui.shareEdit.OnChange = [&](Control&) { ++changes; };
    for (const auto& c : cases) {
        database.Exec("DELETE FROM \"Algemeen.db\"");
        if (*c.rows) database.Exec(c.rows);
        // Reset after the rows are prepared, so only what Open raises is counted.
        changes = 0;
        database.general.Open();
        EXPECT_EQ(ui.shareEdit.Text(), c.shown) << c.rows;
        EXPECT_EQ(changes, 1) << c.rows;
        EXPECT_FALSE(ui.shareEdit.Modified()) << c.rows;
        database.general.Refresh();
        EXPECT_EQ(changes, 1) << "the same value shown again is no change: " << c.rows;
        // Closing makes the next round's Open a real one, whose first value counts as a change
        // again.
        database.general.Close();
    }
}

TEST_F(DBEditTest, AReadOnlyEditRefusesTyping)
{
    ShowShare("50");
    ui.shareEdit.SetReadOnly(true);
    ui.shareEdit.SetFocus();
    EXPECT_EQ(ui.shareEdit.Text(), "50") << "focused, a read-only edit keeps the display text";
    // Refused typing must not start an edit either: the set stays in Browse.
    Type("7");
    EXPECT_EQ(ui.shareEdit.Text(), "50");
    EXPECT_EQ(database.general.State(), DataSetState::Browse);
}

}  // namespace
}  // namespace scholing
