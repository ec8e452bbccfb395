// The test form driven on the headless backend: focus order, the routing of keys and typed
// characters, errors in handlers, the page control's events, and the classic look of its tabs
// and status bar in pixels.

#include "base/Errors.h"
#include "forms/ClassicLook.h"
#include "forms/ImageSurface.h"
#include "forms/TestFormFixture.h"

namespace scholing {
namespace {

class TestFormTest : public TestFormFixture {
protected:
    // The share edit and the choice edit move to the front of the tab order, which leaves the note
    // edit after them. The tables are open before any test shows the form.
    TestFormTest()
    {
        OpenTables();
        ui.shareEdit.SetTabOrder(0);
        ui.choiceEdit.SetTabOrder(1);
    }
};

TEST_F(TestFormTest, ShowingFocusesTheGridAndTabRunsThroughThePageInTabOrder)
{
    ui.form.ShowForm();
    EXPECT_EQ(ui.form.ActiveControl(), &ui.grid);
    ui.pages.SelectPage(1);
    ui.shareEdit.SetFocus();
    // The third Tab wraps from the last edit to the first, and the Shift+Tab below wraps back the
    // other way.
    const Control* expected[] = {&ui.choiceEdit, &ui.noteEdit, &ui.shareEdit};
    for (const Control* control : expected) {
        Key(Key::Tab);
        EXPECT_EQ(ui.form.ActiveControl(), control) << control->Name();
    }
    Shift(Key::Tab);
    EXPECT_EQ(ui.form.ActiveControl(), &ui.noteEdit);
}

TEST_F(TestFormTest, TheMenuShortcutComesFirstThenTheFormsPreviewThenTheControl)
{
    ui.afsluiten.OnClick = [this](MenuItem&) { events.push_back("Afsluiten1"); };
    ui.form.OnKeyDown = [this](Control&, int& key, ShiftState) { events.push_back("form down " + std::to_string(key)); };
    ui.form.OnKeyPress = [this](Control&, unsigned char& key) { events.push_back(std::string("form press ") + char(key)); };
    ui.grid.OnKeyDown = [this](Control&, int& key, ShiftState) { events.push_back("grid down " + std::to_string(key)); };
    ui.grid.OnKeyPress = [this](Control&, unsigned char& key) { events.push_back(std::string("grid press ") + char(key)); };
    database.AddLines(1);
    // The row was inserted on another connection while the table was already open, so the record
    // set has to read again to have it.
    database.lines.Refresh();
    ui.form.ShowForm();
    Key(Key::F12);
    // One key gives both a key-down with the code 65 and a typed character, a lower-case "a"
    // because Shift is not held. F12 above leaves only the menu click in the record, since a
    // shortcut is used up before the form's preview.
    Key('A');
    EXPECT_EQ(events, (std::vector<std::string>{"Afsluiten1", "form down 65", "grid down 65", "form press a",
                                                 "grid press a"}));
}

TEST_F(TestFormTest, ADroppedCharacterReachesNothing)
{
    int seenByGrid = 0;
    ui.form.OnKeyPress = [](Control&, unsigned char& key) {
        // Setting the key to 0 is how a handler swallows a character.
        if (key == 'x') key = 0;
    };
    ui.grid.OnKeyPress = [&](Control&, unsigned char&) { ++seenByGrid; };
    database.AddLines(1);
    database.lines.Refresh();
    ui.form.ShowForm();
    Type("x");
    EXPECT_EQ(seenByGrid, 0);
    EXPECT_EQ(database.lines.State(), DataSetState::Browse) << "the set was not put into edit state";
    // The counterpart of "x": a character that is let through does reach the grid and starts an
    // edit, so the checks above do not pass merely because typing has no effect.
    Type("y");
    EXPECT_EQ(seenByGrid, 1);
    EXPECT_EQ(database.lines.State(), DataSetState::Edit);
}

TEST_F(TestFormTest, AnErrorInAHandlerReachesTheInstalledHandlerAndASilentAbortShowsNothing)
{
    std::vector<std::string> handled;
    application.OnException = [&](const std::exception& e) { handled.push_back(e.what()); };
    ui.binButton.OnClick = [](Control&) { throw Error("Fout in de knop"); };
    ui.calculatorButton.OnClick = [](Control&) { throw SilentAbort(); };
    ui.form.ShowForm();
    Click(ui.binButton);
    Click(ui.calculatorButton);
    EXPECT_EQ(handled, std::vector<std::string>{"Fout in de knop"});

    // Clearing the handler brings back the standard error box. The empty list checked below also
    // shows that the installed handler had taken the place of the box for the first error.
    application.OnException = nullptr;
    Click(ui.calculatorButton);
    EXPECT_TRUE(backend.MessageBoxes().empty()) << "a silent abort shows no box either";
    Click(ui.binButton);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u) << "without a handler the standard error box";
    // The box ends the message with a full stop that the thrown text does not have.
    EXPECT_EQ(backend.MessageBoxes()[0].text, "Fout in de knop.");
    EXPECT_EQ(backend.MessageBoxes()[0].icon, MessageIcon::Error);
    EXPECT_EQ(backend.MessageBoxes()[0].caption, application.Title());
}

TEST_F(TestFormTest, APaintingThatFailsAsBeforeIsToldOnceUntilTheUserActsAgain)
{
    // What the window shows cannot be read: every painting fails alike.
    struct Unreadable : Control {
        using Control::Control;
        // A local object, so it is destroyed at the end of the test, before the fixture's form
        // that is its parent.
        void Paint(Canvas&) override { throw Error("Fout bij lezen van de database"); }
    } unreadable(&ui.form, "Unreadable");
    unreadable.SetBounds(0, 0, 20, 20);
    ui.form.ShowForm();
    // Invalidate marks the control for painting and Update has the window paint at once, so each
    // call is one more failing attempt.
    const auto paintAgain = [&] {
        unreadable.Invalidate();
        Window().Update();
    };
    paintAgain();
    paintAgain();
    EXPECT_EQ(backend.MessageBoxes().size(), 1u) << "the window paints again after every box";
    // Which key it is does not matter here, only that it counts as an act of the user. The two
    // paintings after it add one box between them, for a total of two.
    Key(Key::Down);
    paintAgain();
    paintAgain();
    ASSERT_EQ(backend.MessageBoxes().size(), 2u) << "told again once the user acted";
    EXPECT_EQ(backend.MessageBoxes().back().text, "Fout bij lezen van de database.");
}

TEST_F(TestFormTest, PageChangesRunChangingAndChangeWithTheIndexAndCtrlTabWraps)
{
    // At this point the active index is still the old page, while OnChange already finds the new
    // one. That is why the first move is recorded as "changing 0>1" and then "change 1".
    ui.pages.OnChanging = [this](PageControl& pages, int next, bool&) {
        events.push_back("changing " + std::to_string(pages.ActivePageIndex()) + ">" + std::to_string(next));
    };
    ui.pages.OnChange = [this](Control&) { events.push_back("change " + std::to_string(ui.pages.ActivePageIndex())); };
    ui.form.ShowForm();
    Ctrl(Key::Tab);
    Ctrl(Key::Tab);
    Ctrl(Key::Tab);
    // Ctrl with Shift goes backwards, from page 0 round to page 2. The click that follows hits the
    // tab of that same page, so it adds no events.
    Key(Key::Tab, {true, true, false});
    ClickAt(ui.overviewSheet.TabFormRect().Center());
    ui.pages.SetActivePageIndex(0);
    EXPECT_EQ(events, (std::vector<std::string>{"changing 0>1", "change 1", "changing 1>2", "change 2", "changing 2>0",
                                                 "change 0", "changing 0>2", "change 2"}))
        << "a click on the active tab changes nothing, and code runs no events";
    EXPECT_EQ(ui.pages.ActivePageIndex(), 0);
    EXPECT_FALSE(ui.pages.Focused()) << "a click on a tab does not focus the page control";
}

TEST_F(TestFormTest, AChangingHandlerMayRefuseAndAnEditThatCannotBeLeftKeepsThePage)
{
    std::vector<std::string> errors;
    application.OnException = [&](const std::exception& e) { errors.push_back(e.what()); };
    bool allow = false;
    // Reads allow by reference, so one handler serves both halves of the test: first it refuses,
    // then it agrees.
    ui.pages.OnChanging = [&](PageControl&, int, bool& allowChange) { allowChange = allow; };
    ui.form.ShowForm();
    Ctrl(Key::Tab);
    EXPECT_EQ(ui.pages.ActivePageIndex(), 0);

    allow = true;
    ui.pages.SetActivePageIndex(1);
    ui.shareEdit.SetFocus();
    // Not a number, so the share edit cannot store it in its money field when the focus has to
    // leave. The page change stops there, with one error reported and the focus still in the edit.
    Type("1,2,3");
    Ctrl(Key::Tab);
    EXPECT_EQ(ui.pages.ActivePageIndex(), 1) << "the text did not go into its field";
    EXPECT_EQ(ui.form.ActiveControl(), &ui.shareEdit);
    EXPECT_EQ(errors.size(), 1u);
    // Escape drops the typed text. With nothing left that cannot be stored, the same Ctrl+Tab now
    // goes from page 1 to page 2.
    Type("\x1b");
    Ctrl(Key::Tab);
    EXPECT_EQ(ui.pages.ActivePageIndex(), 2);
}

TEST_F(TestFormTest, TheActiveTabIsRaisedAndJoinedToItsPageAndTheStatusTextsShareALine)
{
    const Size sizes[] = {{630, 479}, {1008, 766}, {1914, 1055}};
    ui.form.ShowForm();
    for (const Size size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ui.form.SetClientSize(size.width, size.height);
        for (int page = 0; page < ui.pages.PageCount(); ++page) {
            ui.pages.SetActivePageIndex(page);
            // Made anew for each size and page, after the resize, so that it has the current
            // surface size and no pixels left from the picture before.
            ImageSurface surface(ui.form.Native().SurfaceSize());
            const Rect all = Rect::FromBounds(0, 0, surface.GetSize().width, surface.GetSize().height);
            Canvas canvas(surface, all);
            // Paints straight into the image, so the pixels can be read back without going through
            // the window.
            ui.form.PaintSurface(canvas, all);
            const test::SurfacePixel pixel = [&](Point p) { return surface.PixelAt(p); };
            test::ExpectTheActiveTabJoinsItsPage(ui, pixel);
            // The status bar belongs to the first page and can be checked only while that page
            // shows.
            if (page == 0) test::ExpectTheStatusTextsStandOnOneLine(ui, pixel);
        }
    }
}

TEST_F(TestFormTest, DeferredActionsRunAfterTheInputBeingHandled)
{
    ui.euroButton.OnClick = [this](Control&) {
        // Deferred before "click" is recorded, yet it must come second in the list: the action
        // waits until the click handler has returned.
        application.Defer([this] { events.push_back("deferred"); });
        events.push_back("click");
    };
    ui.form.ShowForm();
    Click(ui.euroButton);
    EXPECT_EQ(events, (std::vector<std::string>{"click", "deferred"}));
}

}  // namespace
}  // namespace scholing
