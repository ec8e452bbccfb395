// A screen reader's view of a whole call: a client of Microsoft Active Accessibility, in a
// thread of its own, takes the window's object through AccessibleObjectFromWindow while the
// call runs, reads every node, types through the window's messages as a keyboard would and
// listens to the window's events.

#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ScholingLibraryHandle.h"
#include "end_to_end/HostSession.h"
#include "end_to_end/ThreadWindows.h"

namespace scholing::test {
namespace {

// Runs the library's window on the test's thread while a second thread reads and operates it
// through Active Accessibility, and compares the objects as rows of text. CallWithClient joins the
// two: its watcher finds the window, hooks the events, runs the client and then closes the window
// until the call returns. Row, Walk and Find turn objects into text, Press and Type send keys, and
// OnWinEvent adds to a list under a mutex. Events reach that list only while the watcher's thread
// pumps messages, so waiting for them goes through Events.
std::string Utf8(const wchar_t* text)
{
    if (!text || !*text) return {};
    // Without a buffer the call only measures. A length of -1 includes the terminator, so size is
    // one more than the text.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // One character less than measured: the terminator the second call writes falls on the
    // string's own closing null.
    std::string utf8(size - 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

// A BSTR property as UTF-8; empty when there is none.
template <class Get>
std::string Property(Get get)
{
    BSTR text = nullptr;
    // Getters answer S_FALSE when the object lacks the property, so only S_OK counts as a text.
    if (get(&text) != S_OK) return {};
    std::string utf8 = Utf8(text);
    // The getter passes ownership of the BSTR to its caller.
    SysFreeString(text);
    return utf8;
}

// Keeps an object on one row: a line break inside a value becomes a backslash and an n, and the
// expected texts are written the same way.
std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    return escaped;
}

// Fixed English words, where the system's own role texts follow the language of Windows. Static
// text is "text" and an input field is "edit"; a role outside the list shows as "?" and so fails
// the comparison.
const char* RoleName(LONG role)
{
    switch (role) {
    case ROLE_SYSTEM_CLIENT: return "client";
    case ROLE_SYSTEM_DIALOG: return "dialog";
    case ROLE_SYSTEM_MENUBAR: return "menu bar";
    case ROLE_SYSTEM_MENUITEM: return "menu item";
    case ROLE_SYSTEM_TOOLBAR: return "tool bar";
    case ROLE_SYSTEM_PUSHBUTTON: return "button";
    case ROLE_SYSTEM_PAGETABLIST: return "page tab list";
    case ROLE_SYSTEM_PAGETAB: return "page tab";
    case ROLE_SYSTEM_PROPERTYPAGE: return "page";
    case ROLE_SYSTEM_PANE: return "pane";
    case ROLE_SYSTEM_STATICTEXT: return "text";
    case ROLE_SYSTEM_TEXT: return "edit";
    case ROLE_SYSTEM_TABLE: return "table";
    case ROLE_SYSTEM_ROW: return "row";
    case ROLE_SYSTEM_COLUMNHEADER: return "column header";
    case ROLE_SYSTEM_CELL: return "cell";
    case ROLE_SYSTEM_STATUSBAR: return "status bar";
    case ROLE_SYSTEM_PROGRESSBAR: return "progress bar";
    default: return "?";
    }
}

// One object as a row: role, name, value, states.
std::string Row(IAccessible& object)
{
    // MSAA addresses an object and its simple elements through the same methods; CHILDID_SELF asks
    // for the object itself.
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    // Starts as VT_EMPTY, so a getter that fails leaves a role read as 0, shown as "?", and a
    // state without bits.
    VARIANT role{};
    VARIANT state{};
    object.get_accRole(self, &role);
    object.get_accState(self, &state);
    std::string row = std::string(RoleName(role.vt == VT_I4 ? role.lVal : 0)) + " \"" +
                      Property([&](BSTR* text) { return object.get_accName(self, text); }) + "\"";
    BSTR value = nullptr;
    // Not read through Property, which returns the same for no value and for an empty one. Here an
    // object without a value gets no equals sign, while an empty cell shows = "".
    if (object.get_accValue(self, &value) == S_OK) {
        row += " = \"" + Escaped(Utf8(value)) + "\"";
        SysFreeString(value);
    }
    const LONG bits = state.vt == VT_I4 ? state.lVal : 0;
    const struct {
        LONG bit;
        const char* name;
    } states[] = {{STATE_SYSTEM_FOCUSED, "focused"},     {STATE_SYSTEM_READONLY, "read-only"},
                  {STATE_SYSTEM_SELECTED, "selected"},   {STATE_SYSTEM_UNAVAILABLE, "unavailable"},
                  {STATE_SYSTEM_INVISIBLE, "invisible"}};
    // The words follow the order of this table, so a current cell reads "focused selected" in
    // every expected row.
    for (const auto& s : states)
        if (bits & s.bit) row += std::string(" ") + s.name;
    return row;
}

// Returns the child objects with a reference each, which the caller has to release.
std::vector<IAccessible*> Children(IAccessible& object)
{
    LONG count = 0;
    object.get_accChildCount(&count);
    std::vector<VARIANT> children(count);
    LONG obtained = 0;
    std::vector<IAccessible*> objects;
    // An object without children is done here, and a failed call gives an empty list, not an
    // error.
    if (count == 0 || FAILED(AccessibleChildren(&object, 0, count, children.data(), &obtained))) return objects;
    for (LONG i = 0; i < obtained; ++i) {
        // Children without an object of their own come as plain numbers and are left out.
        if (children[i].vt == VT_DISPATCH && children[i].pdispVal) {
            IAccessible* child = nullptr;
            // QueryInterface adds a reference of its own, so the one that came with the dispatch
            // pointer is released next; the child stays null if the interface is refused.
            children[i].pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&child));
            children[i].pdispVal->Release();
            if (child) objects.push_back(child);
        }
    }
    return objects;
}

// Every object below object as rows, indented two blanks per level, depth first.
void Walk(IAccessible& object, int depth, std::vector<std::string>& rows)
{
    // The parent's row goes in before its children's, which is what makes the indentation readable
    // as a tree.
    rows.push_back(std::string(2 * depth, ' ') + Row(object));
    for (IAccessible* child : Children(object)) {
        Walk(*child, depth + 1, rows);
        child->Release();
    }
}

// The first object below object (itself included) whose row starts with start; null when none.
IAccessible* Find(IAccessible& object, const std::string& start)
{
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (Row(object).rfind(start, 0) == 0) {
        // The result carries its own reference even when it is the object passed in, so callers
        // release it the same way in both cases.
        object.AddRef();
        return &object;
    }
    IAccessible* found = nullptr;
    for (IAccessible* child : Children(object)) {
        // After a hit the loop goes on only to release the remaining children.
        if (!found) found = Find(*child, start);
        child->Release();
    }
    return found;
}

// The events the window raised, as rows of the objects they name, in the order they came.
std::mutex eventsMutex;
// Global because the event callback has no parameter for data of its own; read and changed under
// eventsMutex.
std::vector<std::string> events;

// Called on the watcher's thread while it pumps messages. The object is looked up at delivery, so
// its row shows the states of that moment, which may be later than the event itself.
void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    const std::string kind = event == EVENT_OBJECT_FOCUS         ? "focus"
                             : event == EVENT_OBJECT_SELECTION   ? "selection"
                             : event == EVENT_SYSTEM_DIALOGSTART ? "dialog start"
                             : event == EVENT_SYSTEM_DIALOGEND   ? "dialog end"
                                                                 : "other";
    IAccessible* source = nullptr;
    VARIANT which{};
    // The window may have gone between the event and its delivery. The kind is still recorded, so
    // the order and number of events stay right.
    if (AccessibleObjectFromEvent(window, object, child, &source, &which) != S_OK || !source) {
        const std::lock_guard<std::mutex> lock(eventsMutex);
        events.push_back(kind + " (gone)");  // a box's end comes once its window is no more
        return;
    }
    IAccessible* named = source;
    // An event can name a child of the object found. If that child is an object itself, its row is
    // recorded; otherwise the parent's row stands for it.
    if (which.vt == VT_I4 && which.lVal != CHILDID_SELF) {
        IDispatch* dispatch = nullptr;
        if (source->get_accChild(which, &dispatch) == S_OK && dispatch) {
            dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&named));
            dispatch->Release();
        }
    }
    {
        const std::lock_guard<std::mutex> lock(eventsMutex);
        events.push_back(kind + " " + Row(*named));
    }
    // Only a child looked up above has a second reference to give back.
    if (named != source) named->Release();
    source->Release();
}

// A call of taxpayer 2 (no fiscal partner; lines of 750 and 1,200) on this thread while client
// runs in a thread of its own with the call's window; afterwards its window is closed, and any
// question the close brings is answered, until the call has returned.
void CallWithClient(const std::function<void(HWND window, IAccessible& root)>& client)
{
    HostSession session;
    // ASSERT returns from this function, which is harmless this early: the thread has not started
    // yet and needs no join.
    ASSERT_EQ(session.Init().exitCode, 0);
    SetEnvironment("SCHOLING_PLAYBACK", "");  // real input, from the client
    ScholingLibraryHandle library;
    // Read here, since inside the lambda the call would give the watcher's own thread.
    const DWORD callThread = GetCurrentThreadId();
    std::atomic<bool> returned{false};
    {
        const std::lock_guard<std::mutex> lock(eventsMutex);
        // The list outlives a test, so events of the previous call would otherwise count in this
        // one.
        events.clear();
    }
    std::thread watcher([&] {
        // COM is set up per thread, and this thread makes all the accessibility calls.
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        const HWND window = WaitForThreadWindow(callThread);
        // Out of context means that the callbacks arrive through this thread's message queue, and
        // the hook has to be removed on the same thread. It is limited to this process but takes
        // all its threads and all kinds of events.
        const HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnWinEvent, GetCurrentProcessId(), 0,
                                                   WINEVENT_OUTOFCONTEXT);
        IAccessible* root = nullptr;
        const HRESULT taken = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                         reinterpret_cast<void**>(&root));
        EXPECT_EQ(taken, S_OK);
        if (root) {
            // An ASSERT in the client returns from the client only, so the release, the unhooking
            // and the closing below still happen.
            client(window, *root);
            root->Release();
        }
        UnhookWinEvent(hook);
        // Repeated because a close can bring up a question first, and another close is needed if
        // the window stays. It also runs when no object could be taken, as the call would
        // otherwise not return.
        while (!returned) {
            // A question of the close (or one the client left open) gets its default button.
            if (const HWND box = VisibleThreadWindow(callThread, window)) {
                // Posted rather than sent, so that the watcher does not wait inside the window's
                // handling of it.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            } else {
                PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        CoUninitialize();
    });
    // Blocks until the watcher has closed the window.
    EXPECT_EQ(library.Call(1, 2, 0, HostPlacementRecord{0, 0, 0, 0}), 1);
    // Ends the watcher's closing loop, so it has to come before the join, which would otherwise
    // wait for ever.
    returned = true;
    watcher.join();
}

// A key as the keyboard gives it to the window, handled before this returns.
void Press(HWND window, UINT virtualKey, wchar_t character = 0)
{
    SendMessageW(window, WM_KEYDOWN, virtualKey, 1);
    // Sent messages do not pass through TranslateMessage, so the character has to be sent
    // separately. Keys without one, such as Page Down, leave it at 0.
    if (character) SendMessageW(window, WM_CHAR, character, 1);
    // The value holds a repeat count of 1 and the two top bits that mark a key going up after
    // having been down.
    SendMessageW(window, WM_KEYUP, virtualKey, 0xC0000001);
}

void Type(HWND window, const std::wstring& text)
{
    // The low byte is the virtual key; the shift state in the high byte is dropped. Capitals still
    // arrive, as for the A of Avondstudie, because WM_CHAR carries the character itself.
    for (const wchar_t c : text) Press(window, LOBYTE(VkKeyScanW(c)), c);
}

// Lets the window paint what the keys changed and the events come, until there are count of
// them or a minute has passed.
std::vector<std::string> Events(std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The queue is pumped at least once before the count is checked, so Events(0) delivers what is
    // waiting and returns at once.
    for (;;) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        {
            // The lock ends with this block. OnWinEvent takes the same mutex on this same thread
            // during the pump, and a std::mutex held there would block it.
            const std::lock_guard<std::mutex> lock(eventsMutex);
            if (events.size() >= count || std::chrono::steady_clock::now() > deadline) return events;
        }
        // Sleeps until a message comes, 20 milliseconds at most, so the deadline is also checked
        // when nothing arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// Waits for count focus events among all the events since the call began. A shorter result means
// that the minute ran out; a longer one is possible, as nothing is cut off.
std::vector<std::string> FocusEvents(std::size_t count)
{
    std::vector<std::string> focus;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (focus.size() < count && std::chrono::steady_clock::now() < deadline) {
        // Events returns the whole list each time, so without clearing, the earlier ones would be
        // added again.
        focus.clear();
        for (const std::string& event : Events(0))
            if (event.rfind("focus ", 0) == 0) focus.push_back(event);
        // Waits for one more event of any kind, then filters again.
        if (focus.size() < count) Events(events.size() + 1);
    }
    return focus;
}

// The rows of the page that shows: the client's rows without the menu, the tool bar and the
// page control's tabs, from the page on.
std::vector<std::string> ShownPage(IAccessible& root)
{
    std::vector<std::string> rows;
    Walk(root, 0, rows);
    std::vector<std::string> page;
    bool inPage = false;
    for (const std::string& row : rows) {
        // Pages stand two levels below the window, hence four blanks; the quote after the word
        // keeps "page tab" rows out. A hidden page switches collecting off again until the next
        // page's row.
        if (row.rfind("    page \"", 0) == 0) inPage = row.find(" invisible") == std::string::npos;
        if (inPage) page.push_back(row);
    }
    return page;
}

// Written as Row gives it: UTF-8, with each line break as a backslash and an n.
const std::string Memo_Scholing =
    "In E biljet kunt u géén scholingsuitgaven kwijt !\\n\\nCategorie 1 = Scholingsuitgaven Belastingplichtige\\n"
    "Categorie 2 = Scholingsuitgaven Belastingplichtige tijdens standaard studieperiode\\n"
    "Categorie 4 = Scholingsuitgaven Partner\\nCategorie 5 = Scholingsuitgaven Partner tijdens standaard "
    "studieperiode\\nCategorie 6 = Vergoeding Belastingplichtige\\nCategorie 7 = Vergoeding Partner\\n\\n"
    "Vanaf 2007 ook procedurekosten EVC (Erkenning Verworven Competities)";

// The blanks at the end and before the line breaks belong to the text, since rows are compared
// exactly.
const std::string Memo1 =
    "U moet alleen de dubbele drempel toepassen, indien zowel de belastingplichtige als ook de partner \\nbeiden "
    "(eigen) studiekosten willen opvoeren.   \\n\\nDit doet u uiteraard alleen indien ook beiden met hun "
    "studiekosten boven de eigen drempel uitkomen.   ";

// The overview of taxpayer 2: 750 in category 1 and 1,200 in category 2, no partner.
const std::vector<std::string> Overzicht = {
    "    page \"Overzicht\"",
    "      pane \"INFORMATIE\"",
    "      pane \"Panel_Overzicht1\"",
    "        text \"Belastingpl. studiekosten\"",
    "        edit \"Belastingpl. studiekosten\" = \"750\" read-only",
    "        text \"Standaard studieperiode\"",
    "        edit \"Standaard studieperiode\" = \"1.200\" read-only",
    "        text \"Partner studiekosten\"",
    "        edit \"Partner studiekosten\" = \"\" read-only",
    "        text \"Standaard studieperiode\"",
    "        edit \"Standaard studieperiode\" = \"\" read-only",
    "        text \"Totaal studiekosten\"",
    "        edit \"Totaal studiekosten\" = \"1.950\" read-only",
    "        text \"Af: vergoeding\"",
    "        edit \"Af: vergoeding\" = \"0\" read-only",
    "        text \"Af: drempel\"",
    "        edit \"Af: drempel\" = \"500\" read-only",
    "        text \"Totaal studiekosten\"",
    "        edit \"Totaal studiekosten\" = \"1.450\" read-only",
    "        edit \"RichEdit1\" = \"Drempel normale studiekosten =     500\\nMax studiekosten                      = 15000\" read-only",
    "      pane \"Panel_Overzicht2\"",
    "        text \"Aandeel belastingplichtige\"",
    "        edit \"Aandeel belastingplichtige\" = \"1.450\" read-only",
    "        text \"Aandeel partner\"",
    "        edit \"Aandeel partner\" = \"0\" read-only",
    "      status bar \"StatusBar_Overzicht\"",
    "        text \"\"",
    "        text \"A. Bakker\"",
    "        text \"Bel.plichtige\"",
    "        text \"\"",
    "        progress bar \"ProgressBar1\" = \"0%\"",
};

TEST(AccessibilityClientTest, TheWindowItsMenuToolBarAndTabsAndTheFirstPageNodeByNode)
{
    CallWithClient([](HWND, IAccessible& root) {
        std::vector<std::string> rows;
        Walk(root, 0, rows);
        // No key has been pressed, so this is the state on opening. The focus shows twice, on the
        // grid and on its current cell. The titles form a first row without a name, and the hidden
        // pages appear with their own row only.
        const std::vector<std::string> expected = {
            "client \"Scholingsuitgaven\"",
            "  menu bar \"\"",
            "    menu item \"Aangifte\"",
            "      menu item \"Nieuw\" invisible",
            "      menu item \"Afsluiten\" invisible",
            "    menu item \"Help\"",
            "  tool bar \"BELASTINGPLICHTIGE\"",
            "    button \"SpeedButton1\"",
            "    button \"SpeedButton2\"",
            "    button \"SpeedButton3\"",
            "  page tab list \"PageControl1\"",
            "    page tab \"Scholingsuitgaven\" selected",
            "    page tab \"Aandeel in %\"",
            "    page tab \"Overzicht\"",
            "    page \"Scholingsuitgaven\"",
            "      table \"DBGrid_Scholing\" focused",
            "        row \"\"",
            "          column header \"CAT\"",
            "          column header \"OMSCHRIJVING\"",
            "          column header \"BEDRAG\"",
            "        row \"1\"",
            "          cell \"CAT\" = \"1\"",
            "          cell \"OMSCHRIJVING\" = \"Opleiding verpleegkunde\"",
            "          cell \"BEDRAG\" = \"750\"",
            "        row \"2\" selected",
            "          cell \"CAT\" = \"2\" focused selected",
            "          cell \"OMSCHRIJVING\" = \"Collegegeld standaard studieperiode\"",
            "          cell \"BEDRAG\" = \"1.200\"",
            "      edit \"Memo_Scholing\" = \"" + Memo_Scholing + "\" read-only",
            "      status bar \"StatusBar_Scholing\"",
            "        text \"Bladeren\"",
            "        text \"A. Bakker\"",
            "        text \"Bel.plichtige\"",
            "        text \"\"",
            "        progress bar \"ProgressBar_Scholing\" = \"0%\"",
            "    page \"Aandeel in %\" invisible",
            "    page \"Overzicht\" invisible",
        };
        EXPECT_EQ(rows, expected);
    });
}

TEST(AccessibilityClientTest, TheOtherPagesNodeByNodeOnceTheyShow)
{
    CallWithClient([](HWND window, IAccessible& root) {
        // Press returns once the window has handled the key, so the next page is in place when it
        // is read.
        Press(window, VK_NEXT);
        EXPECT_EQ(ShownPage(root), (std::vector<std::string>{
                                       "    page \"Aandeel in %\"",
                                       "      pane \"Panel_Aandeel\"",
                                       "        text \"Aandeel Partner\"",
                                       "        edit \"Aandeel Partner\" = \"\" focused",
                                       "        text \"Dubbele drempel toepassen\"",
                                       "        edit \"Dubbele drempel toepassen\" = \"\"",
                                       "        edit \"Memo1\" = \"" + Memo1 + "\" read-only",
                                       "      status bar \"StatusBar_Aandeel\"",
                                       "        text \"Bladeren\"",
                                       "        text \"A. Bakker\"",
                                       "        text \"Bel.plichtige\"",
                                       "        text \"\"",
                                   }));
        // Moves from the partner's share to the double-threshold field, which needs an answer
        // before the overview opens.
        Press(window, VK_TAB, L'\t');
        Type(window, L"N");
        Press(window, VK_NEXT);
        // 750 and 1,200 make 1,950; less a reimbursement of 0 and a threshold of 500, 1,450
        // remains, all of it the taxpayer's.
        EXPECT_EQ(ShownPage(root), Overzicht);
    });
}

TEST(AccessibilityClientTest, ATypedLineShowsInTheGridsCells)
{
    CallWithClient([](HWND window, IAccessible& root) {
        // Opens a new line below the two stored ones, with the first typed character going to CAT.
        Press(window, VK_INSERT);
        Type(window, L"4");
        Press(window, VK_TAB, L'\t');
        Type(window, L"Avondstudie");
        Press(window, VK_TAB, L'\t');
        // Typed without a separator; the posted cell shows it as 1.500.
        Type(window, L"1500");
        Press(window, VK_TAB, L'\t');
        IAccessible* grid = Find(root, "table ");
        // Leaves only the client, so CallWithClient still closes the window.
        ASSERT_NE(grid, nullptr);
        std::vector<std::string> rows;
        // The walk starts at the grid, so its rows are indented from there and not from the
        // window.
        Walk(*grid, 0, rows);
        grid->Release();
        EXPECT_EQ(rows, (std::vector<std::string>{
                            "table \"DBGrid_Scholing\"",
                            "  row \"\"",
                            "    column header \"CAT\"",
                            "    column header \"OMSCHRIJVING\"",
                            "    column header \"BEDRAG\"",
                            "  row \"1\"",
                            "    cell \"CAT\" = \"1\"",
                            "    cell \"OMSCHRIJVING\" = \"Opleiding verpleegkunde\"",
                            "    cell \"BEDRAG\" = \"750\"",
                            "  row \"2\"",
                            "    cell \"CAT\" = \"2\"",
                            "    cell \"OMSCHRIJVING\" = \"Collegegeld standaard studieperiode\"",
                            "    cell \"BEDRAG\" = \"1.200\"",
                            "  row \"3\"",
                            "    cell \"CAT\" = \"4\"",
                            "    cell \"OMSCHRIJVING\" = \"Avondstudie\"",
                            "    cell \"BEDRAG\" = \"1.500\"",
                            "  row \"4\" selected",
                            "    cell \"CAT\" = \"\" selected",
                            "    cell \"OMSCHRIJVING\" = \"\"",
                            "    cell \"BEDRAG\" = \"\"",
                            "  edit \"CAT\" = \"\" focused",
                        }))
            << "the line posted by Tab in its last column, a new one opened below it with its cell editor";
    });
}

TEST(AccessibilityClientTest, FocusEventsFollowTabAndPageDownInOrder)
{
    CallWithClient([](HWND window, IAccessible&) {
        // Delivers what opening the window has left in the queue before the first key is sent.
        Events(0);
        Press(window, VK_TAB, L'\t');
        // Waits for this key's event before the next key. Rows are read at delivery, so after
        // another key the cell could already have lost its "focused".
        FocusEvents(1);
        Press(window, VK_NEXT);
        FocusEvents(2);
        Press(window, VK_TAB, L'\t');
        // A full comparison, so an extra focus event between these three would fail as well.
        EXPECT_EQ(FocusEvents(3), (std::vector<std::string>{
                                      "focus cell \"OMSCHRIJVING\" = \"Collegegeld standaard studieperiode\" focused selected",
                                      "focus edit \"Aandeel Partner\" = \"\" focused",
                                      "focus edit \"Dubbele drempel toepassen\" = \"\" focused",
                                  }));
    });
}

TEST(AccessibilityClientTest, TheDefaultActionOfTheOverviewsTabOpensTheOverview)
{
    CallWithClient([](HWND window, IAccessible& root) {
        // The overview opens once the double-threshold question has its answer.
        Press(window, VK_NEXT);
        Press(window, VK_TAB, L'\t');
        Type(window, L"N");
        // The words "page tab" matter: a page of the same name stands further down the tree.
        IAccessible* tab = Find(root, "page tab \"Overzicht\"");
        ASSERT_NE(tab, nullptr);
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        EXPECT_EQ(Property([&](BSTR* text) { return tab->get_accDefaultAction(self, text); }), "Schakelen");
        EXPECT_EQ(tab->accDoDefaultAction(self), S_OK);
        tab->Release();
        // The click runs once the call has returned: the window's caption says when it is done.
        for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             Property([&](BSTR* text) { return root.get_accName(self, text); }) != "Scholings uitgaven overzicht" &&
             std::chrono::steady_clock::now() < deadline;)
            Events(0);
        // Expects the same rows as after Page Down, so both ways in lead to the same page.
        EXPECT_EQ(ShownPage(root), Overzicht);
    });
}

// The events of one kind, once count of them have come or a minute has passed.
std::vector<std::string> EventsOf(const std::vector<std::string>& kinds, std::size_t count)
{
    std::vector<std::string> chosen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (chosen.size() < count && std::chrono::steady_clock::now() < deadline) {
        chosen.clear();
        const std::vector<std::string> all = Events(0);
        // Events keep the order in which they came, whatever the order of kinds. One that matches
        // two kinds would be added twice, so no kind should be the beginning of another, as
        // "dialog" would be of "dialog start".
        for (const std::string& event : all)
            for (const std::string& kind : kinds)
                if (event.rfind(kind + " ", 0) == 0) chosen.push_back(event);
        // The size is that of the list just filtered, so an event that has come since then ends
        // the wait at once.
        if (chosen.size() < count) Events(all.size() + 1);
    }
    return chosen;
}

TEST(AccessibilityClientTest, TheQuestionBeforeDeletingALineIsAnnouncedAsADialogWithItsTextAndButtons)
{
    CallWithClient([](HWND window, IAccessible& root) {
        // Not sent and waited for: the question keeps the key's handling going until answered.
        SendNotifyMessageW(window, WM_KEYDOWN, VK_DELETE, 1);
        // Also makes sure that the box is up before it is looked for below.
        EXPECT_EQ(EventsOf({"dialog start", "focus"}, 2), (std::vector<std::string>{
                                                               "dialog start dialog \"Scholing\"",
                                                               "focus button \"OK\" focused",
                                                           }));

        // The question belongs to the window's own thread, so it is found as that thread's other
        // visible window.
        const HWND box = VisibleThreadWindow(GetWindowThreadProcessId(window, nullptr), window);
        IAccessible* dialog = nullptr;
        AccessibleObjectFromWindow(box, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&dialog));
        ASSERT_NE(dialog, nullptr);
        std::vector<std::string> rows;
        Walk(*dialog, 0, rows);
        EXPECT_EQ(rows, (std::vector<std::string>{
                            "dialog \"Scholing\"",
                            "  button \"OK\" focused",
                            "  button \"Cancel\"",
                            "  text \"Regel verwijderen ?\"",
                        }));
        IAccessible* cancel = Find(*dialog, "button \"Cancel\"");
        // The button found has a reference of its own and outlives the dialog's.
        dialog->Release();
        ASSERT_NE(cancel, nullptr);
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        EXPECT_EQ(cancel->accDoDefaultAction(self), S_OK);
        cancel->Release();
        // Only the number is checked, because the row's wording depends on whether the box can
        // still be asked. Waiting here also keeps the count below from running while the question
        // is open.
        EXPECT_EQ(EventsOf({"dialog end"}, 1).size(), 1u);
        IAccessible* grid = Find(root, "table ");
        ASSERT_NE(grid, nullptr);
        LONG lines = 0;
        grid->get_accChildCount(&lines);
        grid->Release();
        EXPECT_EQ(lines, 3) << "the title row and both lines: Cancel kept the line";
    });
}

}  // namespace
}  // namespace scholing::test
