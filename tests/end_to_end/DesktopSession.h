#pragma once
// A desktop of the test's own for whole calls on a real X server: Xvfb of a given size, and
// on request a session bus with the accessibility bus on it, a window manager (openbox) and a
// screen reader's helpers; the call itself through scholing-host in the background, driven by
// real keys and clicks through XTest. Every process it starts is stopped by its id when the
// session ends; one that cannot start fails the test.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "end_to_end/HostSession.h"
#include "forms/Geometry.h"

struct _XDisplay;

namespace scholing::test {

class DesktopSession {
public:
    explicit DesktopSession(Size screen = {1024, 768});
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // A session bus of its own with the accessibility bus launched on it, as a desktop has.
    void StartAccessibilityBus();
    void StartWindowManager();
    // Starts a program in the background; it is stopped (TERM, then KILL) when the session ends.
    pid_t Start(const std::vector<std::string>& command, const std::string& log = "/dev/null");
    // Stops one program now: TERM, then KILL once grace has passed.
    void Stop(pid_t process, std::chrono::milliseconds grace = std::chrono::milliseconds(500));

    // A call of taxpayer 2 of a fresh sample household (no partner; lines of 750 and 1,200)
    // with real input, in place of the call before; returns once its window shows.
    void StartCall();
    // Waits for the call to return; its exit code, or -1 when it has not within the time.
    int WaitForCall(std::chrono::milliseconds time);
    const std::string& Directory() const { return household_->Directory(); }
    // The call's window, once it shows.
    unsigned long CallWindow() const { return window_; }

    // Real input, taken by the server before these return.
    void Press(const std::string& key);  // "Tab", "Shift+Tab", "Alt+F4", "a"
    void Type(const std::string& text);
    void Click(Point root);

    _XDisplay* XDisplay() const { return display_; }
    Size Screen() const { return screen_; }

private:
    Size screen_;
    std::unique_ptr<HostSession> household_;
    _XDisplay* display_ = nullptr;
    std::vector<pid_t> started_;
    pid_t call_ = 0;
    unsigned long window_ = 0;
};

// Runs until done says so or the time is up; true when done said so.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds time,
               const std::function<void()>& meanwhile = {});

}  // namespace scholing::test
