// The backend's own message box on a real server: a dialog of the owner window with the
// caption, answered from the keyboard or by its close box.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/x11/X11MessageBox.h"
#include "platform/x11/X11TestSupport.h"

namespace scholing {
namespace {

using test::Peer;

// Shows the backend's message box on the test thread while a second thread plays the user. For
// each case a BoxUser starts listening first, then ShowMessageBox holds the test until that user's
// key press or close request ends it. What the user noticed comes back through Wait, to be
// compared with the answer, the caption and the focus returning to the owner. One owner window and
// one recording client serve all cases, so the activation counts add up over the whole table.
enum class UserAction { Enter, Escape, CloseBox };

// A user on a connection of their own: waits for a window for the owner to come up, for the
// keyboard to go to it, then acts.
class BoxUser {
public:
    BoxUser(Window owner, UserAction action)
    {
        Display* display = peer_.XDisplay();
        // Selected and synced before the thread starts and the box can exist: a MapNotify sent
        // earlier would be lost, and Act would wait forever.
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, False);
        thread_ = std::thread([this, owner, action] { Act(owner, action); });
    }
    ~BoxUser()
    {
        // After Wait there is nothing left to join; if the test never got that far, this join
        // keeps the std::thread destructor from terminating the process.
        if (thread_.joinable()) thread_.join();
    }
    BoxUser(const BoxUser&) = delete;
    BoxUser& operator=(const BoxUser&) = delete;

    // What the user saw, once done.
    struct Seen {
        std::string caption;
        bool hadFocus = false;
    };
    Seen Wait()
    {
        // The join is what makes reading seen_ without a lock sound. It also limits Wait to one
        // call per user.
        thread_.join();
        return seen_;
    }

private:
    void Act(Window owner, UserAction action)
    {
        Display* display = peer_.XDisplay();
        Window box = None;
        // The hint is read once per mapped window, so it has to be set before the box is mapped.
        // Other windows are passed over.
        while (box == None) {
            XEvent event;
            XNextEvent(display, &event);
            Window transientFor = None;
            if (event.type == MapNotify && XGetTransientForHint(display, event.xmap.window, &transientFor) &&
                transientFor == owner)
                box = event.xmap.window;
        }
        // Focus events are selected before the focus is first queried, so a change in between
        // still wakes the loop.
        XSelectInput(display, box, FocusChangeMask);
        XSync(display, False);
        while (peer_.Focus() != box) {
            XEvent event;
            XNextEvent(display, &event);
        }
        seen_.hadFocus = true;
        seen_.caption = peer_.TextProperty(box, "_NET_WM_NAME");
        switch (action) {
        case UserAction::Enter: peer_.Press(XK_Return); break;
        case UserAction::Escape: peer_.Press(XK_Escape); break;
        case UserAction::CloseBox: peer_.Close(box); break;
        }
    }

    Peer peer_;
    Seen seen_;
    std::thread thread_;
};

TEST(X11MessageBoxTest, LineBreaksSplitTheTextAndCarriageReturnsAreNotDrawn)
{
    using Lines = std::vector<std::string>;
    // The split falls at the line feed; the carriage return after it is dropped, while the space
    // before it stays.
    EXPECT_EQ(MessageBoxLines("Fout bij openen tabellen \n\rvergrendeld"), (Lines{"Fout bij openen tabellen ", "vergrendeld"}));
    EXPECT_EQ(MessageBoxLines("een\n\ntwee"), (Lines{"een", "", "twee"}));
    EXPECT_EQ(MessageBoxLines("Regel verwijderen ?"), (Lines{"Regel verwijderen ?"}));
}

TEST(X11MessageBoxTest, TheUserAnswersTheBoxOfTheOwnerWindow)
{
    struct Case {
        MessageButtons buttons;
        UserAction action;
        MessageAnswer answer;
    };
    // With only an OK button, Escape and the close box answer Ok too.
    const Case cases[] = {
        {MessageButtons::Ok, UserAction::Enter, MessageAnswer::Ok},
        {MessageButtons::Ok, UserAction::Escape, MessageAnswer::Ok},
        {MessageButtons::Ok, UserAction::CloseBox, MessageAnswer::Ok},
        {MessageButtons::OkCancel, UserAction::Enter, MessageAnswer::Ok},
        {MessageButtons::OkCancel, UserAction::Escape, MessageAnswer::Cancel},
        {MessageButtons::OkCancel, UserAction::CloseBox, MessageAnswer::Cancel},
    };
    X11Backend backend;
    test::RecordingClient client;
    auto owner = backend.CreateNativeWindow(client, {});
    owner->SetBounds(Rect::FromBounds(100, 100, 400, 300));
    owner->Show();
    test::PumpUntilIdle(backend);
    const auto ownerId = static_cast<Window>(owner->Handle());
    int row = 0;
    for (const Case& c : cases) {
        BoxUser user(ownerId, c.action);
        const MessageAnswer answer = backend.ShowMessageBox(owner.get(), "Scholing", "Doorgaan met\nde berekening?",
                                                            MessageIcon::Question, c.buttons);
        const BoxUser::Seen seen = user.Wait();
        EXPECT_EQ(answer, c.answer) << "row " << row;
        EXPECT_TRUE(seen.hadFocus);
        EXPECT_EQ(seen.caption, "Scholing");
        test::PumpUntilIdle(backend);
        Peer check;
        EXPECT_EQ(check.Focus(), ownerId) << "the owner has the keyboard back, row " << row;
        ++row;
    }
    // The owner lost the activation to each box and got it back.
    EXPECT_EQ(client.Calls({"Deactivated"}).size(), std::size(cases));
    // Showing the owner activates it once, then each closed box once more: six cases give 6
    // deactivations and 7 activations.
    EXPECT_EQ(client.Calls({"Activated"}).size(), std::size(cases) + 1);
}

}  // namespace
}  // namespace scholing
