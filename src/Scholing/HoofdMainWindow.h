#pragma once
// The main window of each call, and what lives as long as the library: the application object,
// the engine session with its format settings, and the data module with its totals flag. A new
// Frm_Hoofd per call, released when its call ends.

#include <memory>

#include "Hoofd/HoofdSurroundings.h"
#include "Scholing/MainWindowService.h"
#include "tablestore/Session.h"

namespace scholing {

class Application;
class Backend;
class SettingsStore;
class Shell;
class TDataModule1;
class TFrm_Hoofd;

class HoofdMainWindow final : public MainWindowService {
public:
    HoofdMainWindow(std::unique_ptr<Backend> backend, std::unique_ptr<SettingsStore> settings,
                    std::unique_ptr<Shell> shell, HoofdSurroundings::ResourceReader resources);
    ~HoofdMainWindow() override;

    // Reads the call's automation settings, then builds the window and runs its creation with
    // the previous call's values.
    void CreateMainWindow() override;
    // A declarant number the one-character AANGEVER field cannot hold is refused with a
    // message before the window shows: no post of the call could ever be stored.
    void ShowMainWindowModal(const CallValues& call) override;

    Application& GetApplication() const { return *application_; }
    TDataModule1& DataModule() const { return *dataModule_; }
    // Null between calls.
    TFrm_Hoofd* Window() const { return window_.get(); }

private:
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Shell> shell_;
    HoofdSurroundings surroundings_;
    std::unique_ptr<Application> application_;
    Session session_;
    std::unique_ptr<TDataModule1> dataModule_;
    std::unique_ptr<TFrm_Hoofd> window_;
    CallValues previousCall_;  // zero before the first call
};

}  // namespace scholing
