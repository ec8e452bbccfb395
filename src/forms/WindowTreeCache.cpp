/*
 * Keeps the latest description of each control under the control's address and returns it only for
 * an equal place. As the address is the key, Changed must also be called for a control that goes
 * away.
 */
#include "forms/WindowTreeCache.h"

#include "forms/Control.h"

namespace scholing {

void WindowTreeCache::Changed(const Control& control)
{
    // With nothing kept, the walk over the children is spared.
    if (descriptions_.empty()) return;
    descriptions_.erase(&control);
    for (const Control* child : control.Children()) Changed(*child);
}

const WindowTreeCache::Description* WindowTreeCache::Find(const Control& control, const Place& place) const
{
    const auto found = descriptions_.find(&control);
    return found != descriptions_.end() && found->second.place == place ? &found->second : nullptr;
}

void WindowTreeCache::Keep(const Control& control, Description description)
{
    descriptions_.insert_or_assign(&control, std::move(description));
}

}  // namespace scholing
