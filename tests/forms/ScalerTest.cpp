// The form scaler on the test form: bounds and fonts in proportion to the client size.

#include "forms/TestFormFixture.h"

namespace scholing {
namespace {

class ScalerTest : public TestFormFixture {
protected:
    ScalerTest()
    {
        ui.form.OnResize = [this](Form& form) {
            events.push_back("resize " + std::to_string(form.ClientWidth()) + "x" + std::to_string(form.ClientHeight()) +
                             " panel " + std::to_string(ui.sharePanel.Width()));
        };
    }
};

TEST_F(ScalerTest, BoundsScaleByTheRatiosOfTheClientSizeThenTheResizeHandlerRuns)
{
    // The ratios are 1018/630 = 1.616 across and 700/479 = 1.461 down, with results rounded to the
    // nearest pixel. The panel's 2, 4, 619, 365 becomes 3, 6, 1000, 533, and the grid's left edge
    // of -1 becomes -2.
    ui.form.SetClientSize(1018, 700);
    const struct {
        const Control* control;
        Rect bounds;
    } cases[] = {
        {&ui.sharePanel, Rect::FromBounds(3, 6, 1000, 533)},
        {&ui.grid, Rect::FromBounds(-2, 0, 1002, 352)},
        {&ui.shareEdit, Rect::FromBounds(381, 35, 196, 31)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.control->BoundsRect(), c.bounds) << c.control->Name();
    EXPECT_EQ(events, std::vector<std::string>{"resize 1018x700 panel 1000"}) << "the handler sees the new bounds";
    EXPECT_EQ(ui.scaler.Reference(), (Size{1018, 700}));
}

TEST_F(ScalerTest, OwnFontsAndGridTitleFontsScaleByTheHeightRatioExceptWithTheIgnoreTag)
{
    ui.form.SetClientSize(1018, 700);
    // 11 * 1.461 is 16.07, which rounds to 16. The title font's 15 gives 21.9 and so 22.
    EXPECT_EQ(ui.shareEdit.GetFont().height, 16);
    EXPECT_EQ(ui.sharePanel.GetFont().height, 16);
    // The label has no font of its own. Scaling the inherited one again for the label would make
    // it 23.
    EXPECT_EQ(ui.shareLabel.GetFont().height, 16) << "the parent's font, scaled once";
    EXPECT_EQ(ui.grid.GetFont().height, 16);
    EXPECT_EQ(ui.grid.Column(0).TitleFont().height, 22);
    EXPECT_EQ(ui.noteEdit.GetFont().height, 11) << "tag 1 keeps its font";
    EXPECT_EQ(ui.noteEdit.Width(), 323) << "but not its bounds";
}

TEST_F(ScalerTest, ALabelThatSizesItselfFitsItsTextInTheScaledFontWhateverTheWidthRatio)
{
    // The width grows by 1.11 and the height by 2.09, so a label scaled by the width ratio alone
    // would be too narrow for its text.
    ui.form.SetClientSize(700, 1000);  // narrower in proportion than the fonts grow
    const Size text = ui.form.GetApplication().GetBackend().MeasureText(ui.shareLabel.Caption(), ui.shareLabel.GetFont());
    EXPECT_EQ(ui.shareLabel.Width(), text.width);
    EXPECT_EQ(ui.shareLabel.Height(), text.height);
}

TEST_F(ScalerTest, BelowAClientHeightOf100FontsStayAsTheyAre)
{
    ui.form.SetClientSize(1018, 700);
    ui.form.SetClientSize(1018, 90);
    // 533 * 90/700 is 68.5, rounded to 69, so bounds still scale. By the same ratio the font of 16
    // would shrink to 2.
    EXPECT_EQ(ui.sharePanel.Height(), 69);
    EXPECT_EQ(ui.shareEdit.GetFont().height, 16);
    EXPECT_EQ(ui.grid.Column(2).TitleFont().height, 22);
}

}  // namespace
}  // namespace scholing
