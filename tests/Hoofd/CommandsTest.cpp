// The window's keys and commands as a user meets them: pages, deleting, the waste bin, Enter,
// help and calculators, the closing commands, and the error handler's quiet repairs.

#include <functional>
#include <string>
#include <vector>

#include "Hoofd/HoofdFixture.h"
#include "base/Errors.h"
#include "forms/InplaceEditor.h"

namespace scholing {
namespace {

using Texts = std::vector<std::string>;

// The colour an editor must have after its bad input was cleared.
constexpr Color Red{255, 0, 0};

// Leaves the double threshold unanswered. Tests that need to reach the overview call Answer first;
// without it the window shows DoubleThresholdWarning and goes to the answers page.
class CommandsTest : public HoofdFixture {
protected:
    CommandsTest()
    {
        household.AddTaxpayer(1, "J");
        household.AddTotals(1);
    }
    // Stores the answer together with a share of 40 for declarant 1. The tests call it before
    // Open, so the window finds the row when it opens.
    void Answer(const char* dubbeleDrempel)
    {
        household.Exec(std::string("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                                   "VALUES (1, 40, '1', '") +
                       dubbeleDrempel + "')");
    }
    // Counts the rows of all taxpayers, straight from the stored table and not from what the
    // window shows.
    int Count(const char* table)
    {
        return static_cast<int>(*household.Number(std::string("SELECT COUNT(*) FROM \"") + table + "\""));
    }
    int Page() const { return window->PageControl1.ActivePageIndex(); }
    void PressCloseBox() { Native().SystemCommandRequested(SystemCommand::Close); }
};

// Page 0 holds the lines, 1 the answers and 2 the overview. The steps build on each other and
// cover both wraps: Next from 2 to 0 and Prior from 0 to 2.
TEST_F(CommandsTest, PageKeysGoRoundThePagesWithTheirSteps)
{
    Answer("N");
    TFrm_Hoofd& w = Open();
    const struct {
        int key;
        int expectedPage;
        const char* caption;
    } steps[] = {
        {Key::Next, 1, "Scholings uitgaven algemeen"}, {Key::Next, 2, "Scholings uitgaven overzicht"},
        {Key::Next, 0, "Scholings uitgaven"},          {Key::Prior, 2, "Scholings uitgaven overzicht"},
        {Key::Prior, 1, "Scholings uitgaven algemeen"},
    };
    for (const auto& step : steps) {
        Key(step.key);
        EXPECT_EQ(Page(), step.expectedPage);
        EXPECT_EQ(w.Caption(), step.caption);
    }
    EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();
}

// Prior from page 0 would wrap to the overview on page 2. With no answer stored it ends on page 1,
// with the focus on the field that is still to be filled in.
TEST_F(CommandsTest, PageUpFromTheFirstPageBouncesToTheAnswersWhileTheThresholdIsOpen)
{
    TFrm_Hoofd& w = Open();
    Key(Key::Prior);
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(w.ActiveControl(), &w.DBEditDubbeleDrempel);
    EXPECT_EQ(MessageTexts(), Texts{DoubleThresholdWarning});
}

TEST_F(CommandsTest, DeleteAsksOnTheExpensePageOnly)
{
    Answer("N");
    household.AddLine(1, "1", 100, "1");
    household.AddLine(1, "2", 200, "1");
    TFrm_Hoofd& w = Open();

    // Holds for the next box only. The second Delete below has no queued answer and gets OK.
    backend.QueueAnswer(MessageAnswer::Cancel);
    Key(Key::Delete);
    EXPECT_EQ(MessageTexts(), Texts{"Regel verwijderen ?"});
    EXPECT_EQ(backend.MessageBoxes()[0].icon, MessageIcon::Question);
    EXPECT_EQ(backend.MessageBoxes()[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(Count("Pga_Scholings.db"), 2) << "Cancel deletes nothing";

    Key(Key::Delete);  // OK: the last line, current since the grid was entered
    EXPECT_EQ(Count("Pga_Scholings.db"), 1);
    // The line in category 2 was the last and is gone, so the one in category 1 remains.
    EXPECT_EQ(household.Text("SELECT CAT FROM \"Pga_Scholings.db\""), "1");
    EXPECT_EQ(w.ActiveControl(), &w.DBGrid_Scholing);

    backend.ClearMessageBoxes();
    // On these pages the key may neither ask nor delete, so the share row must survive too.
    for (TabSheet* page : {&w.TabSheet_Aandeel, &w.TabSheet_Overzicht}) {
        ClickTab(*page);
        Key(Key::Delete);
        EXPECT_TRUE(backend.MessageBoxes().empty()) << page->Name();
    }
    EXPECT_EQ(Count("Pga_Scholings.db"), 1);
    EXPECT_EQ(Count("Pga_ScholingsAlg.db"), 1);
}

TEST_F(CommandsTest, TheDeleteKeyDoesNothingBeyondItsQuestion)
{
    Answer("N");
    household.AddLine(1, "1", 100, "1");
    household.AddLine(1, "2", 200, "1");
    TFrm_Hoofd& w = Open();

    // Cancel in the description's cell editor, its text selected: the text stays.
    Key(Key::Right);
    // Opens the editor on the description. If the key also reached the editor after the question,
    // it would erase the selected text.
    Key(Key::F2);
    ASSERT_NE(w.DBGrid_Scholing.GetInplaceEditor(), nullptr);
    backend.QueueAnswer(MessageAnswer::Cancel);
    Key(Key::Delete);
    EXPECT_EQ(w.DBGrid_Scholing.GetInplaceEditor()->Text(), "Cursus");
    // Ends the cell edit, so that the next key is meant for the line and not for the text.
    Key(Key::Escape);

    // OK on Ctrl+Delete deletes the one line asked about, not a second one after the grid's own
    // question.
    Key(Key::Delete, ShiftState{.ctrl = true});
    // One question from the cancelled Delete and one from Ctrl+Delete. A question by the grid
    // itself would make a third.
    EXPECT_EQ(MessageTexts(), (Texts{"Regel verwijderen ?", "Regel verwijderen ?"}));
    // Closes the window before counting, so that anything the closing steps write is included.
    Key(Key::F12);
    EXPECT_EQ(Count("Pga_Scholings.db"), 1);
    EXPECT_EQ(household.Text("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\""), "Cursus");
}

// The question comes even without a line and is answered OK here. The table must stay in Browse,
// so the delete may not leave an insert or edit behind.
TEST_F(CommandsTest, DeleteOnATableWithoutLinesChangesNothing)
{
    Open();
    Key(Key::Delete);
    EXPECT_EQ(MessageTexts(), Texts{"Regel verwijderen ?"});
    EXPECT_EQ(Count("Pga_Scholings.db"), 0);
    EXPECT_EQ(dataModule.Tbl_Pga_Scholing.State(), DataSetState::Browse);
}

// The same button works on the record of the page in front: the expense line on the first page,
// the share row on the second.
TEST_F(CommandsTest, TheWasteBinDeletesWithoutAQuestion)
{
    Answer("N");
    household.AddLine(1, "1", 100, "1");
    TFrm_Hoofd& w = Open();
    Click(w.SpeedButton2);
    EXPECT_EQ(Count("Pga_Scholings.db"), 0);

    ClickTab(w.TabSheet_Aandeel);
    Click(w.SpeedButton2);
    EXPECT_EQ(Count("Pga_ScholingsAlg.db"), 0) << "the share and the threshold answer are gone";
    EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();
    // The answer was deleted with its row, so the way to the overview is blocked again. The check
    // for no boxes stands before this click, which makes the warning its result.
    ClickTab(w.TabSheet_Overzicht);
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(MessageTexts(), Texts{DoubleThresholdWarning});
}

// Relies on the page giving DBEdit4 the focus when it opens. Inside the grid, Enter moves between
// cells instead.
TEST_F(CommandsTest, EnterMovesOnAsTabOutsideTheGrid)
{
    TFrm_Hoofd& w = Open();
    ClickTab(w.TabSheet_Aandeel);
    ASSERT_EQ(w.ActiveControl(), &w.DBEdit4);
    Key(Key::Return);
    EXPECT_EQ(w.ActiveControl(), &w.DBEditDubbeleDrempel);
    Key(Key::Up);
    EXPECT_EQ(w.ActiveControl(), &w.DBEdit4) << "Up moves to the previous control";
}

TEST_F(CommandsTest, HelpAndTheCalculatorsGoThroughTheShell)
{
    TFrm_Hoofd& w = Open();
    Key(Key::F1);
    w.Help1.Click();
    Click(w.SpeedButton1);
    Click(w.SpeedButton3);
    const std::string help = "open Open " + shell.executableFolder + shell.separator + "Zor.chm";
    // Compares the calls as one ordered list, so an extra, missing or swapped call fails. F1 and
    // the menu item must open the same help file, next to the executable.
    EXPECT_EQ(shell.calls, (Texts{help, help, "topmost SciCalc", "calculator euro", "calculator system",
                                  "topmost SciCalc"}));
}

// Runs the three ways of closing through the same checks, each with its own window and an emptied
// expense table.
TEST_F(CommandsTest, F12AndAfsluitenRunTheSameCommandAndTheCloseBoxItsOwnSteps)
{
    Answer("N");
    const struct {
        const char* how;
        std::function<void()> close;
    } paths[] = {{"F12", [this] { Key(Key::F12); }},
                 {"Afsluiten", [this] { window->Afsluiten1.Click(); }},
                 {"close box", [this] { PressCloseBox(); }}};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.how);
        household.Exec("DELETE FROM \"Pga_Scholings.db\"");
        Open();
        Key(Key::Insert);  // a new line nobody filled in
        path.close();
        EXPECT_EQ(Count("Pga_Scholings.db"), 0) << "the empty line is not stored";
        EXPECT_FALSE(window->IsShown());
        EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();
        window.reset();
    }
}

// Nothing is typed here. Merely having the focus in a grid without lines must not lead to a stored
// one.
TEST_F(CommandsTest, ClosingWithTheFocusOnAnEmptyGridStoresNoLine)
{
    Answer("N");
    Open();
    PressCloseBox();
    EXPECT_EQ(Count("Pga_Scholings.db"), 0);
    EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();
}

TEST_F(CommandsTest, BadInputIsClearedAndMarkedRedWithoutAWord)
{
    Answer("N");
    household.AddLine(1, "1", 100, "1");
    TFrm_Hoofd& w = Open();

    // Typing opens the cell editor and moves the focus to it, so the error below finds an editor
    // to clear.
    Type("5");
    InplaceEditor* editor = w.DBGrid_Scholing.GetInplaceEditor();
    ASSERT_EQ(w.ActiveControl(), editor);
    // Hands the error straight to the handler, so the test does not depend on which input would
    // raise it.
    w.HandleWindowError(ConversionError("'x' is geen geldig getal"));
    EXPECT_EQ(editor->Text(), "");
    EXPECT_EQ(editor->GetColor(), Red);

    Key(Key::Return);  // on to the description's editor
    Key(Key::Return);  // on to the amount, on the grid itself
    ASSERT_EQ(w.ActiveControl(), &w.DBGrid_Scholing);
    // The stored 100 must still be there, or the null check after the error would prove nothing.
    ASSERT_FALSE(dataModule.Tbl_Pga_Scholing.FieldByName("BEDRAG").IsNull());
    // No cell editor has the focus now, so the handler has to clear the field in the table itself.
    w.HandleWindowError(DatabaseError("geweigerd"));
    EXPECT_TRUE(dataModule.Tbl_Pga_Scholing.FieldByName("BEDRAG").IsNull()) << "the grid's field cleared";

    ClickTab(w.TabSheet_Aandeel);
    Type("7");
    ASSERT_EQ(w.ActiveControl(), &w.DBEdit4);
    // The third case: an edit control outside the grid, where both the field is emptied and the
    // control turns red.
    w.HandleWindowError(ConversionError("'x' is geen geldig getal"));
    EXPECT_TRUE(dataModule.Tbl_Pga_ScholingAlg.FieldByName("AANDEELPARTNER").IsNull());
    EXPECT_EQ(w.DBEdit4.GetColor(), Red);
    EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();
}

TEST_F(CommandsTest, OtherErrorsAreShownAndTheFieldKeepsTheFocus)
{
    Answer("N");
    TFrm_Hoofd& w = Open();
    ClickTab(w.TabSheet_Aandeel);
    Type("1,2,3");
    // Leaving the field is what has the text checked. The box must quote the rejected input and
    // the focus must stay on DBEdit4.
    Click(w.DBEditDubbeleDrempel);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(backend.MessageBoxes()[0].icon, MessageIcon::Error);
    EXPECT_NE(backend.MessageBoxes()[0].text.find("1,2,3"), std::string::npos) << MessageTexts().front();
    EXPECT_EQ(w.ActiveControl(), &w.DBEdit4);

    backend.ClearMessageBoxes();
    // The rejected text is still in the field; selecting it lets 150 replace it instead of being
    // added to it.
    w.DBEdit4.SelectAll();
    Type("150");
    Click(w.DBEditDubbeleDrempel);
    // A blank sorts before the full stop: none is added.
    EXPECT_EQ(MessageTexts(), Texts{"Percentage kan niet groter dan 100 % zijn "});
    EXPECT_EQ(w.ActiveControl(), &w.DBEdit4);
}

// There is neither a cell editor nor a line, so nothing can be cleared and the message is shown
// after all. It gets a full stop, since its text ends in a letter.
TEST_F(CommandsTest, AGridRepairThatCannotBeDoneShowsTheError)
{
    TFrm_Hoofd& w = Open();
    ASSERT_EQ(w.DBGrid_Scholing.GetInplaceEditor(), nullptr);
    w.HandleWindowError(DatabaseError("geweigerd"));
    EXPECT_EQ(MessageTexts(), Texts{"geweigerd."});
}

}  // namespace
}  // namespace scholing
