#pragma once

namespace scholing {

// What a call needs of the main window.
class MainWindowService {
public:
    virtual ~MainWindowService() = default;
    // A new window object, its creation steps run, becomes the current window.
    virtual void CreateMainWindow() = 0;
    // Shows the current window modally and returns once it has closed.
    virtual void ShowMainWindowModal() = 0;
};

}  // namespace scholing
