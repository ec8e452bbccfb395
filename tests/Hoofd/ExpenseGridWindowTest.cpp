// The expense page as a user meets it: what typed characters leave in the fields, the colours
// of the lines, the help memo, Enter, the empty-line guard, and all of it after the columns
// were dragged into another order.

#include <string>
#include <vector>

#include "Hoofd/HoofdFixture.h"
#include "forms/InplaceEditor.h"
#include "forms/WindowDescription.h"

namespace scholing {
namespace {

// Drives the expense page on a headless window over a temporary household, then reads the result
// back from the cell editor, the painted surface, the state of the expense table and SQL on the
// stored rows. The fixture stores taxpayer 1 and the totals first, and a test adds its lines
// before it calls Open, because the tables open at the show. Columns are selected by field name,
// since an index means another field after a drag. Loops that open several windows destroy the
// window and close the tables at the end of each round.
constexpr Color White{255, 255, 255};
constexpr Color Red{255, 0, 0};

class ExpenseGridWindowTest : public HoofdFixture {
protected:
    ExpenseGridWindowTest()
    {
        // Open asks for taxpayer 1 unless told otherwise, so that row has to be stored before a
        // test shows the window.
        household.AddTaxpayer(1);
        household.AddTotals(1);
    }

    DBGrid& Grid() { return window->DBGrid_Scholing; }
    // Gives an empty string for a missing editor, a hidden one and an open one without text alike.
    // A caller that must tell these apart has to look at EditorMode or the active control as well.
    std::string EditorText() const
    {
        const InplaceEditor* editor = window->DBGrid_Scholing.GetInplaceEditor();
        return editor && editor->Visible() ? editor->Text() : std::string();
    }
    std::string SelectedName() { return Grid().Column(Grid().SelectedIndex()).FieldName(); }
    // Goes by field name so that it still finds the column after a drag. A name that no column
    // carries leaves the selection where it was, without a failure.
    void SelectField(const std::string& field)
    {
        for (int i = 0; i < Grid().ColumnCount(); ++i)
            if (Grid().Column(i).FieldName() == field) Grid().SetSelectedIndex(i);
    }
    // A point of a data cell on the window's surface.
    Point CellPoint(int column, int visibleRow)
    {
        const Rect cell = Grid().CellRect(column, visibleRow);
        const Point origin = Grid().FormRect().TopLeft();
        // The cell rectangle is relative to the grid, so the grid's origin is added. Form
        // coordinates start below the menu bar while the window's surface includes it, hence the
        // extra height. The 4 and 3 pixels put the point inside the cell instead of on its edge.
        return {origin.x + cell.left + 4, origin.y + cell.top + 3 + window->MenuBarHeight()};
    }
    Color CellBackground(int column, int visibleRow)
    {
        const Point p = CellPoint(column, visibleRow);
        // The fallback is a colour that no test expects, so a point where nothing was painted
        // fails the comparison instead of passing by accident.
        return Native().PaintNow().BackgroundAt(p).value_or(Color{1, 2, 3});
    }
    // Counts the rows in the database, not those in the grid: a new line still being typed is left
    // out until it is posted.
    int StoredLines() { return static_cast<int>(*household.Number("SELECT COUNT(*) FROM \"Pga_Scholings.db\"")); }
    // The title of the column at from dragged onto the title of the one at to, by the mouse.
    void DragTitle(int from, int to)
    {
        const Point origin = Grid().FormRect().TopLeft();
        const auto titlePoint = [&](int column) {
            const Rect title = Grid().TitleRect(column);
            // Half the title's width keeps the point in the middle of the column, away from the
            // borders between titles.
            return Point{origin.x + title.left + title.Width() / 2, origin.y + title.top + 5 + window->MenuBarHeight()};
        };
        const Point start = titlePoint(from);
        const Point end = titlePoint(to);
        // The pointer goes to the start before the button goes down, and moves to the end before
        // it comes up, the order in which a real mouse delivers a drag.
        window->Input().MouseMove(start, {});
        window->Input().MouseDown(start, MouseButton::Left, {});
        window->Input().MouseMove(end, {});
        window->Input().MouseUp(end, MouseButton::Left, {});
    }
};

// Each round types one text into a freshly opened window and compares what is left of it. In
// BEDRAG the comma is dropped, so 7,5 ends as 75, while DBEdit4 keeps it. The percent sign in
// DBEdit4 is the one dropped character that also beeps.
TEST_F(ExpenseGridWindowTest, TypedCharactersReachEachFieldThroughItsFilter)
{
    struct KeyCase {
        const char* field;  // the grid's selected field, or the answer edit
        // Type sends the text byte by byte, so an accented letter must be a single byte here. The
        // byte E9 goes in as a small e with acute and comes back as the two UTF-8 bytes C3 89, its
        // capital.
        const char* typed;  // Windows-1252
        const char* shown;  // UTF-8, in the cell editor or the edit
        int beeps;
    };
    // A dropped character leaves the stored category "1" as it was, and the line unchanged.
    const KeyCase cases[] = {
        {"CAT", "2", "2", 0},        {"CAT", "4", "4", 0},        {"CAT", "5", "5", 0},
        {"CAT", "6", "6", 0},        {"CAT", "7", "7", 0},        {"CAT", "3", "1", 0},
        {"CAT", "8", "1", 0},        {"CAT", "0", "1", 0},        {"CAT", "a", "1", 0},
        {"CAT", "-", "1", 0},        {"BEDRAG", "7,5", "75", 0},  {"BEDRAG", "-12", "-12", 0},
        {"BEDRAG", "+E1", "1", 0},   {"OMSCHRIJVING", "boeken", "Boeken", 0},
        {"OMSCHRIJVING", "\xE9tude", "\xC3\x89tude", 0},
        {"DBEdit4", "50%", "50", 1}, {"DBEdit4", "7,5", "7,5", 0}, {"DBEditDubbeleDrempel", "j", "J", 0},
        {"DBEditDubbeleDrempel", "N", "N", 0},                     {"DBEditDubbeleDrempel", "y1", "", 0},
    };
    // A stored line to type over: typing on an empty table starts a new line, on its category.
    household.AddLine(1, "1", 10, "1");
    // The stored line serves all rounds. The rows that expect 1 come after rows that typed another
    // category, so they also rely on an abandoned edit not reaching the table.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.typed);
        TFrm_Hoofd& w = Open();
        const std::string field = c.field;
        DBEdit* edit = field == "DBEdit4" ? &w.DBEdit4 : field == "DBEditDubbeleDrempel" ? &w.DBEditDubbeleDrempel : nullptr;
        // The two answer edits are on another page, which has to be in front before a click can
        // reach them. The grid already has the focus after Open.
        if (edit) {
            ClickTab(w.TabSheet_Aandeel);
            Click(*edit);
        } else {
            SelectField(field);
        }
        const int beepsBefore = backend.Beeps();
        Type(c.typed);
        // An edit shows its own text. For a grid column the open editor counts, and without one
        // the field's stored text does: a 3 typed on CAT opens no editor, so the comparison is
        // with the stored 1.
        const std::string shown = edit ? edit->Text() : EditorText().empty() ? Grid().SelectedField()->DisplayText() : EditorText();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(backend.Beeps() - beepsBefore, c.beeps);
        // A refused category must not even start an edit, otherwise leaving the line would post a
        // change the user never made.
        if (std::string(c.field) == "CAT" && std::string(c.shown) == "1") {
            EXPECT_EQ(dataModule.Tbl_Pga_Scholing.State(), DataSetState::Browse);
        }
        // The window goes before the tables close, the same order as in the destructor of
        // HoofdSession.
        window.reset();
        dataModule.CloseTables();
    }
}

TEST_F(ExpenseGridWindowTest, EscapeIsDroppedInTheAnswersAndStillCancelsInTheGrid)
{
    TFrm_Hoofd& w = Open();
    // The table is empty, so this character starts a new line. That is why it takes two Escapes to
    // get back to browsing with no record.
    Type("1");
    Key(Key::Escape);  // the cell's text back
    Key(Key::Escape);  // the new line gone
    EXPECT_EQ(dataModule.Tbl_Pga_Scholing.State(), DataSetState::Browse);
    EXPECT_EQ(dataModule.Tbl_Pga_Scholing.RecordCount(), 0);

    ClickTab(w.TabSheet_Aandeel);
    // No click comes first: the page change itself has put the focus in DBEdit4.
    Type("40");
    Key(Key::Escape);
    // Escape would normally put back the field's old text. Here the typed answer has to survive
    // it.
    EXPECT_EQ(w.DBEdit4.Text(), "40");
    Click(w.DBEditDubbeleDrempel);
    Type("n");
    Key(Key::Escape);
    EXPECT_EQ(w.DBEditDubbeleDrempel.Text(), "N");
}

// The colours follow the focus alone, with nothing typed. Entering gives white text on blue, and
// moving to the other edit must restore black on white in the one just left.
TEST_F(ExpenseGridWindowTest, TheAnswerFieldsAreHighlightedFromEntryToExit)
{
    TFrm_Hoofd& w = Open();
    ClickTab(w.TabSheet_Aandeel);
    EXPECT_EQ(w.DBEdit4.GetColor(), (Color{0, 128, 192}));
    EXPECT_EQ(w.DBEdit4.GetFont().color, White);
    Click(w.DBEditDubbeleDrempel);
    EXPECT_EQ(w.DBEdit4.GetColor(), White);
    EXPECT_EQ(w.DBEdit4.GetFont().color, (Color{0, 0, 0}));
    EXPECT_EQ(w.DBEditDubbeleDrempel.GetColor(), (Color{0, 128, 192}));
}

// Walks one window through browsing, editing and posting, because the same cell is coloured
// differently in each state. The steps depend on each other: every key starts from the line and
// column where the previous one ended.
TEST_F(ExpenseGridWindowTest, LinesAreColouredByTheStateOfTheExpenseTable)
{
    household.AddLine(1, "1", 100, "1");
    household.AddLine(1, "4", -50, "1");
    household.AddLine(1, "2", 0, "1");
    TFrm_Hoofd& w = Open();
    ASSERT_EQ(w.ActiveControl(), &Grid());
    // Entering the grid went to the last line; the category column is selected.
    EXPECT_EQ(CellBackground(0, 2), (Color{0, 94, 138}));
    // The current line has two shades of blue, the darker for the selected column and the lighter
    // for the others.
    EXPECT_EQ(CellBackground(1, 2), (Color{0, 114, 168}));
    EXPECT_EQ(CellBackground(0, 0), White);
    Key(Key::Up);
    // Up has made the line with -50 current. White text wins over the red of a negative amount
    // there, as red would be hard to read on blue.
    EXPECT_EQ(Native().PaintNow().FindText("-50")->color, White) << "on the current line";
    Key(Key::Up);
    EXPECT_EQ(Native().PaintNow().FindText("-50")->color, Red) << "off the current line";
    EXPECT_EQ(Native().PaintNow().FindText("0")->color, (Color{0, 0, 0})) << "not negative";

    Type("5");  // the category of the first line, in the cell editor
    Key(Key::Return);  // on to OMSCHRIJVING, in its editor
    Type("x");
    Key(Key::Return);  // on to BEDRAG, on the grid itself, the line still being changed
    ASSERT_EQ(w.ActiveControl(), &Grid());
    EXPECT_EQ(dataModule.Tbl_Pga_Scholing.State(), DataSetState::Edit);
    // While the line is being changed, grey replaces blue: dark for the focused cell, light for
    // the rest of the line. Other lines stay white.
    EXPECT_EQ(CellBackground(2, 0), (Color{128, 128, 128})) << "the focused cell";
    EXPECT_EQ(CellBackground(0, 0), (Color{192, 192, 192}));
    EXPECT_EQ(CellBackground(0, 1), White);
    Key(Key::End);
    ASSERT_NE(Grid().GetInplaceEditor(), nullptr);
    // GetInplaceEditor is checked with an ASSERT first because this line dereferences it.
    EXPECT_EQ(Grid().GetInplaceEditor()->GetColor(), (Color{255, 255, 0})) << "after a key went down";
    Key(Key::Down);  // posts
    EXPECT_EQ(dataModule.Tbl_Pga_Scholing.State(), DataSetState::Browse);
    EXPECT_EQ(household.Text("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" WHERE CAT = '5'"), "X");
    EXPECT_EQ(CellBackground(0, 0), White);
    // Down posted the change and moved on, so the blue is now on the second line and the first is
    // white again.
    EXPECT_EQ(CellBackground(1, 1), (Color{0, 114, 168}));
}

TEST_F(ExpenseGridWindowTest, TheHelpMemoFollowsTheSelectedColumn)
{
    household.AddLine(1, "1", 100, "1");
    TFrm_Hoofd& w = Open();
    const struct {
        const char* field;
        std::size_t lines;
        const char* last;
    } cases[] = {{"CAT", 10, "Vanaf 2007 ook procedurekosten EVC (Erkenning Verworven Competities)"},
                 {"OMSCHRIJVING", 3, "Omschrijving"},
                 {"BEDRAG", 3, "Bedrag"}};
    for (const auto& c : cases) {
        SelectField(c.field);
        // Paint first, then read the memo, so that the help for the newly selected column has had
        // its chance to appear.
        Native().PaintNow();
        const std::vector<std::string>& lines = w.Memo_Scholing.Lines();
        // The size is asserted because the lines below index the vector. The first two lines are
        // the same for each column, and the last one tells the columns apart.
        ASSERT_EQ(lines.size(), c.lines) << c.field;
        EXPECT_EQ(lines[0], "In E biljet kunt u g\xC3\xA9\xC3\xA9n scholingsuitgaven kwijt !");
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines.back(), c.last);
    }
}

TEST_F(ExpenseGridWindowTest, EnterRunsThroughTheColumnsAndOnToANewLine)
{
    TFrm_Hoofd& w = Open();
    Key(Key::Insert);
    Type("4");
    Key(Key::Return);
    EXPECT_EQ(SelectedName(), "OMSCHRIJVING");
    Type("boek");
    Key(Key::Return);
    EXPECT_EQ(SelectedName(), "BEDRAG");
    Type("300");
    Key(Key::Return);
    // The amount was typed as 300 but is held as a floating-point number, so SQL joins it into the
    // text as 300.0.
    EXPECT_EQ(household.Text("SELECT CAT || '|' || OMSCHRIJVING || '|' || BEDRAG FROM \"Pga_Scholings.db\""),
              "4|Boek|300.0");
    EXPECT_EQ(dataModule.Tbl_Pga_Scholing.State(), DataSetState::Insert) << "a new line";
    EXPECT_EQ(SelectedName(), "CAT");
    EXPECT_EQ(w.ActiveControl(), &Grid());
    // The streamed text is evaluated only when the expectation fails, so front is not called on an
    // empty list.
    EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();
}

TEST_F(ExpenseGridWindowTest, EnterInAnOpenEditorAdvancesOneColumnAsOnTheGridItself)
{
    struct EnterCase {
        const char* field;  // selected when Enter goes down
        const char* typed;  // into the cell editor first; empty: Enter on the grid itself
        const char* next;   // selected after Enter
        bool newLine;       // the line posted and a new one begun
        bool editorOpen;    // the cell editor open afterwards
        const char* held;   // the field's text on the line typed on afterwards
        const char* refused = "";  // the message of a text the field refuses
    };
    // The same column and editor afterwards whether Enter went down in the editor or on the
    // grid: the grid takes the character after the move, and the amount's filter drops it. A
    // text the field refuses stays in the editor, on its column.
    const EnterCase cases[] = {
        {"CAT", "4", "OMSCHRIJVING", false, true, "4"},
        {"CAT", "", "OMSCHRIJVING", false, true, "1"},
        {"OMSCHRIJVING", "boek", "BEDRAG", false, false, "Boek"},
        {"OMSCHRIJVING", "", "BEDRAG", false, false, "Cursus"},
        {"BEDRAG", "300", "CAT", true, false, "300"},
        {"BEDRAG", "", "CAT", true, false, "10"},
        {"BEDRAG", "-", "BEDRAG", false, true, "10", "'-' is geen geldige waarde voor veld 'BEDRAG'"},
    };
    // The lines are deleted and one is added again in each round, because the rounds that advance
    // from CAT or BEDRAG may change the stored line.
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(std::string("Enter in ") + c.field + (*c.typed ? std::string(" after ") + c.typed : ""));
        household.Exec("DELETE FROM \"Pga_Scholings.db\"");
        household.AddLine(1, "1", 10, "1");
        TFrm_Hoofd& w = Open();
        SelectField(c.field);
        Type(c.typed);
        // Typing moves the focus from the grid into the cell editor, and an empty text leaves it
        // on the grid. This proves that Enter goes down where the case says it does.
        ASSERT_EQ(w.ActiveControl() == &Grid(), *c.typed == 0);
        Key(Key::Return);
        EXPECT_EQ(SelectedName(), c.next);
        EXPECT_EQ(Grid().EditorMode(), c.editorOpen);
        EXPECT_EQ(w.ActiveControl() == &Grid(), !c.editorOpen);
        EXPECT_EQ(dataModule.Tbl_Pga_Scholing.State() == DataSetState::Insert, c.newLine);
        if (c.newLine) {
            // The two rows are the stored line and the new one not yet posted. Moving up drops the
            // untouched new line, which is why one stored line is expected below.
            EXPECT_EQ(dataModule.Tbl_Pga_Scholing.RowCount(), 2);
            Key(Key::Up);  // off the unchanged new line, back on the stored one
        }
        // Reads the field, not the editor. For the refused minus sign the field still holds 10
        // while the editor keeps the sign.
        EXPECT_EQ(dataModule.Tbl_Pga_Scholing.FieldByName(c.field).DisplayText(), c.held);
        if (*c.refused) {
            EXPECT_EQ(EditorText(), c.typed) << "nothing typed lost";
        }
        EXPECT_EQ(StoredLines(), 1);
        // The backend serves all rounds and the refused text is in the last one, so each earlier
        // round must find no message at all.
        EXPECT_EQ(MessageTexts(), *c.refused ? std::vector<std::string>{c.refused} : std::vector<std::string>{});
        window.reset();
        dataModule.CloseTables();
    }
}

// The category decides: a new line without one is dropped on leaving the page, and a line with
// only a category is posted.
TEST_F(ExpenseGridWindowTest, APageChangeThrowsAwayAnEmptyNewLineAndKeepsOneWithACategory)
{
    TFrm_Hoofd& w = Open();
    Key(Key::Insert);
    ClickTab(w.TabSheet_Aandeel);
    EXPECT_EQ(StoredLines(), 0);

    ClickTab(w.TabSheet_Scholing);
    Key(Key::Insert);
    Type("4");
    ClickTab(w.TabSheet_Aandeel);
    EXPECT_EQ(StoredLines(), 1);
    EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();
}

// Dragging column 2 onto column 0 gives the order BEDRAG, CAT, OMSCHRIJVING. A rule tied to a
// column number would now filter, explain or colour the wrong field.
TEST_F(ExpenseGridWindowTest, TheRulesFollowTheFieldAfterTheColumnsWereDragged)
{
    household.AddLine(1, "1", -20, "1");
    household.AddLine(1, "2", 30, "1");
    TFrm_Hoofd& w = Open();
    DragTitle(2, 0);  // BEDRAG before CAT
    ASSERT_EQ(Grid().Column(0).FieldName(), "BEDRAG");

    SelectField("BEDRAG");
    Native().PaintNow();
    EXPECT_EQ(w.Memo_Scholing.Lines().back(), "Bedrag");
    Type("7,5");
    EXPECT_EQ(EditorText(), "75");
    // The first Escape undoes the text in the cell, the second the change to the line. Without
    // both, the Browse check after the refused 3 would fail.
    Key(Key::Escape);
    Key(Key::Escape);
    SelectField("CAT");
    Type("3");
    EXPECT_EQ(dataModule.Tbl_Pga_Scholing.State(), DataSetState::Browse);
    Type("5");
    EXPECT_EQ(EditorText(), "5");
    Key(Key::Escape);
    Key(Key::Escape);
    // Entering the grid had put the second line in front, so Up reaches the line with -20 and Down
    // leaves it again.
    Key(Key::Up);
    EXPECT_EQ(Native().PaintNow().FindText("-20")->color, White) << "the current line";
    Key(Key::Down);
    EXPECT_EQ(Native().PaintNow().FindText("-20")->color, Red);
    Key(Key::Insert);
    EXPECT_EQ(SelectedName(), "CAT") << "a new line starts on the category";
}

// Whatever the order on screen, typing runs from category to description to amount. Dragging 0
// onto 2, for example, puts CAT last, yet a new line must still start there.
TEST_F(ExpenseGridWindowTest, AfterADragALineTypedWithTabOrEnterHoldsAllThreeFields)
{
    const struct {
        int from;
        int to;
        const char* first;  // the field then in the first column
        int key;
    } cases[] = {
        {2, 0, "BEDRAG", Key::Tab},
        {2, 0, "BEDRAG", Key::Return},
        {0, 2, "OMSCHRIJVING", Key::Tab},
        {0, 2, "OMSCHRIJVING", Key::Return},
        {1, 0, "OMSCHRIJVING", Key::Tab},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " first, " + (c.key == Key::Tab ? "Tab" : "Enter"));
        household.Exec("DELETE FROM \"Pga_Scholings.db\"");
        Open();
        DragTitle(c.from, c.to);
        ASSERT_EQ(Grid().Column(0).FieldName(), c.first);
        for (int line = 1; line <= 2; ++line) {
            // Insert is pressed for the first line only. The second has to be started by the Tab
            // or Enter that follows the first amount.
            if (line == 1) Key(Key::Insert);
            EXPECT_EQ(SelectedName(), "CAT") << "line " << line << " starts on the category";
            Type(std::to_string(line == 1 ? 4 : 6));
            Key(c.key);
            EXPECT_EQ(SelectedName(), "OMSCHRIJVING");
            Type("boek");
            Key(c.key);
            EXPECT_EQ(SelectedName(), "BEDRAG");
            Type(std::to_string(100 * line));
            Key(c.key);
            EXPECT_EQ(StoredLines(), line) << "complete after its amount";
        }
        // The inner query sorts by NR so that the joined text has the lines in a fixed order. The
        // third line, just begun, is not stored and so not in it.
        EXPECT_EQ(household.Text("SELECT group_concat(CAT || '|' || OMSCHRIJVING || '|' || BEDRAG, ' ') FROM "
                                 "(SELECT * FROM \"Pga_Scholings.db\" ORDER BY NR)"),
                  "4|Boek|100.0 6|Boek|200.0");
        EXPECT_EQ(SelectedName(), "CAT");
        EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();
        window.reset();
        dataModule.CloseTables();
    }
}

TEST_F(ExpenseGridWindowTest, DraggedTitlesKeepAGapBetweenTheirTexts)
{
    Open();
    DragTitle(2, 0);  // BEDRAG before CAT
    ASSERT_EQ(Grid().Column(1).FieldName(), "CAT");
    const RecordingDevice& paint = Native().PaintNow();
    const PaintOperation* amount = paint.FindText("BEDRAG");
    const PaintOperation* category = paint.FindText("CAT");
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(category, nullptr);
    const int blank = Grid().MeasureText(" ", Grid().Column(0).TitleFont()).width;
    // With a blank of 4 pixels, for example, the gap must be at least 4 + 2 * 4 = 12 pixels.
    // Measuring the blank in the title font keeps the limit right when that font changes.
    EXPECT_GE(category->rect.left - amount->rect.right, 4 + 2 * blank);
}

TEST_F(ExpenseGridWindowTest, TheDescriptionOfTheExpensePageReadsAsTheUserSeesIt)
{
    household.AddLine(1, "1", 2000, "1");
    household.AddLine(1, "4", -250, "1");
    TFrm_Hoofd& w = Open();
    // Moves from the last line to the first, so that the description has a current line with a
    // positive amount and a negative amount outside it.
    Key(Key::Up);
    Native().PaintNow();
    const std::string description = DescribeWindow(w);
    // Cuts out the one line that describes a control. The space after the name stops a longer name
    // with the same start from matching, and an unknown name gives an empty string, which fails
    // the searches below.
    const auto lineOf = [&](const std::string& name) {
        const auto start = description.find(name + " ");
        return start == std::string::npos ? std::string() : description.substr(start, description.find('\n', start) - start);
    };
    const std::string grid = lineOf("DBGrid_Scholing");
    EXPECT_NE(grid.find("titles \"CAT\" bg=0,128,192 fg=255,255,255 \"OMSCHRIJVING\" bg=0,128,192 fg=255,255,255 "
                        "\"BEDRAG\" bg=0,128,192 fg=255,255,255"),
              std::string::npos)
        << grid;
    EXPECT_NE(grid.find("row 1 current *\"1\" bg=0,94,138 fg=255,255,255 \"Cursus\" bg=0,114,168 fg=255,255,255 "
                        "\"2.000\" bg=0,114,168 fg=255,255,255"),
              std::string::npos)
        << grid;
    // Off the current line no background is listed, and only the negative amount carries a colour
    // of its own.
    EXPECT_NE(grid.find("row 2 \"4\" \"Cursus\" \"-250\" fg=255,0,0"), std::string::npos) << grid;
    const std::string memo = lineOf("Memo_Scholing");
    EXPECT_NE(memo.find("\"In E biljet kunt u g\xC3\xA9\xC3\xA9n scholingsuitgaven kwijt !\" \"\" \"Categorie 1 = "
                        "Scholingsuitgaven Belastingplichtige\""),
              std::string::npos)
        << memo;
}

}  // namespace
}  // namespace scholing
