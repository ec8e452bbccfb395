#pragma once
// What the tests of the X backend share: an Xvfb server of the test program's own, a window
// client that writes down every call, real input through the XTest extension on a connection
// of the test's own, and pumping of the backend until the server has nothing more for it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/Canvas.h"
#include "forms/ShiftText.h"
#include "forms/WindowClient.h"
#include "platform/x11/X11Backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace scholing::test {

// Starts Xvfb on a display number it picks itself and points DISPLAY at it; stops it after.
class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The message box tests answer from a second thread on a connection of its own.
        XInitThreads();
        int numberPipe[2];
        ASSERT_EQ(pipe(numberPipe), 0);
        // Without -noreset the server resets whenever its last client leaves, and refuses
        // connections meanwhile.
        std::vector<std::string> arguments{"Xvfb", "-displayfd", std::to_string(numberPipe[1]), "-screen", "0",
                                           "1280x1024x24", "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            // The server goes with the test program, also when a failure aborts it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(1);
            close(numberPipe[0]);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(numberPipe[1]);
        std::string number;
        char c;
        while (read(numberPipe[0], &c, 1) == 1 && c != '\n') number += c;
        close(numberPipe[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb cannot be started";
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    void TearDown() override
    {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = 0;
};

// Writes every call down as one line ("KeyDown 9 Shift", "Char 97", "Command Close").
class RecordingClient : public WindowClient {
public:
    void Paint(Canvas& canvas, const Rect& dirty) override
    {
        Log("Paint");
        if (painter) painter(canvas, dirty);
    }
    void KeyDown(int virtualKey, ShiftState shift) override { Log("KeyDown " + std::to_string(virtualKey) + Describe(shift)); }
    void KeyUp(int virtualKey, ShiftState shift) override { Log("KeyUp " + std::to_string(virtualKey) + Describe(shift)); }
    void Char(unsigned char character) override { Log("Char " + std::to_string(character)); }
    void MouseDown(Point p, MouseButton button, ShiftState shift) override
    {
        Log("MouseDown " + Where(p) + " " + Name(button) + Describe(shift));
    }
    void MouseUp(Point p, MouseButton button, ShiftState shift) override
    {
        Log("MouseUp " + Where(p) + " " + Name(button) + Describe(shift));
    }
    void MouseMove(Point p, ShiftState) override { Log("MouseMove " + Where(p)); }
    void MouseLeave() override { Log("MouseLeave"); }
    void Activated() override { Log("Activated"); }
    void Deactivated() override { Log("Deactivated"); }
    void Moved(Point topLeft) override { Log("Moved " + Where(topLeft)); }
    void Resized(Size surface) override
    {
        Log("Resized " + std::to_string(surface.width) + "x" + std::to_string(surface.height));
    }
    bool SystemCommandRequested(SystemCommand command) override
    {
        Log(command == SystemCommand::Close ? "Command Close" : "Command other");
        return allowCommands;
    }

    // The calls whose line starts with one of the prefixes, in order.
    std::vector<std::string> Calls(const std::vector<std::string>& prefixes) const
    {
        std::vector<std::string> found;
        for (const auto& line : log)
            for (const auto& prefix : prefixes)
                if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }

    std::vector<std::string> log;
    std::function<void(Canvas&, const Rect&)> painter;
    bool allowCommands = false;

private:
    static std::string Where(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    static const char* Name(MouseButton button)
    {
        return button == MouseButton::Left ? "Left" : button == MouseButton::Right ? "Right" : "Middle";
    }
    void Log(std::string line) { log.push_back(std::move(line)); }
};

// Delivers everything the server holds for the backend, and what follows from it.
inline void PumpUntilIdle(X11Backend& backend)
{
    Display* display = backend.XDisplay();
    for (int round = 0; round < 1000; ++round) {
        XSync(display, False);
        if (XPending(display) == 0) break;
        backend.ProcessEvents(false);
    }
    backend.ProcessEvents(false);
}

// A connection of the test's own: the user at the keyboard and mouse, or another program.
class Peer {
public:
    Peer() : display_(XOpenDisplay(nullptr)) {}
    ~Peer()
    {
        if (display_) XCloseDisplay(display_);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    Display* XDisplay() const { return display_; }

    // One key press with its modifiers held around it; the server has taken it on return.
    void Press(KeySym keysym, ShiftState shift = {})
    {
        const std::vector<KeySym> modifiers = ModifiersOf(shift);
        for (const KeySym modifier : modifiers) Key(modifier, true);
        Key(keysym, true);
        Key(keysym, false);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) Key(*it, false);
        XSync(display_, False);
    }
    // A left click at a point of the root window.
    void Click(Point root)
    {
        XTestFakeMotionEvent(display_, DefaultScreen(display_), root.x, root.y, CurrentTime);
        XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
        XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
        XSync(display_, False);
    }
    // Where a window's point lies on the root window.
    Point OnRoot(Window window, Point p) const
    {
        int x = 0, y = 0;
        Window child = None;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), p.x, p.y, &x, &y, &child);
        return {x, y};
    }
    Window Focus() const
    {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        return focus;
    }
    // The close box of the title bar, as a window manager presses it.
    void Close(Window window)
    {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        message.xclient.format = 32;
        message.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        message.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &message);
        XSync(display_, False);
    }
    std::string TextProperty(Window window, const char* name) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1024, False, AnyPropertyType,
                               &type, &format, &count, &remaining, &data) == Success &&
            data && format == 8)
            text.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        return text;
    }

private:
    static std::vector<KeySym> ModifiersOf(ShiftState shift)
    {
        std::vector<KeySym> modifiers;
        if (shift.ctrl) modifiers.push_back(XK_Control_L);
        if (shift.shift) modifiers.push_back(XK_Shift_L);
        if (shift.alt) modifiers.push_back(XK_Alt_L);
        return modifiers;
    }
    void Key(KeySym keysym, bool down)
    {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down ? True : False, CurrentTime);
    }

    Display* display_;
};

}  // namespace scholing::test
