// Creation, show, activation, the move rule, the close query and the close of the main window.

#include <string>
#include <vector>

#include "Hoofd/HoofdFixture.h"
#include "environment/WindowSettings.h"
#include "tablestore/Session.h"

namespace scholing {
namespace {

// Follows the main window from creation through show and activation to the close, and checks what
// each step leaves in the window, the settings, the host's window and the database. Create stops
// before the show, so creation can be checked while the tables are still closed; Open goes on to
// show the window. Settings and rows must be stored before either call to have an effect. The
// close tests depend on the fiscal partner and the threshold answer, which decide whether the
// window may close and what is written back.
class MainWindowLifeCycleTest : public HoofdFixture {};

TEST_F(MainWindowLifeCycleTest, CreationAppliesTheFiveSettingsInOrderWithTheirDefaults)
{
    // A recognisable old value, so that the check further down proves that creation replaced it.
    session.SetNetworkControlDirectory("before");
    TFrm_Hoofd& w = Create();

    std::vector<std::string> expectedReads;
    for (const char* name : {"Left", "Top", "Width", "Height", "TabHeight"})
        expectedReads.push_back(std::string(WindowInfoKey) + "|" + name);
    // Compares the whole list, so a missing, extra or reordered read fails. The order matters
    // because a setting that fails stops the ones after it.
    EXPECT_EQ(settings.Reads(), expectedReads);
    // The size is that of the screen given to the headless backend, 1024 by 768.
    EXPECT_EQ(w.BoundsRect(), Rect::FromBounds(0, 0, 1024, 768)) << "the whole screen by default";
    EXPECT_EQ(w.PageControl1.TabHeight(), 27) << "the default 30, then the layout pass's";
    EXPECT_FALSE(w.GTDBForm1.KeepAspectRatio());
    EXPECT_EQ(w.GTDBForm1.Reference(), (Size{w.ClientWidth(), w.ClientHeight()})) << "rescaled to the new size";
    EXPECT_EQ(w.ToolBar.GetColor(), (Color{168, 168, 168}));
    EXPECT_EQ(w.XPMenu1.IconBackColor(), (Color{0, 128, 192}));
    EXPECT_EQ(w.XPMenu1.SelectColor(), (Color{170, 227, 255}));
    EXPECT_EQ(w.XPMenu1.CheckedColor(), (Color{255, 128, 0}));
    EXPECT_EQ(w.XPMenu1.GetColor(), (Color{255, 255, 255}));
    EXPECT_EQ(application.Icon().width, 16);
    EXPECT_EQ(session.NetworkControlDirectory(), household.Directory());
    EXPECT_EQ(w.Caption(), "Scholingsuitgaven");
    EXPECT_TRUE(backend.MessageBoxes().empty());
    EXPECT_FALSE(dataModule.Tbl_Pga_Scholing.Active()) << "no table opens before the show";
}

TEST_F(MainWindowLifeCycleTest, StoredSettingsSizeTheWindowAndTheTabs)
{
    const struct {
        const char* name;
        int value;
    } stored[] = {{"Left", 40}, {"Top", 30}, {"Width", 800}, {"Height", 600}, {"TabHeight", 0}};
    for (const auto& s : stored) settings.SetInteger(WindowInfoKey, s.name, s.value);
    TFrm_Hoofd& w = Create();
    // Create pins the window at 0,0 by default, so the stored 40 and 30 do not show in the final
    // position.
    EXPECT_EQ(w.BoundsRect(), Rect::FromBounds(0, 0, 800, 600)) << "left and top give way to the move rule";
    // A stored 0 ends at the same 27 as the default 30, because the layout pass sets the height
    // after the setting was read.
    EXPECT_EQ(w.PageControl1.TabHeight(), 27) << "the layout pass after the setting has the last word";
    EXPECT_GT(w.PageControl1.Width(), 630) << "the controls were rescaled with the window";
}

TEST_F(MainWindowLifeCycleTest, ASettingThatFailsEndsTheCreationStepsAndIsReported)
{
    session.SetNetworkControlDirectory("before");
    settings.SetInteger(WindowInfoKey, "Width", 700);
    // TabHeight is the last of the five settings read, so the width has already been applied when
    // the -1 fails. The icon, the colours and the network directory come later and are skipped.
    settings.SetInteger(WindowInfoKey, "TabHeight", -1);
    TFrm_Hoofd& w = Create();
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(backend.MessageBoxes()[0].icon, MessageIcon::Error);
    EXPECT_NE(backend.MessageBoxes()[0].text.find("TabHeight"), std::string::npos);
    EXPECT_EQ(w.Width(), 700) << "the settings before it hold";
    EXPECT_EQ(application.Icon().width, 0) << "no icon";
    EXPECT_NE(w.ToolBar.GetColor(), (Color{168, 168, 168}));
    EXPECT_EQ(session.NetworkControlDirectory(), "before");
    // The failure ends the creation steps only; showing the window afterwards must still work.
    w.ShowForm();
    EXPECT_TRUE(w.IsShown()) << "the window still opens";
}

TEST_F(MainWindowLifeCycleTest, ShowHidesTheHostOpensTheTablesAndFocusesTheGrid)
{
    household.AddTaxpayer(1);
    TFrm_Hoofd& w = Open();
    // The host's window is hidden during the call, and the close tests check that it comes back.
    EXPECT_EQ(backend.ForeignWindowVisible(HostWindow), false);
    EXPECT_EQ(w.PageControl1.ActivePageIndex(), 0);
    EXPECT_EQ(w.Caption(), "Scholingsuitgaven") << "no page-change steps at the show";
    EXPECT_EQ(w.DBGrid_Scholing.DefaultRowHeight(), 20);
    EXPECT_EQ(w.ActiveControl(), &w.DBGrid_Scholing);
    EXPECT_TRUE(dataModule.Tbl_Pga_Scholing.Active());
    EXPECT_TRUE(dataModule.Tbl_Totalen.Active());
    EXPECT_TRUE(backend.MessageBoxes().empty());
}

TEST_F(MainWindowLifeCycleTest, AHouseholdWithoutLinesOpensWithTheHelpOfTheCategoryColumn)
{
    household.AddTaxpayer(1);
    TFrm_Hoofd& w = Open();
    Native().PaintNow();  // an empty grid paints no cell
    const std::vector<std::string>& lines = w.Memo_Scholing.Lines();
    // The ten lines are the help of the category column. They must be there without any line in
    // the table, so they cannot depend on a cell being painted.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "In E biljet kunt u g\xC3\xA9\xC3\xA9n scholingsuitgaven kwijt !");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Categorie 1 = Scholingsuitgaven Belastingplichtige");
}

// Only a capital J counts as a partner. A small j, an empty value and N all give the red bar and
// the caption for the taxpayer alone.
TEST_F(MainWindowLifeCycleTest, ActivationColoursTheToolBarByTheFiscalPartner)
{
    const struct {
        const char* fiscaalPartner;
        Color color;
        const char* caption;
    } cases[] = {
        {"J", {255, 255, 0}, "BELASTINGPLICHTIGE & PARTNER"},
        {"j", {255, 0, 0}, "BELASTINGPLICHTIGE"},
        {"", {255, 0, 0}, "BELASTINGPLICHTIGE"},
        {"N", {255, 0, 0}, "BELASTINGPLICHTIGE"},
    };
    int id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fiscaalPartner);
        household.AddTaxpayer(id, c.fiscaalPartner);
        // The row was added under the same id just above. The increment takes effect after the
        // value is passed, so the next round gets a taxpayer of its own.
        TFrm_Hoofd& w = Open(1, id++);
        EXPECT_EQ(w.ToolBar.GetColor(), c.color);
        ASSERT_TRUE(w.ToolBar.GetCaption());
        const CaptionToolBar::Caption& caption = *w.ToolBar.GetCaption();
        EXPECT_EQ(caption.text, c.caption);

        const RecordingDevice& paint = Native().PaintNow();
        const PaintOperation* drawn = paint.FindText(c.caption);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->color, (Color{0, 0, 0}));
        EXPECT_EQ(drawn->font.height, Font::PointsToPixels(14));
        EXPECT_EQ(drawn->background, c.color);
        // The right margin of the caption is as wide as its first letter, a B in both captions,
        // measured in the font actually drawn.
        const int firstLetter = backend.MeasureText("B", drawn->font).width;
        const Rect bar = w.ToolBar.FormRect().Offset(0, w.MenuBarHeight());
        EXPECT_EQ(drawn->rect.right, bar.right - firstLetter);
        // The text starts a quarter of the bar's height below its top. The bar was shifted by the
        // menu bar height because the paint is measured on the whole window.
        EXPECT_EQ(drawn->rect.top, bar.top + w.ToolBar.Height() / 4);
        w.Close();
    }
}

TEST_F(MainWindowLifeCycleTest, TheWindowStaysAtThePinnedPosition)
{
    household.AddTaxpayer(1);
    settings.SetInteger(WindowInfoKey, "Width", 640);
    settings.SetInteger(WindowInfoKey, "Height", 480);
    TFrm_Hoofd& w = Create(1, 1, {100, 50});
    w.ShowForm();
    EXPECT_EQ(w.BoundsRect().TopLeft(), (Point{100, 50}));
    // Drags the native window as a user would. The form and the native window are both checked
    // afterwards, so neither may have moved without the other.
    Native().DragTo({300, 200});
    EXPECT_EQ(w.BoundsRect().TopLeft(), (Point{100, 50}));
    EXPECT_EQ(Native().Bounds(), Rect::FromBounds(100, 50, 640, 480));
}

TEST_F(MainWindowLifeCycleTest, CreationPinsTheWindowToThePreviousCallsPosition)
{
    settings.SetInteger(WindowInfoKey, "Left", 10);
    settings.SetInteger(WindowInfoKey, "Top", 20);
    window = std::make_unique<TFrm_Hoofd>(application, dataModule, surroundings);
    // Create sets the call values after Created; here they go in first. The position 7,8 must then
    // win over the stored 10,20 during creation itself.
    window->SetCallValues(CallValues{1, 1, HostWindow, 7, 8});  // the previous call's
    window->Created();
    EXPECT_EQ(window->BoundsRect().TopLeft(), (Point{7, 8}));
}

TEST_F(MainWindowLifeCycleTest, WithoutAFiscalPartnerAnUnansweredThresholdIsAnsweredNAndTheWindowCloses)
{
    for (const char* fiscaalPartner : {"N", "j", ""}) {
        SCOPED_TRACE(fiscaalPartner);
        // Clears the taxpayer and the answers, so that each round starts with the threshold
        // unanswered and can use id 1 again.
        household.Exec("DELETE FROM \"Belplichtige.db\"; DELETE FROM \"Pga_ScholingsAlg.db\"");
        household.AddTaxpayer(1, fiscaalPartner);
        // The first argument is the number that has to end up in AANGEVER. Using 2 keeps it apart
        // from the taxpayer's id, which is 1.
        TFrm_Hoofd& w = Open(2, 1);
        EXPECT_TRUE(w.Close());
        EXPECT_FALSE(w.IsShown());
        // No row existed before the close, so both the answer N and the row itself come from the
        // close.
        EXPECT_EQ(household.Text("SELECT DUBBELE_DREMPEL FROM \"Pga_ScholingsAlg.db\" WHERE ID = 1"), "N");
        EXPECT_EQ(household.Text("SELECT AANGEVER FROM \"Pga_ScholingsAlg.db\" WHERE ID = 1"), "2");
        EXPECT_EQ(backend.ForeignWindowVisible(HostWindow), true);
        EXPECT_FALSE(dataModule.Tbl_Pga_Scholing.Active()) << "the write-back closed the tables";
    }
    EXPECT_TRUE(backend.MessageBoxes().empty());
}

TEST_F(MainWindowLifeCycleTest, WithAFiscalPartnerAnUnansweredThresholdRefusesTheClose)
{
    household.AddTaxpayer(1, "J");
    TFrm_Hoofd& w = Open();
    // With a partner the answer is not filled in for the user. The close is refused, the page with
    // the question comes up with the focus on its edit, and nothing is stored.
    EXPECT_FALSE(w.Close());
    EXPECT_TRUE(w.IsShown());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{DoubleThresholdWarning});
    EXPECT_EQ(backend.MessageBoxes()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(w.PageControl1.ActivePageIndex(), 1);
    EXPECT_EQ(w.Caption(), "Scholings uitgaven algemeen");
    EXPECT_EQ(w.ActiveControl(), &w.DBEditDubbeleDrempel);
    EXPECT_EQ(household.Number("SELECT COUNT(*) FROM \"Pga_ScholingsAlg.db\""), 0.0);
    // The window is still open, so the host's window has to stay hidden after the refusal.
    EXPECT_EQ(backend.ForeignWindowVisible(HostWindow), false);

    // Typing works without a click because the refused close has left the focus in this edit.
    Type("J");
    Click(w.DBEdit4);  // leaving the edit puts the answer into its field
    EXPECT_TRUE(w.Close()) << "answered, the close goes ahead";
    EXPECT_EQ(household.Text("SELECT DUBBELE_DREMPEL FROM \"Pga_ScholingsAlg.db\" WHERE ID = 1"), "J");
    EXPECT_EQ(backend.ForeignWindowVisible(HostWindow), true);
}

// The two shares add up to 1620 + 1080 = 2700. The stored partner share of 40 percent gives 2700 *
// 0.40 = 1080, and the remaining 1620 is the taxpayer's.
TEST_F(MainWindowLifeCycleTest, TheCloseWritesTheSharesAndTheThresholdBack)
{
    household.AddTaxpayer(1, "J");
    household.AddLine(1, "1", 2000, "1");
    household.AddLine(1, "4", 1500, "1");
    household.AddLine(1, "6", 300, "1");
    household.AddTotals(1);
    // The threshold is answered beforehand, because with a partner an open question would refuse
    // the close and nothing would be written back.
    household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                   "VALUES (1, 40, '1', 'N')");
    dataModule.SetTotalsUpToDate(false);
    TFrm_Hoofd& w = Open();
    ClickTab(w.TabSheet_Overzicht);
    EXPECT_EQ(w.DBEdit7.Text(), "1.620");
    EXPECT_EQ(w.DBEdit8.Text(), "1.080");
    EXPECT_TRUE(w.Close());
    // The edits show the amounts with a thousands separator, while the tables hold plain numbers:
    // 1.620 on the page is 1620 in the database.
    EXPECT_EQ(household.Number("SELECT PGA_SCHOLING FROM \"B_Totalen.DB\" WHERE ID = 1"), 1620.0);
    EXPECT_EQ(household.Number("SELECT PGA_SCHOLING FROM \"P_Totalen.DB\" WHERE ID = 1"), 1080.0);
    EXPECT_EQ(household.Number("SELECT DR_SCHOLING FROM \"Tot_Pga.db\" WHERE ID = 1"), 500.0);
    EXPECT_TRUE(backend.MessageBoxes().empty()) << MessageTexts().front();
}

TEST_F(MainWindowLifeCycleTest, WithoutTablesTheWindowStillClosesAndGivesTheHostItsWindowBack)
{
    household.AddTaxpayer(1);
    // The table is dropped after the household was set up and before the window opens, so the
    // failure comes while the tables are being opened.
    household.Exec("DROP TABLE \"Pga_ScholingsAlg.db\"");
    TFrm_Hoofd& w = Open();
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(backend.ForeignWindowVisible(HostWindow), true);
    ASSERT_FALSE(backend.MessageBoxes().empty());
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the message and leaves the rest of its text free.
    EXPECT_EQ(backend.MessageBoxes().front().text.rfind("Fout bij openen tabellen ", 0), 0u);
}

// Taxpayer 1's stored answers and results, which a call that cannot link its own taxpayer
// must leave as they are.
class UnlinkedCallTest : public MainWindowLifeCycleTest {
protected:
    // Only taxpayer 1 gets a line, totals and answers; taxpayer 2 has just the taxpayer row. A row
    // added for anyone else therefore raises a count above 1, and 555 and 500 are recognisable
    // values that show up any overwriting.
    UnlinkedCallTest()
    {
        household.AddTaxpayer(1, "N");
        household.AddTaxpayer(2, "N");
        household.AddLine(1, "1", 2000, "1");
        household.AddTotals(1);
        household.Exec("UPDATE \"Tot_Pga.db\" SET DR_SCHOLING = 500");
        household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                       "VALUES (1, 40, '1', 'N')");
        for (const char* table : {"B_Totalen.DB", "P_Totalen.DB"})
            household.Exec(std::string("INSERT INTO \"") + table + "\" (ID, PGA_SCHOLING) VALUES (1, 555)");
    }
    // Opens with a taxpayer that cannot be linked, closes again and compares taxpayer 1's rows
    // with what the constructor stored. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void OpenAndClose(int id, const std::string& firstMessage)
    {
        TFrm_Hoofd& w = Open(1, id);
        ASSERT_FALSE(backend.MessageBoxes().empty());
        EXPECT_EQ(backend.MessageBoxes().front().text.rfind(firstMessage, 0), 0u) << backend.MessageBoxes().front().text;
        // Either outcome is accepted: a table that did not open, or an open one without records.
        EXPECT_FALSE(dataModule.Tbl_Pga_Scholing.Active() && dataModule.Tbl_Pga_Scholing.RecordCount() > 0)
            << "no other taxpayer's lines on show";
        EXPECT_TRUE(w.Close());
        EXPECT_EQ(backend.ForeignWindowVisible(HostWindow), true);
        EXPECT_EQ(household.Number("SELECT PGA_SCHOLING FROM \"B_Totalen.DB\" WHERE ID = 1"), 555.0);
        EXPECT_EQ(household.Number("SELECT DR_SCHOLING FROM \"Tot_Pga.db\" WHERE ID = 1"), 500.0);
        // The values alone would not reveal an extra row, so the counts are checked too.
        EXPECT_EQ(household.Number("SELECT COUNT(*) FROM \"Tot_Pga.db\""), 1.0);
        EXPECT_EQ(household.Number("SELECT COUNT(*) FROM \"Pga_ScholingsAlg.db\""), 1.0);
        EXPECT_EQ(household.Number("SELECT COUNT(*) FROM \"B_Totalen.DB\""), 1.0);
    }
};

TEST_F(UnlinkedCallTest, AnUnknownTaxpayerShowsAndWritesNothingOfAnother)
{
    OpenAndClose(99, "Kan record niet vinden");
    // P_Totalen is checked here and not in OpenAndClose, because the other test that uses the
    // helper drops that table.
    EXPECT_EQ(household.Number("SELECT PGA_SCHOLING FROM \"P_Totalen.DB\" WHERE ID = 1"), 555.0);
}

// Taxpayer 2 does exist here, so the failure comes from the missing table and not from an unknown
// id.
TEST_F(UnlinkedCallTest, ATableThatCannotBeOpenedLeavesAnotherTaxpayersRowsAlone)
{
    household.Exec("DROP TABLE \"P_Totalen.DB\"");
    OpenAndClose(2, "Fout bij openen tabellen ");
}

}  // namespace
}  // namespace scholing
