// The test form's tree of nodes: what each node is called, its role and states, and the
// changes between two trees that assistive technology is told.

#include <string>
#include <vector>

#include "forms/TestFormFixture.h"
#include "forms/WindowTree.h"

namespace scholing {
namespace {

class WindowTreeTest : public TestFormFixture {
protected:
    WindowTreeTest() { OpenTables(); }

    // The result refers into the tree passed in, so that tree has to outlive it. A control without
    // a node fails the test and yields the root, so the caller can go on without a null pointer. A
    // fatal ASSERT is not possible in a function that returns a value.
    const WindowNode& NodeOf(const WindowNode& tree, const Control& control)
    {
        const WindowNode* node = FindNode(tree, NodeId(ui.form, control));
        EXPECT_NE(node, nullptr) << control.Name();
        return node ? *node : tree;
    }
};

// The two edits have no caption and take the text of the label to their left. The page control has
// neither and falls back on its name.
TEST_F(WindowTreeTest, EveryControlIsCalledByItsCaptionTheLabelBesideItOrItsName)
{
    ui.form.ShowForm();
    ui.pages.SelectPage(1);
    const WindowNode tree = DescribeWindowTree(ui.form);
    const struct {
        const Control* control;
        NodeRole role;
        const char* label;
    } cases[] = {
        {&ui.form, NodeRole::Window, "Testformulier"},
        {&ui.shareLabel, NodeRole::Label, "Aandeel Partner"},
        {&ui.shareEdit, NodeRole::Edit, "Aandeel Partner"},
        {&ui.choiceEdit, NodeRole::Edit, "Keuze"},
        {&ui.pages, NodeRole::PageTabList, "PageControl1"},
        {&ui.shareSheet, NodeRole::Page, "Aandeel in %"},
        {&ui.linesSheet, NodeRole::Page, "Regels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->Name());
        const WindowNode& node = NodeOf(tree, *c.control);
        EXPECT_EQ(node.role, c.role);
        EXPECT_EQ(node.label, c.label);
    }
    // The text description leaves hidden controls out, but the tree keeps them and marks them
    // invisible.
    EXPECT_TRUE(NodeOf(tree, ui.linesSheet).states.invisible) << "a hidden page stays in the tree";
    EXPECT_EQ(LabelBeside(ui.choiceEdit), &ui.choiceLabel);
    EXPECT_EQ(LabelBeside(ui.choiceLabel), nullptr) << "nothing stands left of it";
}

TEST_F(WindowTreeTest, ChangesAreTheNewValueAndThenTheFocusThatMoved)
{
    ui.form.ShowForm();
    ui.pages.SelectPage(1);
    ui.shareEdit.SetFocus();
    // Changes come from comparing two complete trees, not from following events. The two
    // keystrokes of "40" therefore give one value change, and the loss of focus by the first edit
    // gives no entry of its own.
    const WindowNode before = DescribeWindowTree(ui.form);
    Type("40");
    ui.choiceEdit.SetFocus();
    const WindowNode after = DescribeWindowTree(ui.form);
    const std::vector<NodeChange> changes = NodeChanges(before, after);
    std::vector<std::pair<NodeEvent, int>> got;
    for (const NodeChange& change : changes) got.emplace_back(change.event, change.id);
    // The order is part of the expectation: the value comes before the focus, as a reader would
    // hear it.
    EXPECT_EQ(got, (std::vector<std::pair<NodeEvent, int>>{{NodeEvent::ValueChange, NodeId(ui.form, ui.shareEdit)},
                                                            {NodeEvent::Focus, NodeId(ui.form, ui.choiceEdit)}}));
    EXPECT_TRUE(NodeChanges(after, after).empty());
}

}  // namespace
}  // namespace scholing
