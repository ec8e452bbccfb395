// Changing pages: captions, focus, the re-aggregation on leaving the expense page, the
// double-threshold rule for the overview and its amounts; the focus and sum-line rules.

#include <functional>
#include <string>
#include <vector>

#include "Hoofd/HoofdFixture.h"

namespace scholing {
namespace {

// Drives the main window with clicks and keys and checks how a page change moves the focus, posts
// pending input, refreshes the stored totals and refuses the overview. Each test first puts its
// rows in the household database, then brings up the window on them, acts, and reads the outcome
// back from the controls, from dataModule or by plain SQL. What counts as stored is read through
// the household's own session, so input still held in an editor does not show there. The rows must
// be in place before the window opens, and a test without Answer starts with the double-threshold
// question open.
class MainWindowPagesTest : public HoofdFixture {
protected:
    // The text is pasted between quotes into the statement as it stands, so pass a plain value
    // such as N. The row also fixes a partner share of 40, which decides the split amounts that
    // tests expect after a close.
    void Answer(const char* dubbeleDrempel)
    {
        household.Exec(std::string("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                                   "VALUES (1, 40, '1', '") +
                       dubbeleDrempel + "')");
    }
    // The field is pasted in as a column name, so it cannot be bound or quoted like a value.
    std::optional<double> StoredTotal(const char* field)
    {
        return household.Number(std::string("SELECT ") + field + " FROM \"Tot_Pga.db\" WHERE ID = 1");
    }
};

TEST_F(MainWindowPagesTest, EachPageSetsItsCaptionAndFocus)
{
    household.AddTaxpayer(1);
    household.AddLine(1, "1", 100, "1");
    household.AddLine(1, "2", 200, "1");
    household.AddTotals(1);
    Answer("N");
    TFrm_Hoofd& w = Open();
    // Starts from the first of the two lines, so that row 1, counted from 0, at the end of the
    // test can only come from the window moving to the last line.
    dataModule.Tbl_Pga_Scholing.First();

    const struct {
        const TabSheet& page;
        const char* caption;
        const Control* focus;
    } steps[] = {
        {w.TabSheet_Aandeel, "Scholings uitgaven algemeen", &w.DBEdit4},
        {w.TabSheet_Overzicht, "Scholings uitgaven overzicht", &w.PageControl1},
        {w.TabSheet_Scholing, "Scholings uitgaven", &w.DBGrid_Scholing},
        {w.TabSheet_Overzicht, "Scholings uitgaven overzicht", &w.PageControl1},
    };
    // The overview comes twice, once from the share page and once from the expense page, and being
    // last it makes the click after the loop a real page change.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.caption);
        ClickTab(step.page);
        EXPECT_EQ(w.PageControl1.ActivePage(), &step.page);
        EXPECT_EQ(w.Caption(), step.caption);
        EXPECT_EQ(w.ActiveControl(), step.focus);
    }
    ClickTab(w.TabSheet_Scholing);
    EXPECT_EQ(dataModule.Tbl_Pga_Scholing.CurrentRow(), 1) << "the expense page shows the last line";
    EXPECT_TRUE(backend.MessageBoxes().empty());
}

TEST_F(MainWindowPagesTest, TheOverviewWaitsForTheDoubleThresholdAnswer)
{
    household.AddTaxpayer(1);
    household.AddTotals(1);
    TFrm_Hoofd& w = Open();
    ClickTab(w.TabSheet_Overzicht);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{DoubleThresholdWarning});
    EXPECT_EQ(backend.MessageBoxes()[0].icon, MessageIcon::Warning);
    // The refused click does not stay on page 0, where it started: it lands on the page that holds
    // the missing answer, with the focus ready for it.
    EXPECT_EQ(w.PageControl1.ActivePageIndex(), 1);
    EXPECT_EQ(w.Caption(), "Scholings uitgaven algemeen");
    EXPECT_EQ(w.ActiveControl(), &w.DBEditDubbeleDrempel);

    // No key leaves the field after this, so the click on the tab has to take the typed answer
    // over before the rule is checked.
    Type("N");
    ClickTab(w.TabSheet_Overzicht);
    EXPECT_EQ(w.PageControl1.ActivePageIndex(), 2) << "answered, the overview opens";
    EXPECT_EQ(backend.MessageBoxes().size(), 1u);
}

TEST_F(MainWindowPagesTest, EmptyAmountsOfTheOverviewShowZeroExceptFour)
{
    household.AddTaxpayer(1);
    Answer("N");  // and no totals row: every amount is empty
    TFrm_Hoofd& w = Open();
    ClickTab(w.TabSheet_Overzicht);
    ASSERT_EQ(w.PageControl1.ActivePageIndex(), 2);
    // The cast gives the list one element type; a braced list in a range-for does not compile with
    // mixed pointer types.
    for (DBEdit* zero : {&w.DBEdit1, static_cast<DBEdit*>(&w.DBLineEdit1), &w.DBEdit2, &w.DBEdit6, &w.DBEdit7,
                         &w.DBEdit8}) {
        EXPECT_EQ(zero->Text(), "0") << zero->Name();
        // The zero is display only: an edit marked as modified could write 0 into a field that
        // should stay empty.
        EXPECT_FALSE(zero->Modified()) << zero->Name();
        ASSERT_NE(zero->GetField(), nullptr);
        EXPECT_TRUE(zero->GetField()->IsNull()) << zero->Name() << ": the field is not changed";
    }
    for (DBEdit* empty : {&w.DBEdit3, &w.DBEdit5, &w.DBEdit9, static_cast<DBEdit*>(&w.DBLineEdit2)})
        EXPECT_EQ(empty->Text(), "") << empty->Name();
}

TEST_F(MainWindowPagesTest, LeavingTheExpensePageReaggregatesOnlyWhenTheTotalsDoNotFollowTheLines)
{
    household.AddTaxpayer(1);
    household.AddLine(1, "1", 700, "1");
    household.AddTotals(1);
    household.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = 700");
    TFrm_Hoofd& w = Open();
    const int designMaximum = w.ProgressBar_Scholing.Max();
    // The bar's maximum is the trace of a re-aggregation, which sets it to 6. That trace can only
    // be read if the design value is something else.
    ASSERT_NE(designMaximum, 6);
    ClickTab(w.TabSheet_Aandeel);
    EXPECT_EQ(w.ProgressBar_Scholing.Max(), designMaximum) << "the stored totals follow the lines";

    // The first change only clears the flag, so the total stays 700 and the maximum of 6 shows
    // that the work was done. The second leaves the flag alone and stores a line behind the
    // window's back; there the total proves it, 700 + 100 = 800.
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        double total;
    } changes[] = {
        {"a line changed in the window", [&] { dataModule.SetTotalsUpToDate(false); }, 700},
        {"a line another program stored",
         [&] { household.AddLine(1, "1", 100, "1"); }, 800},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        ClickTab(w.TabSheet_Scholing);
        change.meanwhile();
        ClickTab(w.TabSheet_Aandeel);
        EXPECT_EQ(StoredTotal("SCHOOL_CAT1"), change.total);
        EXPECT_EQ(w.ProgressBar_Scholing.Position(), 0) << "back to empty at the end";
        EXPECT_EQ(w.ProgressBar_Scholing.Max(), 6);
    }
}

TEST_F(MainWindowPagesTest, TotalsLeftBehindStaleAreMadeAnewAtTheFirstPageChange)
{
    household.AddTaxpayer(1);
    household.AddLine(1, "1", 700, "1");
    household.AddTotals(1);  // a crash, or the other declarant's call, left them null
    // The flag claims the totals are current while the stored one is still null, so the 700 below
    // must come from looking at the lines themselves.
    dataModule.SetTotalsUpToDate(true);
    TFrm_Hoofd& w = Open();
    ClickTab(w.TabSheet_Aandeel);
    EXPECT_EQ(StoredTotal("SCHOOL_CAT1"), 700.0);
}

TEST_F(MainWindowPagesTest, ALineStillBeingTypedCountsWhenAnotherTabIsClicked)
{
    household.AddTaxpayer(1);
    household.AddTotals(1);
    Answer("N");
    TFrm_Hoofd& w = Open();
    ASSERT_EQ(w.ActiveControl(), &w.DBGrid_Scholing);
    Type("1");
    Key(Key::Tab);
    Type("Boek");
    Key(Key::Tab);
    Type("2000");  // still in the cell editor
    // One click has to post the line, renew the totals and only then fill the overview; in another
    // order the amount shown would miss the 2000.
    ClickTab(w.TabSheet_Overzicht);

    EXPECT_EQ(household.Number("SELECT BEDRAG FROM \"Pga_Scholings.db\" WHERE ID = 1 AND CAT = '1'"), 2000.0);
    EXPECT_EQ(household.Text("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" WHERE ID = 1"), "Boek");
    EXPECT_EQ(StoredTotal("SCHOOL_CAT1"), 2000.0);
    EXPECT_EQ(w.DBEdit1.Text(), "2.000");
    EXPECT_TRUE(w.Close());
    // Of the 2000, 1500 remains to be divided; the partner's 40 percent takes 600 and leaves 900
    // for the taxpayer.
    EXPECT_EQ(household.Number("SELECT PGA_SCHOLING FROM \"B_Totalen.DB\" WHERE ID = 1"), 900.0);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();
}

TEST_F(MainWindowPagesTest, TheOverviewAfterARefusedCloseCountsTheLineThatCloseStored)
{
    household.AddTaxpayer(1, "J");
    household.AddTotals(1);
    TFrm_Hoofd& w = Open();
    Type("1");
    Key(Key::Tab);
    Type("Boek");
    Key(Key::Tab);
    Type("2000");  // still in the cell editor
    // The close posts the line before it asks for the answer, so a refusal leaves the line stored,
    // and the totals must still catch up with it.
    Key(Key::F12);
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{DoubleThresholdWarning}) << "refused: no answer yet";
    ASSERT_EQ(household.Number("SELECT BEDRAG FROM \"Pga_Scholings.db\" WHERE ID = 1"), 2000.0);

    Type("N");
    ClickTab(w.TabSheet_Overzicht);
    ASSERT_EQ(w.PageControl1.ActivePageIndex(), 2);
    EXPECT_EQ(w.DBEdit1.Text(), "2.000");
    // No share was entered here, so the 1500 stays whole instead of becoming the 900 that a share
    // of 40 would give.
    EXPECT_EQ(w.DBEdit7.Text(), "1.500") << "the taxpayer's share without a partner share";
    EXPECT_EQ(StoredTotal("SCHOOL_CAT1"), 2000.0);
}

TEST_F(MainWindowPagesTest, TypingOnTheOverviewChangesNothingStored)
{
    household.AddTaxpayer(1);
    household.AddLine(1, "5", 300, "1");
    household.AddTotals(1);
    // Matches the stored total to the category 5 line, so leaving the expense page finds nothing
    // to renew and a later difference could only come from the typing.
    household.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT3 = 300 WHERE ID = 1");
    Answer("N");
    TFrm_Hoofd& w = Open();
    ClickTab(w.TabSheet_Overzicht);
    for (TDBLineEdit* sumLine : {&w.DBLineEdit2, &w.DBLineEdit1}) {
        SCOPED_TRACE(sumLine->Name());
        Click(*sumLine);
        // The sum lines do accept the focus, so the typed digits really reach them; the Browse
        // state then shows that no edit of the totals began.
        ASSERT_EQ(w.ActiveControl(), sumLine);
        Type("5000");
        EXPECT_EQ(dataModule.Tbl_Totalen.State(), DataSetState::Browse);
    }
    // Closing would post a pending change, so the stored total is read only after it.
    Key(Key::F12);
    EXPECT_EQ(StoredTotal("SCHOOL_CAT3"), 300.0) << "the total stays the sum of its lines";
    EXPECT_EQ(household.Number("SELECT PGA_SCHOLING FROM \"B_Totalen.DB\" WHERE ID = 1"), 0.0);
}

TEST_F(MainWindowPagesTest, ANewLineLeftEmptyIsDroppedWhenAnotherTabIsClicked)
{
    household.AddTaxpayer(1);
    household.AddLine(1, "1", 700, "1");
    household.AddTotals(1);
    TFrm_Hoofd& w = Open();
    Key(Key::Down);  // past the last line: a new, empty line
    ASSERT_EQ(dataModule.Tbl_Pga_Scholing.State(), DataSetState::Insert);
    // The untouched line must be cancelled, not posted: the count stays 1 and no message about
    // missing input appears.
    ClickTab(w.TabSheet_Aandeel);
    EXPECT_EQ(household.Number("SELECT COUNT(*) FROM \"Pga_Scholings.db\""), 1.0);
    EXPECT_EQ(StoredTotal("SCHOOL_CAT1"), 700.0);
    EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();
}

TEST_F(MainWindowPagesTest, InsertAppendsANewLineOnlyOnTheExpensePageAndOnlyWhenNoneIsPending)
{
    household.AddTaxpayer(1);
    household.AddLine(1, "1", 700, "1");
    household.AddLine(1, "2", 800, "1");
    household.AddTotals(1);
    Answer("N");
    TFrm_Hoofd& w = Open();
    Table& lines = dataModule.Tbl_Pga_Scholing;
    lines.First();

    Key(Key::Insert);
    ASSERT_EQ(lines.State(), DataSetState::Insert);
    Type("4");
    Key(Key::Tab);
    Type("Avondstudie");
    // Pressed halfway, in the description column. Were a second line begun here, the 1500 would
    // not end up beside Avondstudie and the count would not be 3.
    Key(Key::Insert);  // a line is pending: nothing happens
    Key(Key::Tab);
    Type("1500");
    ClickTab(w.TabSheet_Aandeel);
    EXPECT_EQ(household.Number("SELECT COUNT(*) FROM \"Pga_Scholings.db\""), 3.0);
    EXPECT_EQ(household.Text("SELECT OMSCHRIJVING FROM \"Pga_Scholings.db\" WHERE CAT = '4' AND ID = 1"), "Avondstudie");
    EXPECT_EQ(household.Number("SELECT BEDRAG FROM \"Pga_Scholings.db\" WHERE CAT = '1'"), 700.0) << "the stored lines stay";

    Key(Key::Insert);  // not on the expense page
    EXPECT_EQ(lines.State(), DataSetState::Browse);
    EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();
}

TEST_F(MainWindowPagesTest, ReadOnlyPlacesGiveTheFocusAway)
{
    household.AddTaxpayer(1);
    household.AddTotals(1);
    Answer("N");
    TFrm_Hoofd& w = Open();
    Click(w.Memo_Scholing);
    EXPECT_EQ(w.ActiveControl(), &w.DBGrid_Scholing);

    ClickTab(w.TabSheet_Overzicht);
    // Pairs each clicked control with the one that should hold the focus afterwards. The two sum
    // lines are the exceptions that keep it; the rest hand it to the page control.
    const struct {
        const Control& clicked;
        const Control* focus;
    } cases[] = {
        {w.DBEdit1, &w.PageControl1}, {w.DBEdit5, &w.PageControl1},     {w.DBEdit9, &w.PageControl1},
        {w.DBEdit3, &w.PageControl1}, {w.DBEdit2, &w.PageControl1},     {w.DBEdit6, &w.PageControl1},
        {w.DBEdit7, &w.PageControl1}, {w.DBEdit8, &w.PageControl1},     {w.RichEdit1, &w.PageControl1},
        {w.DBLineEdit2, &w.DBLineEdit2}, {w.DBLineEdit1, &w.DBLineEdit1},
    };
    for (const auto& c : cases) {
        Click(c.clicked);
        EXPECT_EQ(w.ActiveControl(), c.focus) << c.clicked.Name();
    }
}

TEST_F(MainWindowPagesTest, SumLinesTurnWhiteWhenTheirValueIsShown)
{
    household.AddTaxpayer(1);
    household.AddTotals(1);
    household.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT3 = 250 WHERE ID = 1");
    Answer("N");
    // Created without being shown, because the black rule of the design can only be seen before
    // ShowForm fills in the values.
    TFrm_Hoofd& w = Create();
    EXPECT_EQ(w.DBLineEdit2.LineColor(), (Color{0, 0, 0}));
    EXPECT_EQ(w.DBLineEdit2.Sign(), "+");
    EXPECT_EQ(w.DBLineEdit1.Sign(), "-");
    w.ShowForm();
    EXPECT_EQ(w.DBLineEdit2.LineColor(), (Color{255, 255, 255}));
    EXPECT_EQ(w.DBLineEdit1.LineColor(), (Color{255, 255, 255}));
}

}  // namespace
}  // namespace scholing
