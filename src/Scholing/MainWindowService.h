#pragma once

#include "base/CallValues.h"
#include "base/Environment.h"

namespace scholing {

// What a call needs of the main window.
class MainWindowService {
public:
    virtual ~MainWindowService() = default;
    // A new window object, its creation steps run, becomes the current window; environment is
    // as the call found it.
    virtual void CreateMainWindow(const Environment& environment) = 0;
    // Shows the current window modally for this call and returns once it has closed.
    virtual void ShowMainWindowModal(const CallValues& call) = 0;
};

}  // namespace scholing
