#pragma once
// A window's tree of nodes (forms/WindowNode.h) served over AT-SPI through ATK: one AtkObject
// per node (AtkNode.h), made when first asked for and kept by the node's id for as long as
// the node is there, under the application's object (AtkApplication.h) while the window shows.
// Every call reads the tree as it stands.
//
// Changes are found by comparing the tree after each painting with the one told last, as the
// Windows side does, and told as ATK signals, which the bridge sends as AT-SPI events: children
// that came and went, names, values (as text changes for edits and cells), states, selections
// and the focus; the window's showing and activation as window events.

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "forms/WindowTree.h"
#include "platform/x11/AtkNode.h"

namespace scholing {

class AtkApplication;

class X11Accessible final : private AtkNodeSource {
public:
    // describe gives the window's tree as it stands; surface where the window's surface lies
    // on the screen; act runs a node's action later, from the window's own loop.
    X11Accessible(AtkApplication& application, std::function<WindowNode()> describe, std::function<Rect()> surface,
                  std::function<void(int)> act);
    X11Accessible(const X11Accessible&) = delete;
    X11Accessible& operator=(const X11Accessible&) = delete;
    ~X11Accessible();

    void Shown(bool shown);
    void Activated(bool active);
    // Something was painted: tells the changes since the last look.
    void Painted();
    // The tree may have changed without a painting yet.
    void Stale() { current_.reset(); }

private:
    const WindowNode& Tree();
    void Forget(int id);
    void TellChildren(const WindowNode& before, const WindowNode& after, const std::set<int>& renewed, bool added);
    void TellChange(const WindowNode& before, const WindowNode& after, const NodeChange& change);

    // AtkNodeSource
    const WindowNode* Node(int id) override;
    const WindowNode* ParentOf(int id) override;
    _AtkObject* ObjectOf(int id) override;
    _AtkObject* Application() override;
    Rect OnScreen(const WindowNode& node) override;
    bool WindowActive() const override { return active_; }
    bool WindowShown() const override { return shown_; }
    void Act(int id) override { act_(id); }

    AtkApplication& application_;
    std::function<WindowNode()> describe_;
    std::function<Rect()> surface_;
    std::function<void(int)> act_;
    std::map<int, _AtkObject*> objects_;  // one reference each
    // Shared, so the tree a listener reads while it is told stays whole whatever it does.
    std::shared_ptr<const WindowNode> Current();

    std::shared_ptr<const WindowNode> current_;
    std::shared_ptr<const WindowNode> told_;  // the tree the last signals describe
    bool shown_ = false;
    bool active_ = false;
};

}  // namespace scholing
