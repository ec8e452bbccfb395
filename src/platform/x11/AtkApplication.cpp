/*
 * Presents the program's windows to assistive technology through ATK and lets GLib's default main
 * context share a poll loop run by the caller. Join makes the one application object when an
 * accessibility bus is found; AddWindow and RemoveWindow then keep the list that ATK's callbacks
 * read. In a turn of the loop, Prepare adds GLib's descriptors and may shorten the timeout, the
 * caller polls, and Dispatch hands the results back. Dispatch must follow Prepare, because the
 * context stays acquired between them.
 */
#include "platform/x11/AtkApplication.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <X11/Xlib.h>
#include <atk-bridge.h>
#include <atk/atk.h>
#include <dbus/dbus.h>
#include <glib.h>

namespace scholing {

namespace {

// ATK calls plain functions without a pointer to our object, so they reach it through these two.
// Both are null until the constructor has run.
AtkObject* applicationRoot = nullptr;
const std::vector<AtkObject*>* shownWindows = nullptr;

AtkObject* ApplicationRoot()
{
    return applicationRoot;
}

gint WindowCount(AtkObject*)
{
    return shownWindows ? static_cast<gint>(shownWindows->size()) : 0;
}

// The caller receives a reference of its own and must release it; an index outside the list gives
// null.
AtkObject* RefWindow(AtkObject*, gint index)
{
    if (!shownWindows || index < 0 || index >= static_cast<gint>(shownWindows->size())) return nullptr;
    return ATK_OBJECT(g_object_ref((*shownWindows)[static_cast<std::size_t>(index)]));
}

void ApplicationClassInit(gpointer klass, gpointer)
{
    ATK_OBJECT_CLASS(klass)->get_n_children = WindowCount;
    ATK_OBJECT_CLASS(klass)->ref_child = RefWindow;
}

// The application's object: its children are the windows that show.
GType ApplicationType()
{
    GTypeInfo info{};
    info.class_size = sizeof(AtkObjectClass);
    info.class_init = ApplicationClassInit;
    info.instance_size = sizeof(AtkObject);
    // GLib refuses a second registration of the same name. This runs once, because Join makes at
    // most one object.
    return g_type_register_static(ATK_TYPE_OBJECT, "ScholingApplication", &info, GTypeFlags(0));
}

const gchar* ToolkitName()
{
    return "Scholing";
}

const gchar* ToolkitVersion()
{
    return "1.0";
}

// The launcher of the accessibility bus announces it on the root window of the display it
// serves.
bool AnnouncedOnDisplay(Display* display)
{
    // With True the atom is only looked up, not created: None means that no client has ever used
    // the name.
    const Atom property = XInternAtom(display, "AT_SPI_BUS", True);
    if (property == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Only the presence of data counts here; the address itself is not used.
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False,
                                          AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
                       data && count > 0;
    if (data) XFree(data);
    return found;
}

// Asked without starting it: the session bus would launch the accessibility bus on demand.
bool RunningOnSessionBus(const std::string& address)
{
    if (address.empty()) return false;
    DBusError error;
    dbus_error_init(&error);
    // A private connection can be closed here without cutting off other users of a shared one.
    // libdbus requires that close before the last reference goes.
    DBusConnection* session = dbus_connection_open_private(address.c_str(), &error);
    bool running = false;
    if (session) {
        dbus_connection_set_exit_on_disconnect(session, FALSE);
        if (dbus_bus_register(session, &error)) running = dbus_bus_name_has_owner(session, "org.a11y.Bus", &error);
        dbus_connection_close(session);
        dbus_connection_unref(session);
    }
    dbus_error_free(&error);
    return running;
}

bool BusRunning(Display* display, const Environment& environment)
{
    // The cheap checks come first; the session bus, which takes a new connection and waiting for
    // replies, is asked last.
    return !environment.Value("AT_SPI_BUS_ADDRESS").empty() || AnnouncedOnDisplay(display) ||
           RunningOnSessionBus(environment.Value("DBUS_SESSION_BUS_ADDRESS"));
}

}  // namespace

AtkApplication* AtkApplication::Join(Display* display, const Environment& environment)
{
    static AtkApplication* application = nullptr;  // kept once made: ATK holds its root
    static bool serving = false;
    static bool refused = false;
    // While no bus runs neither flag is set, so a later call looks again. Once one is set the
    // answer is final.
    if (serving || refused || !BusRunning(display, environment)) return serving ? application : nullptr;
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    // A toolkit of the host's that serves ATK already owns the root.
    if (util->get_root) {
        refused = true;
        return nullptr;
    }
    util->get_root = ApplicationRoot;
    util->get_toolkit_name = ToolkitName;
    util->get_toolkit_version = ToolkitVersion;
    // The bridge listens to the window signals only of an interface that is there.
    g_type_ensure(ATK_TYPE_WINDOW);
    // The bridge asks for the root while it starts, so the hooks and this object must be in place
    // before it.
    application = new AtkApplication();
    serving = atk_bridge_adaptor_init(nullptr, nullptr) == 0;
    refused = !serving;
    return serving ? application : nullptr;
}

AtkApplication::AtkApplication() : root_(ATK_OBJECT(g_object_new(ApplicationType(), nullptr)))
{
    shownWindows = &windows_;
    atk_object_set_role(root_, ATK_ROLE_APPLICATION);
    atk_object_set_name(root_, g_get_prgname() ? g_get_prgname() : "Scholing");
    applicationRoot = root_;
}

// Adding a window twice has no effect. The list takes no reference, so a window must be removed
// before its object is destroyed.
void AtkApplication::AddWindow(AtkObject* window)
{
    if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) return;
    windows_.push_back(window);
    atk_object_set_parent(window, root_);
    g_signal_emit_by_name(root_, "children-changed::add", static_cast<guint>(windows_.size() - 1), window);
}

void AtkApplication::RemoveWindow(AtkObject* window)
{
    const auto found = std::find(windows_.begin(), windows_.end(), window);
    if (found == windows_.end()) return;
    // The position is taken before erase makes the iterator invalid; the signal then reports the
    // old position, with the list already shortened.
    const auto index = static_cast<guint>(found - windows_.begin());
    windows_.erase(found);
    g_signal_emit_by_name(root_, "children-changed::remove", index, window);
}

void AtkApplication::Prepare(std::vector<pollfd>& fds, int& timeout)
{
    GMainContext* context = g_main_context_default();
    // This fails when another thread owns the context; Dispatch then does nothing for this turn.
    prepared_ = g_main_context_acquire(context);
    if (!prepared_) return;
    // A source is ready already, so the poll must not wait.
    if (g_main_context_prepare(context, &priority_)) timeout = 0;
    firstFd_ = fds.size();
    std::vector<GPollFD> polled(8);
    int wanted = 0;
    int contextTimeout = -1;
    // The query returns how many descriptors it needs, even beyond the room given: with room for 8
    // and 11 wanted, the buffer grows to 11 and the query runs again.
    while ((wanted = g_main_context_query(context, priority_, &contextTimeout, polled.data(),
                                          static_cast<gint>(polled.size()))) > static_cast<int>(polled.size()))
        polled.resize(static_cast<std::size_t>(wanted));
    for (int i = 0; i < wanted; ++i)
        fds.push_back({polled[static_cast<std::size_t>(i)].fd, static_cast<short>(polled[static_cast<std::size_t>(i)].events), 0});
    // A negative timeout means no limit: -1 with 50 from GLib becomes 50, while 20 stays 20.
    if (contextTimeout >= 0 && (timeout < 0 || contextTimeout < timeout)) timeout = contextTimeout;
}

void AtkApplication::Dispatch(const std::vector<pollfd>& fds)
{
    if (!prepared_) return;
    prepared_ = false;
    GMainContext* context = g_main_context_default();
    std::vector<GPollFD> polled;
    // Everything from firstFd_ to the end is taken for GLib's, so the caller must not append
    // descriptors after Prepare or reorder them.
    for (std::size_t i = firstFd_; i < fds.size(); ++i)
        polled.push_back({fds[i].fd, static_cast<gushort>(fds[i].events), static_cast<gushort>(fds[i].revents)});
    if (g_main_context_check(context, priority_, polled.data(), static_cast<gint>(polled.size())))
        g_main_context_dispatch(context);
    // Pairs with the acquire in Prepare, whether or not anything was dispatched.
    g_main_context_release(context);
}

// Runs what is ready without blocking and stops at the first round that finds nothing to do.
void AtkApplication::DispatchPending()
{
    // Bounded: a source that is always ready must not keep the window from its own events.
    for (int round = 0; round < 64 && g_main_context_iteration(g_main_context_default(), FALSE); ++round) {
    }
}

}  // namespace scholing
