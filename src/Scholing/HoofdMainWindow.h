#pragma once
// The main window of each call: the library-wide application object and data module, and a
// new Frm_Hoofd per call, released when its call ends.

#include <memory>

#include "Hoofd/HoofdSurroundings.h"
#include "Scholing/MainWindowService.h"

namespace scholing {

class Application;
class Backend;
class SettingsStore;
class TDataModule1;
class TFrm_Hoofd;

class HoofdMainWindow final : public MainWindowService {
public:
    HoofdMainWindow(std::unique_ptr<Backend> backend, std::unique_ptr<SettingsStore> settings,
                    HoofdSurroundings::ResourceReader resources);
    ~HoofdMainWindow() override;

    // Reads the call's automation settings, then builds the window and runs its creation.
    void CreateMainWindow() override;
    void ShowMainWindowModal() override;

    Application& GetApplication() const { return *application_; }
    TDataModule1& DataModule() const { return *dataModule_; }
    // Null between calls.
    TFrm_Hoofd* Window() const { return window_.get(); }

private:
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<SettingsStore> settings_;
    HoofdSurroundings surroundings_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<TDataModule1> dataModule_;
    std::unique_ptr<TFrm_Hoofd> window_;
};

}  // namespace scholing
