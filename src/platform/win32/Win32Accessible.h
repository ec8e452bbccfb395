#pragma once
// A window's tree of nodes (forms/WindowNode.h) served to Microsoft Active Accessibility:
// WM_GETOBJECT for the client area answers with an IAccessible of the tree's root, whose
// children are the nodes' objects. A form's tree comes from the toolkit, a message box's from
// the system's box. Every call reads the tree as it stands; a node is known by its id, so an
// object stays valid while its control lives and answers "not connected" after.
//
// Changes are found by comparing the tree after each painting with the one before and told
// through NotifyWinEvent, with the node's id (plus ChildIdBase) as the child id that
// get_accChild of the window's object resolves again.
//
// The objects live in the window's thread, a single-threaded apartment this class enters; on a
// thread that is in the multithreaded one, calls would come from other threads, so the window
// then gives no tree of its own.

#include <functional>
#include <memory>
#include <optional>

#include "forms/WindowNode.h"
#include "platform/win32/Win32Api.h"

namespace scholing {

class Win32Accessible {
public:
    // Child ids of nodes start here; below it a child id counts an object's children from 1.
    static constexpr LONG ChildIdBase = 1 << 24;
    // Posted to the window with a node id: its default action, run once the caller has returned.
    static constexpr UINT DefaultActionMessage = WM_APP + 1;

    // describe gives the window's tree as it stands now.
    Win32Accessible(HWND window, std::function<WindowNode()> describe);
    Win32Accessible(const Win32Accessible&) = delete;
    Win32Accessible& operator=(const Win32Accessible&) = delete;
    ~Win32Accessible();

    // The answer to WM_GETOBJECT; nullopt leaves it to the system.
    std::optional<LRESULT> Answer(WPARAM wParam, LPARAM lParam) noexcept;
    // Something was painted: tells the changes since the last look, when anyone is listening.
    void Painted() noexcept;
    // The tree may have changed without a painting yet.
    void Stale() noexcept { current_.reset(); }

    // For the objects: the tree as it stands and its window.
    const WindowNode& Tree();
    HWND Window() const { return window_; }
    // Where the form's client coordinates start on the screen.
    POINT ClientOrigin() const;

    struct Link;

private:
    HWND window_;
    std::function<WindowNode()> describe_;
    std::shared_ptr<Link> link_;  // what the objects reach this by; cut when the window goes
    bool apartment_ = false;      // entered by this object, to be left again
    bool asked_ = false;          // a client has taken the tree
    // Shared, so the tree a hook reads while it is told stays whole whatever the hook does.
    std::shared_ptr<const WindowNode> Current();

    std::shared_ptr<const WindowNode> current_;
    std::shared_ptr<const WindowNode> told_;  // the tree the last events describe
};

}  // namespace scholing
