// The tree assistive technology is told, in which only the controls that changed are described
// anew, against the tree described anew from every control, after every step of a use of the
// window.

#include <functional>
#include <string>
#include <vector>

#include "Hoofd/HoofdFixture.h"
#include "forms/WindowTree.h"

namespace scholing {
namespace {

class TreeFollowsChangesTest : public HoofdFixture {
protected:
    TreeFollowsChangesTest()
    {
        household.AddTaxpayer(1, "J");
        household.AddTotals(1);
        household.AddLine(1, "1", 2000, "1");
        household.AddLine(1, "4", -150, "1");
    }

    // The told tree, asked twice so the second reads what the first kept, and the fresh one.
    void ExpectTheToldTreeIsTheWholeOne(const std::string& step)
    {
        SCOPED_TRACE(step);
        const WindowNode told = window->Input().DescribeTree();
        const WindowNode whole = DescribeWindowTree(*window);
        const WindowNode toldAgain = window->Input().DescribeTree();
        EXPECT_TRUE(told == whole);
        EXPECT_TRUE(toldAgain == whole);
    }
};

TEST_F(TreeFollowsChangesTest, TheToldTreeIsTheWholeTreeAfterEveryStep)
{
    Open();
    ExpectTheToldTreeIsTheWholeOne("shown");
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"a category typed", [&] { Type("6"); }},
        {"on to the description", [&] { Key(Key::Tab); }},
        {"a description typed", [&] { Type("Boeken"); }},
        {"a character taken back", [&] { Key(Key::Back); }},
        {"on to the amount", [&] { Key(Key::Tab); }},
        {"an amount typed", [&] { Type("250"); }},
        {"the line stored by Enter", [&] { Key(Key::Return); }},
        {"up a line", [&] { Key(Key::Up); }},
        {"up to the first line", [&] { Key(Key::Up); }},
        {"a new line inserted", [&] { Key(Key::Insert); }},
        {"given up", [&] { Key(Key::Escape); }},
        {"the columns by arrow", [&] { Key(Key::Right); }},
        {"the memo clicked", [&] { Click(window->Memo_Scholing); }},
        {"the next page by key", [&] { Key(Key::Next); }},
        {"a share typed", [&] { Type("30"); }},
        {"on to the double-threshold answer", [&] { Key(Key::Return); }},
        {"the answer typed", [&] { Type("N"); }},
        {"the overview by its tab", [&] { ClickTab(window->TabSheet_Overzicht); }},
        {"the window made larger", [&] { window->SetBounds(0, 0, 1000, 740); }},
        {"back to the expense lines", [&] { ClickTab(window->TabSheet_Scholing); }},
        {"a line deleted after the question", [&] {
             backend.QueueAnswer(MessageAnswer::Ok);
             Key(Key::Delete);
         }},
        {"the menu opened", [&] { Native().SystemCommandRequested(SystemCommand::MenuKey); }},
        {"the menu closed", [&] { Key(Key::Escape); }},
    };
    for (const auto& [what, step] : steps) {
        step();
        ExpectTheToldTreeIsTheWholeOne(what);
    }
}

}  // namespace
}  // namespace scholing
