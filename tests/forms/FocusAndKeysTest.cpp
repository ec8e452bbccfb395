// Focus, tab order and the routing of keys and typed characters.

#include "base/Errors.h"
#include "forms/Edit.h"
#include "forms/Panel.h"
#include "forms/FormFixture.h"

namespace scholing {
namespace {

// Builds a form with two edits on a panel and a third directly on the form, then checks through
// simulated keys and clicks where the focus lands and who sees a key first. Each edit logs its
// enter and exit in the fixture's events list, so a test can compare the whole sequence and not
// just the final focus. Show gives the focus to the first tab stop and so already logs an enter. A
// handler that a test assigns to an edit's OnEnter or OnExit takes the place of the logging one.
class FocusAndKeysTest : public FormFixture {
protected:
    FocusAndKeysTest()
        : panel(form.Make<Panel>(&form, "Panel1")),
          first(form.Make<Edit>(&panel, "Edit1")),
          second(form.Make<Edit>(&panel, "Edit2")),
          third(form.Make<Edit>(&form, "Edit3"))
    {
        first.SetBounds(10, 10, 100, 21);
        second.SetBounds(10, 40, 100, 21);
        third.SetBounds(200, 10, 100, 21);
        panel.SetBounds(0, 0, 150, 100);
        for (Edit* edit : {&first, &second, &third}) {
            edit->OnEnter = [this](Control& c) { events.push_back("enter " + c.Name()); };
            edit->OnExit = [this](Control& c) { events.push_back("exit " + c.Name()); };
        }
    }

    // Declared before the edits: members are initialised in this order, and first and second pass
    // the panel's address to Make.
    Panel& panel;
    Edit& first;
    Edit& second;
    Edit& third;
};

TEST_F(FocusAndKeysTest, ShowingFocusesTheFirstTabStopAndTabFollowsTheTabOrder)
{
    second.SetTabOrder(0);  // now before Edit1 on the panel
    Show();
    EXPECT_EQ(form.ActiveControl(), &second);
    Key(Key::Tab);
    EXPECT_EQ(form.ActiveControl(), &first);
    // Leaves the panel: both of its edits come before Edit3, which stands on the form itself.
    Key(Key::Tab);
    EXPECT_EQ(form.ActiveControl(), &third);
    Key(Key::Tab);
    EXPECT_EQ(form.ActiveControl(), &second) << "Tab wraps round";
    Key(Key::Tab, {true, false, false});
    EXPECT_EQ(form.ActiveControl(), &third) << "Shift+Tab goes back";
    // The old control's exit comes before the new one's enter. Showing gives one entry and the
    // four Tab moves give two each, nine in all.
    EXPECT_EQ(events, (std::vector<std::string>{"enter Edit2", "exit Edit2", "enter Edit1", "exit Edit1",
                                                 "enter Edit3", "exit Edit3", "enter Edit2", "exit Edit2",
                                                 "enter Edit3"}));
}

TEST_F(FocusAndKeysTest, TabSkipsControlsThatAreNoTabStopsHiddenOrDisabled)
{
    Show();
    second.SetTabStop(false);
    third.SetEnabled(false);
    first.SetFocus();
    Key(Key::Tab);
    EXPECT_EQ(form.ActiveControl(), &first) << "nothing else to go to";
    // Now only its being hidden keeps Edit3 out of the tab order.
    third.SetEnabled(true);
    third.SetVisible(false);
    Key(Key::Tab);
    EXPECT_EQ(form.ActiveControl(), &first);
    // Unlike Tab, which passes over a hidden control, asking for the focus in code is an error.
    EXPECT_THROW(third.SetFocus(), Error);
}

TEST_F(FocusAndKeysTest, KeyPreviewSeesKeysAndCharactersBeforeTheControl)
{
    form.SetKeyPreview(true);
    form.OnKeyDown = [this](Control& sender, int& key, ShiftState) {
        events.push_back("form down " + sender.Name() + " " + std::to_string(key));
    };
    form.OnKeyPress = [this](Control&, unsigned char& key) { events.push_back(std::string("form press ") + char(key)); };
    first.OnKeyDown = [this](Control&, int& key, ShiftState) { events.push_back("edit down " + std::to_string(key)); };
    first.OnKeyPress = [this](Control&, unsigned char& key) { events.push_back(std::string("edit press ") + char(key)); };
    Show();
    // Drops the enter that showing the form has logged.
    events.clear();
    Key('A');
    // Both key-down handlers run before either press handler. The key is 65 in both, while the
    // character without Shift is a small a.
    EXPECT_EQ(events, (std::vector<std::string>{"form down TestForm 65", "edit down 65", "form press a",
                                                 "edit press a"}));
    EXPECT_EQ(first.Text(), "a");
}

TEST_F(FocusAndKeysTest, ADroppedOrReplacedCharacterGoesNoFurther)
{
    form.SetKeyPreview(true);
    form.OnKeyPress = [](Control&, unsigned char& key) {
        // The character is passed by reference: 0 drops it, another value goes on in its place.
        if (key == 'x') key = 0;
        if (key == 'b') key = 'B';
    };
    int seenByEdit = 0;
    first.OnKeyPress = [&](Control&, unsigned char&) { ++seenByEdit; };
    Show();
    Type("axb");
    EXPECT_EQ(first.Text(), "aB");
    EXPECT_EQ(seenByEdit, 2) << "the dropped character never reached the edit";

    // The form's handler still runs first and lets c through unchanged.
    first.OnKeyPress = [](Control&, unsigned char& key) { key = 0; };
    Type("c");
    EXPECT_EQ(first.Text(), "aB") << "dropped by the control's handler: the edit does nothing";
}

TEST_F(FocusAndKeysTest, ADroppedKeyDownStopsBeforeTheControl)
{
    form.SetKeyPreview(true);
    form.OnKeyDown = [](Control&, int& key, ShiftState) {
        if (key == Key::Home) key = 0;
    };
    Show();
    Type("abc");
    Key(Key::Home);
    // Typing left the caret at 3; a Home that got through would have put it at 0.
    EXPECT_EQ(first.CaretPosition(), 3);
    Key(Key::Left);
    EXPECT_EQ(first.CaretPosition(), 2);
}

TEST_F(FocusAndKeysTest, AnErrorInAnExitKeepsTheFocusAndReachesTheHandler)
{
    std::vector<std::string> errors;
    application.OnException = [&](const std::exception& e) { errors.push_back(e.what()); };
    // The error does not come out of the Key call below but goes to OnException.
    first.OnExit = [](Control&) { throw Error("niet verlaten"); };
    Show();
    Key(Key::Tab);
    EXPECT_EQ(form.ActiveControl(), &first);
    EXPECT_EQ(errors, std::vector<std::string>{"niet verlaten"});
    Click(third);
    EXPECT_EQ(form.ActiveControl(), &first) << "a click does not get past the exit either";
}

TEST_F(FocusAndKeysTest, AClickFocusesAControlAndEnterHandlersMayMoveTheFocusOn)
{
    // This moves the focus while the click is still giving it to Edit2; the inner move is the one
    // that lasts.
    second.OnEnter = [&](Control&) { third.SetFocus(); };
    Show();
    Click(second);
    EXPECT_EQ(form.ActiveControl(), &third);
}

TEST_F(FocusAndKeysTest, EditKeysWorkOnTheCaretAndTheSelection)
{
    Show();
    Type("hello");
    Key(Key::Home);
    Key(Key::Delete);
    EXPECT_EQ(first.Text(), "ello");
    Key(Key::End);
    Key(Key::Back);
    EXPECT_EQ(first.Text(), "ell");
    // From the end of "ell" the caret goes from 3 to 1, which selects "ll"; the p typed next
    // replaces both letters.
    Key(Key::Left, {true, false, false});
    Key(Key::Left, {true, false, false});
    EXPECT_EQ(first.SelText(), "ll");
    Type("p");
    EXPECT_EQ(first.Text(), "ep");
    first.SetMaxLength(3);
    // "ep" has room for one more under the limit of 3, so x is taken and y and z are not.
    Type("xyz");
    EXPECT_EQ(first.Text(), "epx");
    first.SetReadOnly(true);
    Key(Key::Back);
    EXPECT_EQ(first.Text(), "epx");
}

TEST_F(FocusAndKeysTest, EnteringAnEditSelectsAllOfItsText)
{
    second.SetText("50");
    Show();
    second.SetFocus();
    EXPECT_EQ(second.SelText(), "50");
    // With all of "50" selected the 7 replaces it; with a bare caret it would have been added to
    // it.
    Type("7");
    EXPECT_EQ(second.Text(), "7");
}

}  // namespace
}  // namespace scholing
