#pragma once
// The process's side of AT-SPI, through ATK and its bridge: the application object that the
// accessibility bus sees, whose children are our shown windows, and the GLib main context the
// bridge talks D-Bus on, served from the X event loop.
//
// ATK has one root per process (its AtkUtil class is global), so this is one per process too,
// joined by every backend and kept for the life of the process, as the bridge cannot be taken
// down and brought up again. It is only brought up where an accessibility bus is running: a
// desktop or test without one gets no D-Bus traffic, no delay and no message.

#include <poll.h>

#include <vector>

#include "base/Environment.h"

struct _AtkObject;
struct _XDisplay;

namespace scholing {

class AtkApplication {
public:
    // The application, brought up on first use when an accessibility bus for this display is
    // running (AT_SPI_BUS_ADDRESS, the display's announcement, or the bus's name on the session
    // bus DBUS_SESSION_BUS_ADDRESS names) and no other toolkit of the process serves ATK
    // already; null otherwise.
    static AtkApplication* Join(_XDisplay* display, const Environment& environment);

    // A window's object as a child of the application while it shows.
    void AddWindow(_AtkObject* window);
    void RemoveWindow(_AtkObject* window);
    _AtkObject* Root() const { return root_; }

    // The main context's descriptors to wait on beside the X connection, and how long to wait
    // at most (-1: no limit); Dispatch then runs what became ready. DispatchPending runs what
    // is ready now, without waiting.
    void Prepare(std::vector<pollfd>& fds, int& timeout);
    void Dispatch(const std::vector<pollfd>& fds);
    void DispatchPending();

private:
    AtkApplication();

    _AtkObject* root_;
    std::vector<_AtkObject*> windows_;
    std::size_t firstFd_ = 0;  // where the context's descriptors start in Prepare's list
    int priority_ = 0;
    bool prepared_ = false;
};

}  // namespace scholing
