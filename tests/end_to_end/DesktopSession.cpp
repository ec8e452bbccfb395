/*
 * Gives a test its own X server and starts everything else against it. The constructor launches
 * Xvfb, learns its display number through a pipe and puts it in DISPLAY, so each program started
 * later, and the Xlib connection held here, reach that server. Process ids collect in started_ in
 * the order of starting, and the destructor stops them in reverse. Waiting is done by polling:
 * WaitUntil repeats a check until it holds or its time is up. The two optional helpers go before
 * StartCall when a call needs them, since its host inherits the environment as it stands at that
 * moment.
 */
#include "end_to_end/DesktopSession.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "end_to_end/HostProcess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace scholing::test {

namespace {

using namespace std::chrono_literals;

// A child that goes when the test program goes, also when a failure aborts it.
pid_t Spawn(const std::vector<std::string>& command, const std::string& log, int keepOpen = -1)
{
    // The argv pointers point into this copy, so it must stay unchanged until the exec. It is
    // built before the fork, leaving the child little to do but system calls.
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start " + command.front());
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between the fork and the prctl, its death signal will never come; a
        // changed parent id shows this, and the child leaves by itself.
        if (getppid() != parent) _exit(1);
        const int null = open("/dev/null", O_RDONLY);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(null, 0);
        dup2(out, 1);
        dup2(out, 2);
        // Closes what the child inherited, such as the X connection and the read ends of pipes.
        // Only keepOpen survives, the descriptor whose number is on the command line for the child
        // to write to.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepOpen) close(fd);
        execvp(argv[0], argv.data());
        // Reached only when the exec failed. The parent still gets a valid id; a caller that reads
        // a pipe notices by its early end.
        _exit(127);
    }
    return child;
}

// What a child wrote on a pipe up to its first line end; empty when it wrote none in time.
std::string FirstLine(int fd, std::chrono::milliseconds time)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + time;
    // Without this a silent child would block the read and the deadline would never be checked.
    fcntl(fd, F_SETFL, O_NONBLOCK);
    while (std::chrono::steady_clock::now() < deadline) {
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got == 1 && c == '\n') return line;
        if (got == 1) {
            line += c;
        } else if (got == 0) {
            return {};
        } else {
            std::this_thread::sleep_for(5ms);
        }
    }
    return {};
}

// The values of a 32-bit property, at most 1024 of them; empty when the property is absent or has
// another type or format.
std::vector<unsigned long> Atoms(Display* display, Window window, const char* name, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &actual, &format,
                           &count, &remaining, &data) == Success &&
        data && format == 32)
        values.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    if (data) XFree(data);
    return values;
}

// Our top-level window: the one of the class the backend gives its windows.
Window FindCallWindow(Display* display, Window under)
{
    XClassHint hint{};
    if (XGetClassHint(display, under, &hint)) {
        const bool ours = hint.res_class && std::string(hint.res_class) == "Scholing";
        XFree(hint.res_name);
        XFree(hint.res_class);
        XWindowAttributes attributes{};
        if (ours && XGetWindowAttributes(display, under, &attributes) && attributes.map_state == IsViewable)
            return under;
    }
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (XQueryTree(display, under, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = FindCallWindow(display, children[i]);
        if (children) XFree(children);
    }
    return found;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds time,
               const std::function<void()>& meanwhile)
{
    const auto deadline = std::chrono::steady_clock::now() + time;
    for (;;) {
        // Checked before the clock, so done runs at least once, even with a time of zero, and once
        // more after the last sleep.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (meanwhile) meanwhile();
        std::this_thread::sleep_for(10ms);
    }
}

DesktopSession::DesktopSession(Size screen) : screen_(screen)
{
    int number[2];
    if (pipe(number) != 0) throw std::runtime_error("no pipe");
    // Without -noreset the server resets whenever its last client leaves.
    started_.push_back(Spawn({"Xvfb", "-displayfd", std::to_string(number[1]), "-screen", "0",
                              std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24", "-nolisten",
                              "tcp", "-noreset"},
                             "/dev/null", number[1]));
    // Leaves Xvfb as the sole writer, so that its death ends the wait in FirstLine.
    close(number[1]);
    const std::string display = FirstLine(number[0], 10s);
    close(number[0]);
    if (display.empty()) throw std::runtime_error("Xvfb cannot be started");
    SetEnvironment("DISPLAY", ":" + display);
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("cannot open the display of Xvfb");
}

DesktopSession::~DesktopSession()
{
    // Closed before the server stops, since Xlib ends the whole program when it loses its
    // connection. The reverse order then stops clients before the buses and the server they use.
    // The household's folder goes last, as members are destroyed after this body.
    if (display_) XCloseDisplay(display_);
    for (auto it = started_.rbegin(); it != started_.rend(); ++it) Stop(*it);
}

pid_t DesktopSession::Start(const std::vector<std::string>& command, const std::string& log)
{
    const pid_t process = Spawn(command, log);
    started_.push_back(process);
    return process;
}

void DesktopSession::Stop(pid_t process, std::chrono::milliseconds grace)
{
    // Zero and negative ids must not reach kill, where they mean process groups. A process already
    // waited for is gone and is skipped; one that ended but was not waited for still counts as
    // present and is reaped below.
    if (process <= 0 || kill(process, 0) != 0) return;
    kill(process, SIGTERM);
    const bool ended = WaitUntil([&] { return waitpid(process, nullptr, WNOHANG) == process; }, grace);
    if (!ended) {
        kill(process, SIGKILL);
        waitpid(process, nullptr, 0);
    }
}

void DesktopSession::StartAccessibilityBus()
{
    int address[2];
    if (pipe(address) != 0) throw std::runtime_error("no pipe");
    // With --nofork the daemon keeps the id that Spawn returned, which Stop needs.
    started_.push_back(Spawn({"dbus-daemon", "--session", "--nofork", "--print-address=" + std::to_string(address[1])},
                             "/dev/null", address[1]));
    close(address[1]);
    const std::string bus = FirstLine(address[0], 10s);
    close(address[0]);
    ASSERT_FALSE(bus.empty()) << "the session bus cannot be started";
    // Must be set before the launcher starts, as that finds the session bus through this variable.
    SetEnvironment("DBUS_SESSION_BUS_ADDRESS", bus);
    Start({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"});
    // The launcher announces its bus on the root window once it runs.
    const Atom announced = XInternAtom(display_, "AT_SPI_BUS", False);
    const bool running = WaitUntil(
        [&] {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(display_, DefaultRootWindow(display_), announced, 0, 1024, False, AnyPropertyType, &type,
                               &format, &count, &remaining, &data);
            if (data) XFree(data);
            // A missing property gives a count of zero; its mere presence is enough here, so the
            // type is left open.
            return count > 0;
        },
        10s);
    ASSERT_TRUE(running) << "the accessibility bus cannot be started";
}

void DesktopSession::StartWindowManager()
{
    Start({"openbox"});
    // A window manager following the EWMH convention sets this property on the root window, so it
    // marks openbox as running.
    const bool running = WaitUntil(
        [&] { return !Atoms(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty(); },
        10s);
    ASSERT_TRUE(running) << "openbox cannot be started";
}

void DesktopSession::StartCall()
{
    // The old host must be gone before its folder is removed with the old household, and before
    // the search below, which could otherwise find its window.
    Stop(call_);
    household_ = std::make_unique<HostSession>();
    ASSERT_EQ(household_->Init().exitCode, 0);
    // Has to follow the making of the HostSession, whose constructor points this variable at a
    // script.
    SetEnvironment("SCHOLING_PLAYBACK", "");  // real input
    // The log has the name RunHost used for init's output, but RunHost removed that file, so it
    // holds this call's output and errors only.
    call_ = Start({HostProgramPath(), "call", "--declarant", "1", "--id", "2"}, Directory() + "/host-output.txt");
    const bool shown = WaitUntil(
        [&] {
            window_ = FindCallWindow(display_, DefaultRootWindow(display_));
            return window_ != None;
        },
        20s);
    if (!shown) {
        std::ifstream output(Directory() + "/host-output.txt");
        const std::string said((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
        FAIL() << "the call's window does not show; the host said: " << said;
    }
}

int DesktopSession::WaitForCall(std::chrono::milliseconds time)
{
    int status = 0;
    // A timeout keeps call_, so the wait can be repeated. Once the host is reaped call_ becomes 0
    // and Stop ignores it. A host ended by a signal also gives -1.
    if (!WaitUntil([&] { return waitpid(call_, &status, WNOHANG) == call_; }, time)) return -1;
    call_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void DesktopSession::Press(const std::string& key)
{
    std::vector<KeySym> modifiers;
    std::string rest = key;
    // Prefixes are taken off in this fixed order: "Shift+Ctrl+a" works, while "Ctrl+Shift+a"
    // leaves "Shift+a", which is no keysym name and fails the test.
    for (const auto& [prefix, keysym] : {std::pair<std::string, KeySym>{"Shift+", XK_Shift_L},
                                         {"Ctrl+", XK_Control_L}, {"Alt+", XK_Alt_L}}) {
        if (rest.rfind(prefix, 0) == 0) {
            modifiers.push_back(keysym);
            rest = rest.substr(prefix.size());
        }
    }
    const KeySym keysym = XStringToKeysym(rest.c_str());
    ASSERT_NE(keysym, static_cast<KeySym>(NoSymbol)) << key;
    const auto code = [&](KeySym symbol) { return XKeysymToKeycode(display_, symbol); };
    // Modifiers go down first and come up last, in reverse: "Alt+F4" is Alt down, F4 down, F4 up,
    // Alt up.
    for (const KeySym modifier : modifiers) XTestFakeKeyEvent(display_, code(modifier), True, CurrentTime);
    XTestFakeKeyEvent(display_, code(keysym), True, CurrentTime);
    XTestFakeKeyEvent(display_, code(keysym), False, CurrentTime);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) XTestFakeKeyEvent(display_, code(*it), False, CurrentTime);
    // Waits until the server has handled the events; the program receiving them may still be busy
    // with them.
    XSync(display_, False);
}

void DesktopSession::Type(const std::string& text)
{
    for (const char c : text) {
        const std::string name(1, c);
        // A keycode is the same for "a" and "A", so a capital needs Shift as well: "Ab" becomes
        // "Shift+A" and "b". This suits letters and digits, whose keysym name is the character
        // itself; a space is named "space" and would fail in Press.
        Press(c >= 'A' && c <= 'Z' ? "Shift+" + name : name);
    }
}

void DesktopSession::Click(Point root)
{
    // A button event carries no position, so the pointer has to move first. The point is in pixels
    // of the whole screen, not of the call's window.
    XTestFakeMotionEvent(display_, DefaultScreen(display_), root.x, root.y, CurrentTime);
    XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
    XSync(display_, False);
}

}  // namespace scholing::test
