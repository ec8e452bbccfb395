// The status bars, the sum-line rules and the layout pass as the window shows them, read from
// its description and its painting.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Hoofd/HoofdFixture.h"
#include "environment/WindowSettings.h"
#include "forms/WindowDescription.h"

namespace scholing {
namespace {

// Checks what the user sees of the window: status texts are read from its textual description,
// rules and signs from the recorded paint operations, and positions from the controls' rectangles.
// Most expectations compare one control with another instead of with fixed pixels, so they hold on
// several screen sizes. Tests that loop over screens, declarants or values open a fresh window
// each round, and before the next one they destroy it and close the tables. Household rows,
// settings and the screen size outlive a round, so the order of cases can matter.
constexpr Color White{255, 255, 255};

class StatusAndLayoutTest : public HoofdFixture {
protected:
    // Adds no answers row, so a test that visits the overview has to insert one or type the answer
    // itself.
    StatusAndLayoutTest()
    {
        household.AddTaxpayer(1, "J");
        household.AddTotals(1);
    }
    // The description's line of one control.
    std::string Described(const std::string& name)
    {
        Native().PaintNow();
        const std::string description = DescribeWindow(*window);
        // The spaces on both sides make it match a whole name, so that DBEdit1 is not found inside
        // DBEdit10.
        const auto start = description.find(" " + name + " ");
        if (start == std::string::npos) return {};
        // Skips the leading space and stops before the line break: in " Bar x" starting at 1 with
        // the break at 7, it takes 5 characters from 2. On a last line without a break the length
        // is huge and substr cuts it at the end of the text.
        return description.substr(start + 1, description.find('\n', start) - start - 1);
    }
};

TEST_F(StatusAndLayoutTest, TheFirstPanelFollowsTheStateOfThePagesTable)
{
    household.AddLine(1, "1", 100, "1");
    TFrm_Hoofd& w = Open();
    // Takes the text between the first pair of quotes on the bar's line, which is the first panel;
    // an empty panel, written as two quotes, gives an empty string.
    const auto firstPanel = [&](const char* bar) {
        const std::string line = Described(bar);
        const auto quote = line.find('"');
        return line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
    };
    EXPECT_EQ(firstPanel("StatusBar_Scholing"), "Bladeren");
    // A key in a stored line turns browsing into editing; Escape further on gives up only the new
    // line, since Down has already posted this one.
    Type("2");
    EXPECT_EQ(firstPanel("StatusBar_Scholing"), "Wijzigen");
    Key(Key::Down);  // posts, and opens a new line below the last
    EXPECT_EQ(firstPanel("StatusBar_Scholing"), "Invoegen");
    Key(Key::Escape);
    EXPECT_EQ(firstPanel("StatusBar_Scholing"), "Bladeren");

    ClickTab(w.TabSheet_Aandeel);
    // With no answers row to edit, the first key on this page has to insert one, hence Invoegen
    // and not Wijzigen.
    Type("4");
    EXPECT_EQ(firstPanel("StatusBar_Aandeel"), "Invoegen") << "no answers row yet";
    Click(w.DBEditDubbeleDrempel);
    // Without this answer the overview would refuse to open and its bar could not be checked.
    Type("N");
    ClickTab(w.TabSheet_Overzicht);
    EXPECT_EQ(firstPanel("StatusBar_Overzicht"), "") << "nobody sets it";
}

TEST_F(StatusAndLayoutTest, TheDeclarantPanelsNameTheDeclarantOnEveryBar)
{
    // The quotes and leading spaces belong to the expected text, so both panels must stand side by
    // side with exactly these contents. Declarant 0 leaves both empty.
    const struct {
        int declarant;
        const char* panels;  // the second and third panel, as described
    } cases[] = {{1, "\" Belastingplichtige 1\" \" Bel.plichtige\""},
                 {2, "\" Partner 1\" \" Partner\""},
                 {0, "\"\" \"\""}};
    household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                   "VALUES (1, 40, '1', 'N')");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declarant);
        TFrm_Hoofd& w = Open(c.declarant);
        for (TabSheet* page : {&w.TabSheet_Scholing, &w.TabSheet_Aandeel, &w.TabSheet_Overzicht}) {
            ClickTab(*page);
            const std::string bar = page == &w.TabSheet_Scholing  ? "StatusBar_Scholing"
                                    : page == &w.TabSheet_Aandeel ? "StatusBar_Aandeel"
                                                                  : "StatusBar_Overzicht";
            EXPECT_NE(Described(bar).find(c.panels), std::string::npos) << Described(bar);
        }
        // The window goes before the tables it shows are closed, and the next Open then starts
        // from scratch. The reference w must not be used after this.
        window.reset();
        dataModule.CloseTables();
    }
}

TEST_F(StatusAndLayoutTest, TheProgressBarLiesOverTheFourthPanelAndTheShareBarHasNone)
{
    household.AddLine(1, "1", 100, "1");
    TFrm_Hoofd& w = Open();
    Native().PaintNow();
    // Panels count from 0, so 3 is the fourth. The progress bar is a child of this status bar, so
    // its bounds and the panel's rectangle share one origin and can be compared directly.
    const Rect panel = w.StatusBar_Scholing.PanelRect(3);
    const Rect progress = w.ProgressBar_Scholing.BoundsRect();
    EXPECT_EQ(progress.Height(), w.StatusBar_Scholing.Height() - 5);
    EXPECT_EQ(progress.TopLeft(), panel.TopLeft());
    EXPECT_EQ(progress.Width(), panel.Width());
    EXPECT_GT(progress.Width(), 0);
    const Rect shareBar = w.StatusBar_Aandeel.PanelRect(3);
    EXPECT_NE(w.ProgressBar_Scholing.Parent(), &w.StatusBar_Aandeel);
    EXPECT_GT(shareBar.Width(), 0);

    // Changes the category of the stored line, so the totals no longer follow the lines and
    // leaving the page has work to show on the bar.
    Type("7");
    ClickTab(w.TabSheet_Aandeel);  // re-aggregates: six statements
    EXPECT_EQ(w.ProgressBar_Scholing.Max(), 6);
    EXPECT_EQ(w.ProgressBar_Scholing.Position(), 0) << "back to empty at the end";
    EXPECT_EQ(w.ProgressBar_Scholing.Parent(), &w.StatusBar_Scholing);
}

TEST_F(StatusAndLayoutTest, TheSumLinesDrawTheirRuleAndSignInWhiteOnTheBluePanelWhateverTheirValue)
{
    household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                   "VALUES (1, 40, '1', 'N')");
    for (const char* standardPeriod : {"NULL", "0", "250"}) {
        // Set before the window opens, so that each round loads its own value: empty, zero and an
        // amount.
        household.Exec(std::string("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT3 = ") + standardPeriod);
        TFrm_Hoofd& w = Open();
        ClickTab(w.TabSheet_Overzicht);
        const RecordingDevice& paint = Native().PaintNow();
        for (const TDBLineEdit* edit : {&w.DBLineEdit1, &w.DBLineEdit2}) {
            SCOPED_TRACE(edit->Name() + " on SCHOOL_CAT3 " + standardPeriod);
            const Rect r = edit->FormRect();
            const int menu = w.MenuBarHeight();
            // Painting is recorded with the menu bar included while FormRect starts below it, so
            // the menu's height is added to every vertical position.
            const int y = r.bottom + edit->LineAfstand() + menu;
            bool rule = false;
            for (const PaintOperation& op : paint.Operations()) {
                // The rule starts 2 pixels inside the edit and runs 6 past it: for an edit from
                // 100 to 180 it goes from 102 to 186, and the sign follows at 192.
                if (op.kind == PaintOperation::Kind::Line && op.color == White && op.rect.top == y &&
                    op.rect.left == r.left + 2 && op.rect.right == r.right + 6)
                    rule = true;
            }
            EXPECT_TRUE(rule) << "a white rule five pixels below the edit";
            const PaintOperation* sign = nullptr;
            // Keeps going after a match, so the sign examined is the one painted last, the one
            // left on the screen.
            for (const PaintOperation& op : paint.Operations())
                if (op.kind == PaintOperation::Kind::Text && op.text == edit->Sign()) sign = &op;
            ASSERT_NE(sign, nullptr);
            EXPECT_EQ(sign->color, White);
            EXPECT_EQ(sign->background, (Color{0, 106, 157}));
            EXPECT_EQ(sign->rect.left, r.right + 12);
        }
        window.reset();
        dataModule.CloseTables();
    }
}

TEST_F(StatusAndLayoutTest, FromTheStartThePagesFillTheirRoomWhateverTheStoredTabHeight)
{
    const struct {
        Size screen;
        std::optional<int> tabHeight;  // stored; the cases without one come first
    } cases[] = {{{1024, 768}, std::nullopt}, {{1920, 1080}, std::nullopt}, {{1920, 1080}, 12},
                 {{1280, 1024}, 90},          {{800, 600}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) + " TabHeight " +
                     (c.tabHeight ? std::to_string(*c.tabHeight) : "none"));
        backend.SetScreenSize(c.screen);
        // Nothing takes a stored height away again, so a case without one placed after these would
        // still see the last value.
        if (c.tabHeight) settings.SetInteger(WindowInfoKey, "TabHeight", *c.tabHeight);
        TFrm_Hoofd& w = Open();
        // Whole-number division: 800 and 1024 give 1, 1280 gives 2 and 1920 gives 3, so the tabs
        // are 27, 54 or 81 high. The stored 12, 90 and 0 must leave no trace in that.
        const int factor = c.screen.width / 640;
        EXPECT_EQ(w.PageControl1.TabHeight(), 27 * factor);
        EXPECT_EQ(w.Memo_Scholing.FormRect().bottom, w.StatusBar_Scholing.FormRect().top);
        EXPECT_EQ(w.DBGrid_Scholing.FormRect().bottom + 5, w.Memo_Scholing.FormRect().top);
        // The overview and share pages are measured without ever being opened, so the layout pass
        // has to reach hidden pages too.
        EXPECT_EQ(w.Panel_Overzicht1.FormRect().bottom, w.StatusBar_Overzicht.FormRect().top);
        EXPECT_EQ(w.Panel_Overzicht2.Height(), w.Panel_Overzicht1.Height());
        // This panel may run on beneath its status bar, so only a gap above the bar counts as
        // wrong.
        EXPECT_GE(w.Panel_Aandeel.FormRect().bottom, w.StatusBar_Aandeel.FormRect().top);
        const struct {
            const Control& control;
            const Control& bar;
        } rightEdges[] = {{w.Panel_Info, w.StatusBar_Overzicht},
                          {w.Panel_Overzicht2, w.StatusBar_Overzicht},
                          {w.Panel_Aandeel, w.StatusBar_Aandeel},
                          {w.Memo_Scholing, w.StatusBar_Scholing}};
        for (const auto& edge : rightEdges)
            EXPECT_EQ(edge.control.FormRect().right, edge.bar.FormRect().right)
                << edge.control.Name() << " reaches the page's right edge";
        window.reset();
        dataModule.CloseTables();
    }
}

TEST_F(StatusAndLayoutTest, OnEveryScreenTheStatusTextsShareALineAndTheSumSignsStandLevelWithTheirAmounts)
{
    household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                   "VALUES (1, 40, '1', 'N')");
    household.AddLine(1, "5", 250, "1");
    // Agrees with the category 5 line of 250, so leaving the expense page keeps the amount that
    // the sign is compared with.
    household.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT3 = 250");
    for (const Size screen : {Size{1024, 768}, Size{1280, 1024}, Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        backend.SetScreenSize(screen);
        TFrm_Hoofd& w = Open();
        const PaintOperation* state = Native().PaintNow().FindText("Bladeren");
        // Reads the recording just made instead of painting again, so both texts come from one
        // painting.
        const PaintOperation* name = Native().LastPaint().FindText(" Belastingplichtige 1");
        ASSERT_TRUE(state && name);
        EXPECT_EQ(state->rect.top, name->rect.top) << "the text panel's text on the owner-drawn panels' line";

        ClickTab(w.TabSheet_Overzicht);
        const RecordingDevice& paint = Native().PaintNow();
        for (const TDBLineEdit* edit : {&w.DBLineEdit1, &w.DBLineEdit2}) {
            SCOPED_TRACE(edit->Name());
            const Rect bounds = edit->FormRect().Offset(0, w.MenuBarHeight());
            // The sign stands to the right of the edit, outside these bounds, which leaves the
            // amount as the only text in them.
            const std::vector<const PaintOperation*> texts = paint.TextsIn(bounds);
            ASSERT_EQ(texts.size(), 1u) << "the amount";
            const PaintOperation* sign = paint.FindText(edit->Sign());
            ASSERT_NE(sign, nullptr);
            const Rect amount = texts[0]->rect;
            // A sign the size of the amount's type or larger, its middle within an eighth of
            // that type's height of the amount's middle: a minus, not an underscore.
            EXPECT_GE(sign->rect.Height(), amount.Height());
            // Top plus bottom is twice the middle, so an eighth of the height becomes a quarter
            // here. For an amount from 100 to 116 the sum is 216 and the limit 4; a sign from 96
            // to 122 sums to 218 and passes.
            EXPECT_LE(std::abs((sign->rect.top + sign->rect.bottom) - (amount.top + amount.bottom)),
                      amount.Height() / 4);
        }
        window.reset();
        dataModule.CloseTables();
    }
}

TEST_F(StatusAndLayoutTest, OnEveryScreenTheTitlesTabsAndRowsHoldTheirText)
{
    const struct {
        Size screen;
        int tabHeight;  // the pass's, after the TabHeight setting of the creation
    } screens[] = {{{1024, 768}, 27}, {{1280, 1024}, 54}, {{1920, 1080}, 81}};
    household.AddLine(1, "1", 100, "1");
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.screen.width) + "x" + std::to_string(s.screen.height));
        backend.SetScreenSize(s.screen);
        TFrm_Hoofd& w = Open();
        DBGrid& grid = w.DBGrid_Scholing;
        // A later rescale runs the pass again.
        w.SetBounds(w.Left(), w.Top(), w.Width(), w.Height() - 10);
        EXPECT_EQ(w.PageControl1.TabHeight(), s.tabHeight);
        // Three equal tabs share the width less 12, rounded down: a window 1000 wide gives 988 / 3
        // = 329.
        EXPECT_EQ(w.PageControl1.TabWidth(), (w.Width() - 12) / 3);
        int columns = 0;
        for (int i = 0; i < grid.ColumnCount(); ++i) {
            const DBGridColumn& column = grid.Column(i);
            columns += column.Width();
            // Measured in the title's own font, which may differ from that of the cells, with 4
            // pixels to spare.
            EXPECT_GE(column.Width(), grid.MeasureText(column.FieldName(), column.TitleFont()).width + 4)
                << column.FieldName() << ": the title whole";
        }
        // Widening columns for their titles must not push the last one out of view, so the sum is
        // held against the room for data.
        EXPECT_LE(columns, grid.DataArea().Width()) << "every column in view";
        const int lineHeight = grid.MeasureText("Ag", grid.GetFont()).height;
        EXPECT_GE(grid.DefaultRowHeight(), lineHeight + 2) << "the row holds its text";
        EXPECT_GE(grid.TitleHeight(), grid.MeasureText("Ag", grid.Column(0).TitleFont()).height + 2);
        for (int page = 0; page < w.PageControl1.PageCount(); ++page) {
            const TabSheet& sheet = w.PageControl1.Page(page);
            // Every caption is measured, because all tabs have the same width and the longest text
            // decides whether it is enough.
            EXPECT_GE(w.PageControl1.TabWidth(), w.PageControl1.MeasureText(sheet.Caption(), w.PageControl1.GetFont()).width)
                << sheet.Caption();
        }
        // Checked after the window lost 10 pixels in height, so grid and memo must have moved up
        // along with the bar.
        EXPECT_EQ(w.Memo_Scholing.FormRect().bottom, w.StatusBar_Scholing.FormRect().top) << "the memo on the bar";
        EXPECT_EQ(grid.FormRect().bottom + 5, w.Memo_Scholing.FormRect().top);
        window.reset();
        dataModule.CloseTables();
    }
}

}  // namespace
}  // namespace scholing
