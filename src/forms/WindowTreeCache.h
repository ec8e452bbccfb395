#pragma once
// What the window's tree (WindowTree.h) read from each control, kept until the control
// changes. A control marks itself changed whenever it asks to be painted again, and with it
// everything on it; a control that did not change, where it lies as it did and on the colours
// it had, is described as it was, without painting it again.

#include <optional>
#include <string>
#include <unordered_map>

#include "forms/NodeBuilder.h"
#include "forms/WindowNode.h"

namespace scholing {

class Control;

class WindowTreeCache {
public:
    // Where a control was described: what of it showed, where its coordinates started, its
    // parent's client area and origin, and its parent's colours.
    struct Place {
        Rect visible;
        Point origin;
        Rect parentClient;
        Point parentOrigin;
        Color parentBackground;
        Color parentForeground;

        bool operator==(const Place&) const = default;
    };
    // A control's node without its children, and the label it gave itself.
    struct Description {
        Place place;
        WindowNode node;
        std::optional<std::string> label;
    };

    // The control and everything on it changed, or went.
    void Changed(const Control& control);
    void AllChanged() { descriptions_.clear(); }

    // The description kept for control at place; null when there is none.
    const Description* Find(const Control& control, const Place& place) const;
    void Keep(const Control& control, Description description);

private:
    std::unordered_map<const Control*, Description> descriptions_;
};

}  // namespace scholing
