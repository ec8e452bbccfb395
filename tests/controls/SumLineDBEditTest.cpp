// The sum-line edit's rule and sign, drawn on its parent as part of the parent's painting:
// their places, their colours on a panel, a form and another parent, and their staying in
// view when the parent repaints or the edit moves.

#include "controls/SumLineDBEdit.h"

#include <string>

#include "forms/FormFixture.h"
#include "forms/ImageSurface.h"
#include "forms/Panel.h"
#include "forms/TempDatabase.h"

namespace scholing {
namespace {

// Puts two amount edits on a blue panel and checks what the parent's painting draws for them,
// either as rendered pixels or as recorded paint operations. Places are written in panel
// coordinates and moved to the window's by OnSurface before they are compared. The fixture inserts
// a row, lays out the edits and shows the form but leaves the dataset closed, so a test that needs
// a loaded value opens it itself. The repaint tests paint once, change something, and then look at
// what Update draws.
constexpr Color Black{0, 0, 0};
constexpr Color White{255, 255, 255};
constexpr Color PanelBlue{0, 106, 157};

// Two sum-line edits as the overview lays them out on its blue panel, bound to an amount; each
// change of the shown value turns the edit's rule and sign white, as the window does.
class SumLineTest : public FormFixture {
protected:
    SumLineTest()
    {
        database.Exec(R"(INSERT INTO "Algemeen.db" (AANDEEL, KEUZE) VALUES (500, 'J'))");
        panel.SetBounds(0, 21, 345, 366);
        panel.SetColor(PanelBlue);
        // The top fixes all the places tested below: the rule lies at 219 + 21 + 5 = 245 (top,
        // height and distance), the sign one pixel above the edit at 218. For the second edit the
        // rule comes to 99 + 21 + 5 = 125.
        Design(deductions, 219, "-");
        Design(expenses, 99, "+");
        Show();
    }

    void Design(TDBLineEdit& edit, int top, const char* sign)
    {
        edit.SetBounds(206, top, 100, 21);
        edit.SetBorderStyle(BorderStyle::None);
        edit.SetParentColor(true);
        edit.SetDataSource(&database.generalSource);
        edit.SetDataField("AANDEEL");
        edit.SetSign(sign);
        edit.SetLineAfstand(5);
        edit.SetSignSize(14);
        edit.SetSignHeight(22);
        edit.SetLineColor(Black);
        edit.SetLineDikte(0);
        // Attached after black has been set, so a white rule proves that the text changed later.
        // The cast holds because the handler is given only to edits of this class.
        edit.OnChange = [](Control& sender) { static_cast<TDBLineEdit&>(sender).SetLineColor(White); };
    }

    // A point of the panel on the window's surface.
    Point OnSurface(Point onPanel) const { return onPanel + panel.FormRect().TopLeft(); }
    // The form painted into pixels.
    ImageSurface Render()
    {
        // Each call paints into a surface of its own, so an image taken earlier keeps its pixels
        // when the form changes.
        ImageSurface surface({form.ClientWidth(), form.ClientHeight()});
        Canvas canvas(surface, form.ClientRect());
        form.PaintSurface(canvas, form.ClientRect());
        return surface;
    }
    // The rule drawn at y on the panel, as the last paint recorded it; null when none.
    static const PaintOperation* LineAt(const RecordingDevice& paint, int y)
    {
        // Only the height is compared and the first match wins, so two rules at the same y could
        // not be told apart. The result points into the recording and should be used before the
        // next paint.
        for (const PaintOperation& op : paint.Operations())
            if (op.kind == PaintOperation::Kind::Line && op.rect.top == y) return &op;
        return nullptr;
    }

    TempDatabase database;
    Panel& panel = form.Make<Panel>(&form, "Panel_Overzicht1");
    // The panel is the parent, and so the one whose painting draws the rule and the sign.
    TDBLineEdit& deductions = form.Make<TDBLineEdit>(&panel, "DBLineEdit1");
    TDBLineEdit& expenses = form.Make<TDBLineEdit>(&panel, "DBLineEdit2");
};

TEST_F(SumLineTest, TheRuleAndTheSignTurnWhiteOnThePanelsBlueOnceTheValueIsLoaded)
{
    // The edit spans 206 to 306. The rule starts 2 pixels inside its left edge and runs 6 beyond
    // its right edge, so its last pixel is 311.
    const Point ruleStart = OnSurface({208, 245});
    const Point ruleEnd = OnSurface({311, 245});
    const Point signCorner = OnSurface({318, 218});
    // Five right and nine down from the corner lies within the dash's stroke, while the corner
    // itself shows the background.
    const Point signMiddle = signCorner + Point{5, 9};
    ImageSurface before = Render();
    EXPECT_EQ(before.PixelAt(ruleStart), Black) << "the layout's colour";
    EXPECT_EQ(before.PixelAt(signMiddle), Black);

    // Opening loads 500 into both edits, since they share the field, and their OnChange handlers
    // turn the colour white.
    database.general.Open();
    EXPECT_EQ(deductions.Text(), "500");
    ImageSurface after = Render();
    EXPECT_EQ(after.PixelAt(ruleStart), White);
    EXPECT_EQ(after.PixelAt(ruleEnd), White);
    EXPECT_EQ(after.PixelAt(ruleStart - Point{1, 0}), PanelBlue) << "two pixels right of the edit's left edge";
    EXPECT_EQ(after.PixelAt(ruleEnd + Point{1, 0}), PanelBlue) << "six pixels beyond its right edge";
    EXPECT_EQ(after.PixelAt(ruleStart - Point{0, 1}), PanelBlue) << "one pixel thin";
    EXPECT_EQ(after.PixelAt(signCorner), PanelBlue) << "the sign on the panel's colour";
    EXPECT_EQ(after.PixelAt(signMiddle), White);
    EXPECT_EQ(after.PixelAt(OnSurface({208, 125})), White) << "the other edit's rule";
    database.general.Close();
}

TEST_F(SumLineTest, TheSignIsDrawnInRegularTypeOfItsSizeOnePixelAboveTheEdit)
{
    const RecordingDevice& paint = Window().PaintNow();
    const PaintOperation* sign = paint.FindText("-");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->rect.TopLeft(), OnSurface({318, 218}));
    // At 96 dots per inch, 14 points are 14 * 96 / 72 = 18.67 pixels, rounded to 19.
    EXPECT_EQ(sign->font.height, 19) << "14 points";
    EXPECT_FALSE(sign->font.bold);
    EXPECT_EQ(sign->background, PanelBlue);
    const PaintOperation* rule = LineAt(paint, OnSurface({0, 245}).y);
    ASSERT_NE(rule, nullptr);
    // The recorded end, 312, is exclusive, which agrees with 311 as the last coloured pixel.
    EXPECT_EQ(rule->rect, (Rect{OnSurface({208, 245}).x, OnSurface({0, 245}).y, OnSurface({312, 245}).x,
                                OnSurface({0, 245}).y}));
    EXPECT_EQ(rule->width, 1) << "LineDikte 0 draws the thinnest line";
    EXPECT_EQ(deductions.SignBackground(), PanelBlue);
}

TEST_F(SumLineTest, TheSignLiesOnTheColourOfAFormOrAPanelAndOnBlackOnAnyOtherParent)
{
    Control& area = form.Make<Control>(&form, "Area");
    // Placed right of the panel, which ends at 345, so that neither covers the other.
    area.SetBounds(400, 0, 200, 100);
    // Grey, so that the black expected for this parent cannot be its own colour.
    area.SetColor({192, 192, 192});
    form.SetColor({10, 20, 30});
    struct Case {
        Control* parent;
        Color background;
    };
    const Case cases[] = {{&panel, PanelBlue}, {&form, {10, 20, 30}}, {&area, Black}};
    for (const Case& c : cases) {
        TDBLineEdit& edit = form.Make<TDBLineEdit>(c.parent, "Edit_" + c.parent->Name());
        edit.SetBounds(10, 40, 50, 21);
        // A sign that the fixture's two edits do not use, so FindText cannot return one of theirs.
        edit.SetSign("=");
        edit.SetSignSize(14);
        edit.SetSignHeight(22);
        const RecordingDevice& paint = Window().PaintNow();
        const PaintOperation* sign = paint.FindText("=");
        ASSERT_NE(sign, nullptr) << c.parent->Name();
        EXPECT_EQ(sign->background, c.background) << c.parent->Name();
        EXPECT_EQ(edit.SignBackground(), c.background) << c.parent->Name();
        // Without this, the next round's search could find the sign of this edit, which stays on
        // the form.
        edit.SetSign("");
    }
}

TEST_F(SumLineTest, AnEmptySignDrawsOnlyTheRule)
{
    deductions.SetSign("");
    expenses.SetSign("");
    const RecordingDevice& paint = Window().PaintNow();
    // The strip begins where the rules end and covers the panel's whole height, so it would catch
    // the sign of either edit.
    EXPECT_TRUE(paint.TextsIn(Rect::FromBounds(OnSurface({312, 0}).x, OnSurface({0, 0}).y, 40, 366)).empty());
    EXPECT_NE(LineAt(paint, OnSurface({0, 245}).y), nullptr);
}

TEST_F(SumLineTest, RepaintingThePanelForAnyReasonDrawsEveryEditsRuleAndSign)
{
    Window().PaintNow();
    // Only the panel is invalidated, not the edits, so the rules and signs have to come with the
    // panel's own painting.
    panel.Invalidate();
    Window().Update();
    const RecordingDevice& paint = Window().LastPaint();
    EXPECT_NE(LineAt(paint, OnSurface({0, 245}).y), nullptr);
    EXPECT_NE(LineAt(paint, OnSurface({0, 125}).y), nullptr);
    EXPECT_NE(paint.FindText("-"), nullptr);
    EXPECT_NE(paint.FindText("+"), nullptr);
}

TEST_F(SumLineTest, MovingTheEditRepaintsItsRuleAndSignAtTheOldAndTheNewPlace)
{
    Window().PaintNow();
    deductions.SetTop(259);
    // Copied before Update, which paints the dirty area.
    const Rect dirty = Window().Dirty();
    // Moving from 219 to 259 shifts everything by 40: the rule from 245 to 285, the sign from 218
    // to 258. Without the old places in the dirty area, the old marks would stay on the panel.
    for (Point p : {OnSurface({208, 245}), OnSurface({318, 218}), OnSurface({311, 285}), OnSurface({318, 258})})
        EXPECT_TRUE(dirty.Contains(p)) << p.x << "," << p.y;
    Window().Update();
    const RecordingDevice& paint = Window().LastPaint();
    EXPECT_NE(LineAt(paint, OnSurface({0, 285}).y), nullptr);
    EXPECT_EQ(paint.FindText("-")->rect.TopLeft(), OnSurface({318, 258}));
}

TEST_F(SumLineTest, ANewLineColourIsDrawnAtTheNextPaint)
{
    Window().PaintNow();
    // No Invalidate follows, so the setter itself has to ask for the repaint that Update carries
    // out. The colour is neither the layout's black nor the handler's white.
    deductions.SetLineColor({255, 255, 0});
    Window().Update();
    const PaintOperation* rule = LineAt(Window().LastPaint(), OnSurface({0, 245}).y);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->color, (Color{255, 255, 0}));
    EXPECT_EQ(Window().LastPaint().FindText("-")->color, (Color{255, 255, 0}));
}

}  // namespace
}  // namespace scholing
