#pragma once
// The library as the host sees it: start-up when it is loaded, one call at a time, unload.

#include <cstdint>
#include <memory>

#include "Scholing/HostPlacement.h"
#include "Scholing/MainWindowService.h"

namespace scholing {

class ScholingLibrary {
public:
    explicit ScholingLibrary(std::unique_ptr<MainWindowService> mainWindow);

    // One host call: create the window, make the call values, show the window modally for
    // them, hand back the declarant in result.
    void Call(std::int32_t aangeverNr, std::int32_t belastingplichtigeId, std::uintptr_t hostWindowHandle,
              HostPlacement placement, std::int32_t& result);

private:
    std::unique_ptr<MainWindowService> mainWindow_;  // null: calls without a window
};

// The library-wide instance with the main window on this platform, started on first use.
ScholingLibrary& TheLibrary();

}  // namespace scholing
