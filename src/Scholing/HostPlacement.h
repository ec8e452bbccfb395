#pragma once

#include <cstdint>

namespace scholing {

// The host's fourth argument, 16 bytes passed by address and copied on entry.
struct HostPlacement {
    std::int32_t left;    // becomes the pinned left
    std::int32_t top;     // becomes the pinned top
    std::int32_t unused3;
    std::int32_t unused4;
};
static_assert(sizeof(HostPlacement) == 16);

}  // namespace scholing
