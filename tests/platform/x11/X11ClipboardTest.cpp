// The clipboard of the X backend is the server's CLIPBOARD selection, shared with other
// programs: what an edit of ours copies, another connection reads; what another connection
// owns, an edit of ours pastes.

#include <gtest/gtest.h>

#include <thread>

#include "forms/Application.h"
#include "forms/Edit.h"
#include "forms/Form.h"
#include "platform/x11/X11TestSupport.h"

#include <X11/Xatom.h>

namespace scholing {
namespace {

using test::Peer;
using test::PumpUntilIdle;

constexpr ShiftState WithShift{true, false, false};
constexpr ShiftState WithCtrl{false, true, false};

// A form with one edit on a real window that has the keyboard focus.
struct ShownEdit {
    ShownEdit() : form(application.CreateForm<Form>("Form1")), edit(form.Make<Edit>(&form, "Edit1"))
    {
        form.SetClientSize(300, 100);
        edit.SetBounds(10, 10, 200, 21);
        form.ShowForm();
        PumpUntilIdle(backend);
    }
    X11Backend backend;
    Application application{backend};
    Form& form;
    Edit& edit;
};

// Another program on a connection of its own, with a window to receive or offer selections.
class OtherProgram : public Peer {
public:
    OtherProgram()
        : window_(XCreateSimpleWindow(XDisplay(), DefaultRootWindow(XDisplay()), 0, 0, 1, 1, 0, 0, 0)),
          clipboard_(Atom("CLIPBOARD"))
    {
    }

    ::Atom Atom(const char* name) const { return XInternAtom(XDisplay(), name, False); }

    // Asks the clipboard's owner for target while our backend answers; the property's type and
    // bytes, or nothing when refused.
    std::pair<::Atom, std::string> Ask(const char* target, X11Backend& owner)
    {
        const ::Atom property = Atom("OTHER_PROGRAM");
        XConvertSelection(XDisplay(), clipboard_, Atom(target), property, window_, CurrentTime);
        XSync(XDisplay(), False);
        PumpUntilIdle(owner);
        XSync(XDisplay(), False);
        XEvent answer;
        if (!XCheckTypedWindowEvent(XDisplay(), window_, SelectionNotify, &answer)) return {None, "no answer"};
        if (answer.xselection.property == None) return {None, ""};
        ::Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::string bytes;
        XGetWindowProperty(XDisplay(), window_, property, 0, 1024, True, AnyPropertyType, &type, &format, &count,
                           &remaining, &data);
        // Xlib hands 32-bit items over as longs.
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        if (data) bytes.assign(reinterpret_cast<const char*>(data), count * unit);
        if (data) XFree(data);
        return {type, bytes};
    }

    void Own()
    {
        XSetSelectionOwner(XDisplay(), clipboard_, window_, CurrentTime);
        XSync(XDisplay(), False);
    }

    // Answers the next request for the clipboard with text as UTF8_STRING.
    void AnswerNextRequest(const std::string& text)
    {
        XEvent event;
        do {
            XNextEvent(XDisplay(), &event);
        } while (event.type != SelectionRequest);
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = request.property;
        XChangeProperty(XDisplay(), request.requestor, request.property, Atom("UTF8_STRING"), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        XSendEvent(XDisplay(), request.requestor, False, NoEventMask, &reply);
        XSync(XDisplay(), False);
    }

    ::Window OwnWindow() const { return window_; }
    ::Window Owner() const { return XGetSelectionOwner(XDisplay(), clipboard_); }

private:
    ::Window window_;
    ::Atom clipboard_;
};

TEST(X11ClipboardTest, WhatAnEditCopiesAnotherProgramReadsAsUtf8)
{
    ShownEdit shown;
    Peer user;
    ASSERT_EQ(user.Focus(), static_cast<Window>(shown.form.Native().Handle()));
    shown.edit.SetText("Cursus één € 12");
    shown.edit.SelectAll();
    user.Press(XK_Insert, WithCtrl);
    PumpUntilIdle(shown.backend);

    OtherProgram other;
    EXPECT_NE(other.Owner(), None);
    const auto [textType, text] = other.Ask("UTF8_STRING", shown.backend);
    EXPECT_EQ(textType, other.Atom("UTF8_STRING"));
    EXPECT_EQ(text, "Cursus één € 12");
    const auto [listType, list] = other.Ask("TARGETS", shown.backend);
    EXPECT_EQ(listType, XA_ATOM);
    ASSERT_EQ(list.size(), 2 * sizeof(long));
    const auto* offered = reinterpret_cast<const long*>(list.data());
    EXPECT_EQ(static_cast<::Atom>(offered[0]), other.Atom("TARGETS"));
    EXPECT_EQ(static_cast<::Atom>(offered[1]), other.Atom("UTF8_STRING"));
    EXPECT_EQ(other.Ask("PIXMAP", shown.backend).second, "") << "refused: we offer text only";
}

TEST(X11ClipboardTest, AnEditPastesWhatAnotherProgramOwns)
{
    ShownEdit shown;
    Peer user;
    ASSERT_EQ(user.Focus(), static_cast<Window>(shown.form.Native().Handle()));
    shown.edit.SetText("oud");
    shown.edit.SelectAll();
    user.Press(XK_c, WithCtrl);
    PumpUntilIdle(shown.backend);

    OtherProgram other;
    other.Own();
    ASSERT_EQ(other.Owner(), other.OwnWindow());
    PumpUntilIdle(shown.backend);  // we hear that the clipboard is no longer ours
    std::thread answering([&] { other.AnswerNextRequest("Reiskosten één"); });
    user.Press(XK_Insert, WithShift);
    PumpUntilIdle(shown.backend);
    answering.join();
    EXPECT_EQ(shown.edit.Text(), "Reiskosten één");
}

}  // namespace
}  // namespace scholing
