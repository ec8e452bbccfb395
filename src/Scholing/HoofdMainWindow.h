#pragma once
// The main window of each call, and what lives as long as the library: the application object,
// the engine session with its format settings, and the data module with its totals flag. A new
// Frm_Hoofd per call, released when its call ends.

#include <functional>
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
    // The settings store of each call, as its environment names it.
    using SettingsFactory = std::function<std::unique_ptr<SettingsStore>(const Environment&)>;

    HoofdMainWindow(std::unique_ptr<Backend> backend, SettingsFactory settings, std::unique_ptr<Shell> shell,
                    HoofdSurroundings::ResourceReader resources);
    ~HoofdMainWindow() override;

    // Takes the call's automation and settings from its environment, then builds the window
    // and runs its creation with the previous call's values.
    void CreateMainWindow(const Environment& environment) override;
    // A declarant number the one-character AANGEVER field cannot hold is refused with a
    // message before the window shows (Declarant.h).
    void ShowMainWindowModal(const CallValues& call) override;

    Application& GetApplication() const { return *application_; }
    TDataModule1& DataModule() const { return *dataModule_; }
    // Null between calls.
    TFrm_Hoofd* Window() const { return window_.get(); }

private:
    std::unique_ptr<Backend> backend_;
    SettingsFactory makeSettings_;
    std::unique_ptr<SettingsStore> settings_;  // the current call's
    std::unique_ptr<Shell> shell_;
    HoofdSurroundings::ResourceReader resources_;
    std::unique_ptr<Application> application_;
    Session session_;
    std::unique_ptr<TDataModule1> dataModule_;
    std::unique_ptr<TFrm_Hoofd> window_;
    CallValues previousCall_;  // zero before the first call
};

}  // namespace scholing
