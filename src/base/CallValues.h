#pragma once
// The values one host call hands over. The entry point makes them when the call starts and
// gives them to what needs them; nothing changes them during the call.

#include <cstdint>

namespace scholing {

struct CallValues {
    std::int32_t aangeverNr = 0;            // the declarant (Declarant.h)
    std::int32_t belastingplichtigeId = 0;  // ID of the taxpayer's row in Belplichtige.db
    std::uintptr_t hostWindowHandle = 0;    // hidden while the window is shown
    std::int32_t pinnedLeft = 0;            // the window is held at this position
    std::int32_t pinnedTop = 0;
};

}  // namespace scholing
