// A screen reader's view of a whole call on Linux: a client of AT-SPI (libatspi, the library
// screen readers use) on a desktop of the test's own with the accessibility bus, while the call
// runs in scholing-host with real keys. It finds our application on the desktop, reads every
// node, listens to the events and performs actions, as the Windows client does through MSAA.

#include <atspi/atspi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "end_to_end/DesktopSession.h"

// Under the sanitizers: the full stack of an allocation, for the suppression of libatspi's
// own leak (tests/lsan.supp), which the fast unwinder cannot follow through GLib.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace scholing::test {
namespace {

using namespace std::chrono_literals;

// Takes over a string that libatspi allocated: the copy is made first, then g_free releases the
// original, so the caller has nothing to free. A null, as the getters give when a call fails,
// becomes an empty string, and g_free accepts null too.
std::string Owned(gchar* text)
{
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}

// Writes a line break as a backslash and an n, so that a text of many lines stays one row: a,
// break, b becomes the four characters a\nb. The expected texts in the tests therefore spell their
// breaks with a doubled backslash. Other characters pass unchanged.
std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    return escaped;
}

// One object as a row: role, name, value, states.
std::string Row(AtspiAccessible* object)
{
    // The null given for the error means that a failed call is not reported: a role or name that
    // can't be read shows as empty in the row.
    std::string row = Owned(atspi_accessible_get_role_name(object, nullptr)) + " \"" +
                      Owned(atspi_accessible_get_name(object, nullptr)) + "\"";
    // An object without text gives null here and no text part in its row, while an empty text
    // still adds = "". So an empty entry can be told from an object that has no text. The end
    // offset -1 reads to the end of the text.
    if (AtspiText* text = atspi_accessible_get_text_iface(object)) {
        row += " = \"" + Escaped(Owned(atspi_text_get_text(text, 0, -1, nullptr))) + "\"";
        g_object_unref(text);
    }
    // Same pattern as the text: the interface is a reference of its own and is released after use.
    // The format %g drops trailing zeros, so a progress bar at zero shows = 0 and not = 0.000000.
    if (AtspiValue* value = atspi_accessible_get_value_iface(object)) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", atspi_value_get_current_value(value, nullptr));
        row += std::string(" = ") + number;
        g_object_unref(value);
    }
    AtspiStateSet* states = atspi_accessible_get_state_set(object);
    // The order of this table is the order of the words in a row: a cell with both states ends in
    // "focused selected", never the other way round. Changing the order breaks the expected rows
    // of the tests.
    const struct {
        AtspiStateType state;
        const char* name;
    } shown[] = {{ATSPI_STATE_FOCUSED, "focused"},   {ATSPI_STATE_SELECTED, "selected"},
                 {ATSPI_STATE_EDITABLE, "editable"}, {ATSPI_STATE_ACTIVE, "active"}};
    for (const auto& entry : shown)
        if (atspi_state_set_contains(states, entry.state)) row += std::string(" ") + entry.name;
    // The reverse of the states above: the word is added when the state is missing, so a row
    // without it is on show. It stands last, after the other states.
    if (!atspi_state_set_contains(states, ATSPI_STATE_SHOWING)) row += " hidden";
    g_object_unref(states);
    return row;
}

// Each child in the list is a reference that the caller must release. A child that can't be
// fetched, for instance because it went away after the count was read, is left out, and a count of
// zero or below gives an empty list.
std::vector<AtspiAccessible*> Children(AtspiAccessible* object)
{
    std::vector<AtspiAccessible*> children;
    const gint count = atspi_accessible_get_child_count(object, nullptr);
    for (gint i = 0; i < count; ++i)
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, nullptr)) children.push_back(child);
    return children;
}

// Depth first, a parent before its children and the children in their own order. Each level
// indents by two spaces, so an object two levels below the start has four; ShownPage relies on
// that width.
void Walk(AtspiAccessible* object, int depth, std::vector<std::string>& rows)
{
    rows.push_back(std::string(2 * depth, ' ') + Row(object));
    for (AtspiAccessible* child : Children(object)) {
        Walk(child, depth + 1, rows);
        g_object_unref(child);
    }
}

// The object itself is the first row, without indent, so the same subtree gives other indents when
// it is read from a higher object.
std::vector<std::string> Rows(AtspiAccessible* object)
{
    std::vector<std::string> rows;
    Walk(object, 0, rows);
    return rows;
}

// The first object below object (itself included) whose row starts with start; null when none.
AtspiAccessible* Find(AtspiAccessible* object, const std::string& start)
{
    // rfind from position 0 can match at the beginning of the row alone, which makes it a test for
    // a prefix. The object gets a reference of its own even when it is the start itself, so the
    // caller releases the result the same way in both cases.
    if (Row(object).rfind(start, 0) == 0) return ATSPI_ACCESSIBLE(g_object_ref(object));
    AtspiAccessible* found = nullptr;
    for (AtspiAccessible* child : Children(object)) {
        // After a hit the loop goes on just to release the remaining children; they are not
        // searched any more.
        if (!found) found = Find(child, start);
        g_object_unref(child);
    }
    return found;
}

// Handles what waits in GLib's default main context and returns once nothing is ready; FALSE keeps
// it from blocking. Events from the accessibility bus reach OnEvent through this context, so a
// wait that did not call this would see none.
void Serve()
{
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// The events of the call's application, as rows of the objects they name.
class Events {
public:
    // The listener keeps the address of this object and hands it back to OnEvent, so the object
    // must stay where it is for as long as it listens.
    Events() : listener_(atspi_event_listener_new(OnEvent, this, nullptr))
    {
        for (const char* kind : Kinds) atspi_event_listener_register(listener_, kind, nullptr);
    }
    // Deregisters the same kinds that the constructor registered, before the reference to the
    // listener goes.
    ~Events()
    {
        for (const char* kind : Kinds) atspi_event_listener_deregister(listener_, kind, nullptr);
        g_object_unref(listener_);
    }
    // A copy would share the listener, and both destructors would deregister and release it.
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    // The rows once count of them came, or after ten seconds.
    const std::vector<std::string>& Wait(std::size_t count)
    {
        // The result is the live list, not a copy: it may hold more rows than count, and later
        // events still add to it. After a timeout it is returned as it stands, so the caller's
        // comparison fails and prints the rows that did come.
        WaitUntil([&] { return rows_.size() >= count; }, 10s, Serve);
        return rows_;
    }
    void Clear()
    {
        // Events that already wait are delivered first and then dropped with the rest. Without
        // this step those of the start of the call would come in later and be counted as answers
        // to the test's first key.
        Serve();
        rows_.clear();
    }

private:
    static constexpr const char* Kinds[] = {"object:state-changed:focused", "window:activate", "window:deactivate"};

    static void OnEvent(AtspiEvent* event, void* self)
    {
        // A focus that goes is told by the one that comes.
        if (std::string(event->type) != "object:state-changed:focused" || event->detail1 == 1)
            static_cast<Events*>(self)->rows_.push_back(std::string(event->type) + " " + Row(event->source));
        // The callback owns the event and frees it here, after the row was read from its source.
        // That row shows the object's states at the moment of handling, not at the moment of
        // sending.
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    }

    AtspiEventListener* listener_;
    // In order of arrival since the last Clear; the tests compare positions in it.
    std::vector<std::string> rows_;
};

// A call's frame on a desktop with the accessibility bus, one for the test program as a client
// joins one bus for its life; each test's call ends with the next one or with the desktop.
class AtSpiClientTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The order matters: the bus must run before atspi_init, which connects to it. atspi_init
        // gives 0 for a first successful start and 1 when it was already done, so the check also
        // holds the program to a single start.
        desktop_ = new DesktopSession;
        desktop_->StartAccessibilityBus();
        ASSERT_EQ(atspi_init(), 0);
        // Before any call starts: an application learns the events listened to when it joins,
        // and passes on only those.
        events_ = new Events;
    }
    static void TearDownTestSuite()
    {
        // The listener goes before the desktop, as its destructor still talks to the bus that the
        // desktop started. If atspi_init failed, events_ is still null and the delete does
        // nothing.
        delete events_;
        events_ = nullptr;
        delete desktop_;
        desktop_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(desktop_, nullptr);
        // The application joins the bus some time after its start, so the frame is looked for
        // again and again. The look that succeeds stores its reference in frame_, which TearDown
        // releases.
        desktop_->StartCall();
        ASSERT_TRUE(WaitUntil([&] { return (frame_ = FindFrame()) != nullptr; }, 10s, Serve))
            << "the application is not on the desktop";
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp failed, and then there may be no frame.
        if (frame_) g_object_unref(frame_);
    }

    // The frame of the call that runs now: its caption is the first page's.
    static AtspiAccessible* FindFrame()
    {
        // The name is that of the application, "Scholing", not the caption of its window,
        // "Scholingsuitgaven". The first match is kept; the loop goes on to release the other
        // applications.
        AtspiAccessible* desktop = atspi_get_desktop(0);
        AtspiAccessible* frame = nullptr;
        for (AtspiAccessible* application : Children(desktop)) {
            if (!frame && Owned(atspi_accessible_get_name(application, nullptr)) == "Scholing")
                frame = Find(application, "frame ");
            g_object_unref(application);
        }
        g_object_unref(desktop);
        return frame;
    }

    // The first object of the call's application whose row starts with start; null when none.
    AtspiAccessible* InApplication(const std::string& start)
    {
        // Starts at the application and not at the frame, so that other windows of the call, such
        // as the alert, are reached as well. The caller releases the result.
        AtspiAccessible* application = atspi_accessible_get_application(frame_, nullptr);
        if (!application) return nullptr;
        AtspiAccessible* found = Find(application, start);
        g_object_unref(application);
        return found;
    }

    // Real keys: the server has them on return, the call handles them later.
    void Press(const std::string& key) { desktop_->Press(key); }
    void Type(const std::string& text) { desktop_->Type(text); }

    // What rows gives once it is what is expected, or after ten seconds.
    static void ExpectRows(const std::function<std::vector<std::string>()>& rows, const std::vector<std::string>& expected)
    {
        // The rows are read afresh at each look, as keys and actions take effect later. After the
        // wait they are read once more, so that a failure shows what was really there; the test
        // then goes on.
        WaitUntil([&] { return rows() == expected; }, 10s, Serve);
        EXPECT_EQ(rows(), expected);
    }
    bool Shows(const std::string& start)
    {
        // A prefix is enough, so states at the end of the row, such as "focused editable", need
        // not be named. The reference is dropped at once, since just its presence counts.
        AtspiAccessible* found = Find(frame_, start);
        if (found) g_object_unref(found);
        return found != nullptr;
    }

    // The rows of the page that shows, from the page on.
    std::vector<std::string> ShownPage()
    {
        std::vector<std::string> page;
        bool inPage = false;
        for (const std::string& row : Rows(frame_)) {
            // Four spaces are the level of the pages: frame, tab list, panel. A panel inside a
            // page, such as "Panel_Aandeel", has six and doesn't switch. Each page's own row turns
            // the copying on, or off when it is hidden, and the rows below it follow until the
            // next page.
            if (row.rfind("    panel \"", 0) == 0) inPage = row.find(" hidden") == std::string::npos;
            if (inPage) page.push_back(row);
        }
        return page;
    }

    // Shared by all tests of the suite, whereas frame_ belongs to the fixture object, which is new
    // for each test and so starts as null.
    static DesktopSession* desktop_;
    static Events* events_;
    AtspiAccessible* frame_ = nullptr;
};

DesktopSession* AtSpiClientTest::desktop_ = nullptr;
Events* AtSpiClientTest::events_ = nullptr;

// The breaks are spelled as Escaped writes them, so that the text can be compared with a row as it
// is.
const std::string Memo_Scholing =
    "In E biljet kunt u géén scholingsuitgaven kwijt !\\n\\nCategorie 1 = Scholingsuitgaven Belastingplichtige\\n"
    "Categorie 2 = Scholingsuitgaven Belastingplichtige tijdens standaard studieperiode\\n"
    "Categorie 4 = Scholingsuitgaven Partner\\nCategorie 5 = Scholingsuitgaven Partner tijdens standaard "
    "studieperiode\\nCategorie 6 = Vergoeding Belastingplichtige\\nCategorie 7 = Vergoeding Partner\\n\\n"
    "Vanaf 2007 ook procedurekosten EVC (Erkenning Verworven Competities)";

TEST_F(AtSpiClientTest, TheWindowItsMenuToolBarAndTabsAndTheFirstPageNodeByNode)
{
    // The title row of the grid is a table row without a name, and the data rows are named from
    // "1". Focus shows twice, on the table and on its current cell. The items of the closed menu
    // are hidden but listed, while the two pages that don't show have no rows below them.
    ExpectRows([&] { return Rows(frame_); }, {
                                "frame \"Scholingsuitgaven\" active",
                                "  menu bar \"\"",
                                "    menu \"Aangifte\"",
                                "      menu item \"Nieuw\" hidden",
                                "      menu item \"Afsluiten\" hidden",
                                "    menu item \"Help\"",
                                "  tool bar \"BELASTINGPLICHTIGE\"",
                                "    push button \"SpeedButton1\"",
                                "    push button \"SpeedButton2\"",
                                "    push button \"SpeedButton3\"",
                                "  page tab list \"PageControl1\"",
                                "    page tab \"Scholingsuitgaven\" selected",
                                "    page tab \"Aandeel in %\"",
                                "    page tab \"Overzicht\"",
                                "    panel \"Scholingsuitgaven\"",
                                "      table \"DBGrid_Scholing\" focused",
                                "        table row \"\"",
                                "          column header \"CAT\"",
                                "          column header \"OMSCHRIJVING\"",
                                "          column header \"BEDRAG\"",
                                "        table row \"1\"",
                                "          table cell \"CAT\" = \"1\"",
                                "          table cell \"OMSCHRIJVING\" = \"Opleiding verpleegkunde\"",
                                "          table cell \"BEDRAG\" = \"750\"",
                                "        table row \"2\" selected",
                                "          table cell \"CAT\" = \"2\" focused selected",
                                "          table cell \"OMSCHRIJVING\" = \"Collegegeld standaard studieperiode\"",
                                "          table cell \"BEDRAG\" = \"1.200\"",
                                "      entry \"Memo_Scholing\" = \"" + Memo_Scholing + "\"",
                                "      status bar \"StatusBar_Scholing\"",
                                "        label \"Bladeren\"",
                                "        label \"A. Bakker\"",
                                "        label \"Bel.plichtige\"",
                                "        label \"\"",
                                "        progress bar \"ProgressBar_Scholing\" = 0",
                                "    panel \"Aandeel in %\" hidden",
                                "    panel \"Overzicht\" hidden",
                            });
}

TEST_F(AtSpiClientTest, ATypedLineShowsInTheGridsCellsWithItsColumnsAsHeaders)
{
    // Each Tab moves on to the next column, so the three texts fill CAT, OMSCHRIJVING and BEDRAG.
    // The keys are sent without waiting in between; ExpectRows below waits for the result. The
    // typed 1500 comes back as "1.500".
    Press("Insert");
    Type("4");
    Press("Tab");
    Type("Avondstudie");
    Press("Tab");
    Type("1500");
    Press("Tab");
    // The rows of the grid also start with "table ", but Find looks at a parent before its
    // children and so gives the grid itself.
    AtspiAccessible* grid = Find(frame_, "table ");
    ASSERT_NE(grid, nullptr);
    ExpectRows([&] { return Rows(grid); }, {
                              "table \"DBGrid_Scholing\"",
                              "  table row \"\"",
                              "    column header \"CAT\"",
                              "    column header \"OMSCHRIJVING\"",
                              "    column header \"BEDRAG\"",
                              "  table row \"1\"",
                              "    table cell \"CAT\" = \"1\"",
                              "    table cell \"OMSCHRIJVING\" = \"Opleiding verpleegkunde\"",
                              "    table cell \"BEDRAG\" = \"750\"",
                              "  table row \"2\"",
                              "    table cell \"CAT\" = \"2\"",
                              "    table cell \"OMSCHRIJVING\" = \"Collegegeld standaard studieperiode\"",
                              "    table cell \"BEDRAG\" = \"1.200\"",
                              "  table row \"3\"",
                              "    table cell \"CAT\" = \"4\"",
                              "    table cell \"OMSCHRIJVING\" = \"Avondstudie\"",
                              "    table cell \"BEDRAG\" = \"1.500\"",
                              "  table row \"4\" selected",
                              "    table cell \"CAT\" = \"\" selected",
                              "    table cell \"OMSCHRIJVING\" = \"\"",
                              "    table cell \"BEDRAG\" = \"\"",
                              "  entry \"CAT\" = \"\" focused editable",
                          });
    // The line posted by Tab in its last column, a new one opened below it with its cell editor.
    AtspiTable* table = atspi_accessible_get_table_iface(grid);
    ASSERT_NE(table, nullptr);
    // The table interface counts from 0 and leaves out the title row: row 2 is the row named "3"
    // above. The tree has five table rows for this grid, the interface reports 4.
    const struct {
        gint row, column;
        const char* cell;
        const char* header;
    } cells[] = {{2, 1, "table cell \"OMSCHRIJVING\" = \"Avondstudie\"", "column header \"OMSCHRIJVING\""},
                 {2, 2, "table cell \"BEDRAG\" = \"1.500\"", "column header \"BEDRAG\""},
                 {0, 0, "table cell \"CAT\" = \"1\"", "column header \"CAT\""}};
    EXPECT_EQ(atspi_table_get_n_rows(table, nullptr), 4);
    EXPECT_EQ(atspi_table_get_n_columns(table, nullptr), 3);
    for (const auto& c : cells) {
        AtspiAccessible* cell = atspi_table_get_accessible_at(table, c.row, c.column, nullptr);
        AtspiAccessible* header = atspi_table_get_column_header(table, c.column, nullptr);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(Row(cell), c.cell);
        EXPECT_EQ(Row(header), c.header);
        g_object_unref(cell);
        g_object_unref(header);
    }
    g_object_unref(table);
    g_object_unref(grid);
}

TEST_F(AtSpiClientTest, FocusEventsFollowTabAndPageDownInOrder)
{
    Events& events = *events_;
    // The start of the call moves the focus too; those events must not count as the first row.
    events.Clear();
    // Each key once the one before was told: a window handles the keys that wait together.
    Press("Tab");
    events.Wait(1);
    Press("Next");
    events.Wait(2);
    Press("Tab");
    // One row for each key, as OnEvent leaves out the objects that lose the focus: Tab goes from
    // CAT to OMSCHRIJVING in the selected line, Page Down to the first entry of the next page, and
    // Tab to the second entry there.
    EXPECT_EQ(events.Wait(3), (std::vector<std::string>{
                                  "object:state-changed:focused table cell \"OMSCHRIJVING\" = \"Collegegeld standaard "
                                  "studieperiode\" focused selected",
                                  "object:state-changed:focused entry \"Aandeel Partner\" = \"\" focused editable",
                                  "object:state-changed:focused entry \"Dubbele drempel toepassen\" = \"\" focused editable",
                              }));
}

TEST_F(AtSpiClientTest, TheOtherPagesNodeByNodeAndTheOverviewOpenedByTheActionOfItsTab)
{
    Press("Next");
    ExpectRows([&] { return ShownPage(); }, {
                               "    panel \"Aandeel in %\"",
                               "      panel \"Panel_Aandeel\"",
                               "        label \"Aandeel Partner\"",
                               "        entry \"Aandeel Partner\" = \"\" focused editable",
                               "        label \"Dubbele drempel toepassen\"",
                               "        entry \"Dubbele drempel toepassen\" = \"\" editable",
                               "        entry \"Memo1\" = \"U moet alleen de dubbele drempel toepassen, indien zowel de "
                               "belastingplichtige als ook de partner \\nbeiden (eigen) studiekosten willen opvoeren.   "
                               "\\n\\nDit doet u uiteraard alleen indien ook beiden met hun studiekosten boven de eigen "
                               "drempel uitkomen.   \"",
                               "      status bar \"StatusBar_Aandeel\"",
                               "        label \"Bladeren\"",
                               "        label \"A. Bakker\"",
                               "        label \"Bel.plichtige\"",
                               "        label \"\"",
                           });
    // The overview opens once the double-threshold question has its answer.
    Press("Tab");
    Type("N");
    // The key comes through the display server and the action below through the accessibility bus,
    // so the order of sending doesn't fix the order of handling. Waiting until the N shows makes
    // sure that the answer is there before the tab is used.
    ASSERT_TRUE(WaitUntil([&] { return Shows("entry \"Dubbele drempel toepassen\" = \"N\""); }, 10s, Serve));
    AtspiAccessible* tab = Find(frame_, "page tab \"Overzicht\"");
    ASSERT_NE(tab, nullptr);
    AtspiAction* action = atspi_accessible_get_action_iface(tab);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(atspi_action_get_n_actions(action, nullptr), 1);
    EXPECT_EQ(Owned(atspi_action_get_localized_name(action, 0, nullptr)), "Schakelen");
    EXPECT_TRUE(atspi_action_do_action(action, 0, nullptr));
    g_object_unref(action);
    g_object_unref(tab);
    // The frame is the same object on each page and its name changes with the page, so the new
    // caption tells that the overview is open.
    EXPECT_TRUE(WaitUntil([&] { return Owned(atspi_accessible_get_name(frame_, nullptr)) == "Scholings uitgaven overzicht"; },
                          10s, Serve));
    // The amounts follow from the two lines of the grid: 750 + 1.200 = 1.950, less 0 for the
    // compensation and 500 for the threshold gives 1.450. All of it goes to the taxpayer and 0 to
    // the partner.
    ExpectRows([&] { return ShownPage(); }, {
                               "    panel \"Overzicht\"",
                               "      panel \"INFORMATIE\"",
                               "      panel \"Panel_Overzicht1\"",
                               "        label \"Belastingpl. studiekosten\"",
                               "        entry \"Belastingpl. studiekosten\" = \"750\"",
                               "        label \"Standaard studieperiode\"",
                               "        entry \"Standaard studieperiode\" = \"1.200\"",
                               "        label \"Partner studiekosten\"",
                               "        entry \"Partner studiekosten\" = \"\"",
                               "        label \"Standaard studieperiode\"",
                               "        entry \"Standaard studieperiode\" = \"\"",
                               "        label \"Totaal studiekosten\"",
                               "        entry \"Totaal studiekosten\" = \"1.950\"",
                               "        label \"Af: vergoeding\"",
                               "        entry \"Af: vergoeding\" = \"0\"",
                               "        label \"Af: drempel\"",
                               "        entry \"Af: drempel\" = \"500\"",
                               "        label \"Totaal studiekosten\"",
                               "        entry \"Totaal studiekosten\" = \"1.450\"",
                               "        entry \"RichEdit1\" = \"Drempel normale studiekosten =     500\\nMax studiekosten"
                               "                      = 15000\"",
                               "      panel \"Panel_Overzicht2\"",
                               "        label \"Aandeel belastingplichtige\"",
                               "        entry \"Aandeel belastingplichtige\" = \"1.450\"",
                               "        label \"Aandeel partner\"",
                               "        entry \"Aandeel partner\" = \"0\"",
                               "      status bar \"StatusBar_Overzicht\"",
                               "        label \"\"",
                               "        label \"A. Bakker\"",
                               "        label \"Bel.plichtige\"",
                               "        label \"\"",
                               "        progress bar \"ProgressBar1\" = 0",
                           });
}

TEST_F(AtSpiClientTest, TheQuestionBeforeDeletingALineIsAnnouncedAsAnAlertWithItsTextAndButtons)
{
    Events& events = *events_;
    events.Clear();
    desktop_->Press("Delete");
    // The frame loses its place before the alert becomes active, and the focus on the button is
    // told last. The frame's row has no "active" any more, as the row is read when the event is
    // handled.
    EXPECT_EQ(events.Wait(3), (std::vector<std::string>{
                                  "window:deactivate frame \"Scholingsuitgaven\"",
                                  "window:activate alert \"Scholing\" active",
                                  "object:state-changed:focused push button \"OK\" focused",
                              }));
    AtspiAccessible* alert = InApplication("alert ");
    ASSERT_NE(alert, nullptr);
    ExpectRows([&] { return Rows(alert); }, {
                               "alert \"Scholing\" active",
                               "  label \"Regel verwijderen ?\"",
                               "  push button \"OK\" focused",
                               "  push button \"Annuleren\"",
                           });
    AtspiAccessible* cancel = Find(alert, "push button \"Annuleren\"");
    // The button has its own reference, so the alert can be released before it is used. Holding on
    // to neither lets the wait below see the alert go.
    g_object_unref(alert);
    ASSERT_NE(cancel, nullptr);
    AtspiAction* action = atspi_accessible_get_action_iface(cancel);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(atspi_action_do_action(action, 0, nullptr));
    g_object_unref(action);
    g_object_unref(cancel);
    // Closing takes effect after the action returns, so the alert is looked up until it is no
    // longer found. Each look releases what it finds.
    EXPECT_TRUE(WaitUntil(
        [&] {
            AtspiAccessible* left = InApplication("alert ");
            if (left) g_object_unref(left);
            return !left;
        },
        10s, Serve));
    // The alert's own object may be gone by the time its last event is read.
    const std::vector<std::string> closed(events.Wait(6).begin() + 4, events.Wait(6).end());
    // The list was not cleared, so the count goes on from the three events of the opening: row 3
    // is the alert losing its place, rows 4 and 5 are the two compared as closed. Of row 3 just
    // the beginning is compared, since the name and states may not be readable any more.
    EXPECT_EQ(events.Wait(6)[3].rfind("window:deactivate alert ", 0), 0u);
    EXPECT_EQ(closed, (std::vector<std::string>{
                          "window:activate frame \"Scholingsuitgaven\" active",
                          "object:state-changed:focused table cell \"CAT\" = \"2\" focused selected",
                      }))
        << "the window active again, and its focus told with it";
    AtspiAccessible* grid = Find(frame_, "table ");
    ASSERT_NE(grid, nullptr);
    // One title row and two lines make 3; a deleted line would leave 2.
    EXPECT_EQ(atspi_accessible_get_child_count(grid, nullptr), 3) << "the title row and both lines: Cancel kept the line";
    g_object_unref(grid);
}

}  // namespace
}  // namespace scholing::test
