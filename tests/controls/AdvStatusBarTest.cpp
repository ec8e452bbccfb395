// The status bars' panels: the state texts, the declarant's name and role drawn into the
// owner-drawn panels of a bar on a headless form, and the progress bar over the fourth panel.

#include "controls/AdvStatusBar.h"

#include <optional>
#include <string>
#include <vector>

#include "forms/FormFixture.h"
#include "forms/ProgressBar.h"
#include "forms/TempDatabase.h"
#include "tablestore/Table.h"
#include "TestSession.h"

namespace scholing {
namespace {

TEST(StateTextTest, EveryTableStateHasItsTextAndAnyOtherNone)
{
    struct Case {
        DataSetState state;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {DataSetState::Inactive, "Niet Actief"}, {DataSetState::Browse, "Bladeren"},
        {DataSetState::Edit, "Wijzigen"},        {DataSetState::Insert, "Invoegen"},
        {DataSetState::SetKey, "Niet Actief"},   {DataSetState::CalcFields, "Calc"},
        {static_cast<DataSetState>(99), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(StateText(c.state), c.text) << static_cast<int>(c.state);
}

// A bar as the window lays it out: 21 pixels on the bottom edge, bold, a text panel, two
// owner-drawn ones for the declarant and one for the progress bar, which lies at its design
// place; and a taxpayer table with one row.
class StatusBarTest : public FormFixture {
protected:
    StatusBarTest()
    {
        database.Exec(R"(CREATE TABLE "Belplichtige.db" (ID INTEGER, CORRESP_NAAM TEXT, P_NAAM TEXT);
                         INSERT INTO "Belplichtige.db" VALUES (7, 'Jansen', 'De Vries');)");
        taxpayer.SetSession(&TestSession());
        taxpayer.SetDatabaseName("FORMSTEST");
        taxpayer.SetTableName("Belplichtige");
        taxpayer.AddField("ID", FieldType::Integer);
        taxpayer.AddField("CORRESP_NAAM", FieldType::Text, 40);
        taxpayer.AddField("P_NAAM", FieldType::Text, 40);
        taxpayer.Open();

        for (TAdvStatusBar* each : {&bar, &otherBar}) {
            each->SetAlign(Align::Bottom);
            each->SetHeight(21);
            each->SetFont(Font{"MS Sans Serif", 11, true, {0, 0, 0}});
            each->AddPanel({{}, 100, PanelStyle::Text});
            each->AddPanel({{}, 200, PanelStyle::OwnerDraw});
            each->AddPanel({{}, 100, PanelStyle::OwnerDraw});
            each->AddPanel({{}, 50, PanelStyle::OwnerDraw});
        }
        progressBar.SetBounds(424, 6, 150, 8);
        // One handler for both bars, naming the first as its own, as the expense and share
        // pages share theirs.
        const auto drawPanel = [this](StatusBar& sender, Canvas& canvas, int panel, const Rect& rect) {
            DrawDeclarantPanel(sender, panel, rect, canvas, declarant, taxpayer);
            PlaceProgressBar(progressBar, bar, sender, panel, rect);
        };
        bar.OnDrawPanel = drawPanel;
        otherBar.OnDrawPanel = drawPanel;
        Show();
    }
    ~StatusBarTest() override { taxpayer.Close(); }

    // The texts a paint of the whole window draws into a panel of a bar.
    std::vector<std::string> TextsIn(const TAdvStatusBar& which, int panel)
    {
        const Rect rect = which.PanelRect(panel).Offset(which.FormRect().left, which.FormRect().top);
        std::vector<std::string> texts;
        for (const PaintOperation* op : Window().PaintNow().TextsIn(rect)) texts.push_back(op->text);
        return texts;
    }

    TempDatabase database;
    Table taxpayer{"Tbl_Belastingplichtige"};
    TAdvStatusBar& bar = form.Make<TAdvStatusBar>(&form, "StatusBar_Scholing");
    TAdvStatusBar& otherBar = form.Make<TAdvStatusBar>(&form, "StatusBar_Aandeel");  // painted after bar
    ProgressBar& progressBar = form.Make<ProgressBar>(&bar, "ProgressBar_Scholing");
    int declarant = 1;
};

TEST_F(StatusBarTest, TheFirstPanelShowsTheStateOfTheTableItIsGiven)
{
    Table& lines = database.lines;
    ShowTableState(bar, lines);
    EXPECT_EQ(bar.Panel(0).text, "Niet Actief");
    lines.Open();
    ShowTableState(bar, lines);
    EXPECT_EQ(bar.Panel(0).text, "Bladeren");
    lines.Append();
    ShowTableState(bar, lines);
    EXPECT_EQ(bar.Panel(0).text, "Invoegen");
    EXPECT_EQ(TextsIn(bar, 0), (std::vector<std::string>{"Invoegen"}));
}

TEST_F(StatusBarTest, TheDeclarantsNameAndRoleAreDrawnAtTheTopLeftOfTheirPanelsInBlack)
{
    struct Case {
        int declarant;
        std::vector<std::string> name;
        std::vector<std::string> role;
    };
    const Case cases[] = {
        {1, {" Jansen"}, {" Bel.plichtige"}},
        {2, {" De Vries"}, {" Partner"}},
        {0, {}, {}},
        {3, {}, {}},
    };
    for (const Case& c : cases) {
        declarant = c.declarant;
        EXPECT_EQ(TextsIn(bar, 1), c.name) << c.declarant;
        EXPECT_EQ(TextsIn(bar, 2), c.role) << c.declarant;
        EXPECT_EQ(TextsIn(otherBar, 2), c.role) << "every bar bound to the handler, " << c.declarant;
    }

    declarant = 1;
    const Rect panel = bar.PanelRect(2).Offset(bar.FormRect().left, bar.FormRect().top);
    const std::vector<const PaintOperation*> drawn = Window().PaintNow().TextsIn(panel);
    ASSERT_EQ(drawn.size(), 1u);
    const PaintOperation* role = drawn.front();
    EXPECT_EQ(role->rect.TopLeft(), panel.TopLeft());
    EXPECT_EQ(role->color, (Color{0, 0, 0}));
    EXPECT_TRUE(role->font.bold) << "in the bar's font";
    EXPECT_EQ(role->background, StatusBar::ButtonFace);
}

TEST_F(StatusBarTest, ANullNameDrawsAsTheLeadingBlank)
{
    database.Exec(R"(UPDATE "Belplichtige.db" SET CORRESP_NAAM = NULL)");
    taxpayer.Refresh();
    EXPECT_EQ(TextsIn(bar, 1), (std::vector<std::string>{" "}));
}

TEST_F(StatusBarTest, TheProgressBarCoversTheFourthPanelOfItsOwnBarOnly)
{
    otherBar.SetPanelWidth(0, 50);  // its fourth panel lies elsewhere
    Window().PaintNow();
    const Rect fourth = bar.PanelRect(3);
    EXPECT_EQ(progressBar.BoundsRect(), Rect::FromBounds(fourth.left, fourth.top, fourth.Width(), 16));
    EXPECT_EQ(fourth.Width(), 630 - 400 - 2) << "the last panel takes the rest of the bar";

    bar.SetPanelWidth(0, 128);
    Window().PaintNow();
    EXPECT_EQ(progressBar.Left(), bar.PanelRect(3).left) << "follows the panel at the next paint";
}

}  // namespace
}  // namespace scholing
