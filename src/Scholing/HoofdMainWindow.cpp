#include "Scholing/HoofdMainWindow.h"

#include <string>

#include "DataModule/TDataModule1.h"
#include "Hoofd/TFrm_Hoofd.h"
#include "Scholing/LibraryPlatform.h"
#include "environment/SettingsStore.h"
#include "environment/Shell.h"
#include "forms/Application.h"
#include "forms/Backend.h"
#include "forms/Playback.h"
#include "forms/Transcript.h"

namespace scholing {

HoofdMainWindow::HoofdMainWindow(std::unique_ptr<Backend> backend, std::unique_ptr<SettingsStore> settings,
                                 std::unique_ptr<Shell> shell, HoofdSurroundings::ResourceReader resources)
    : backend_(std::move(backend)),
      settings_(std::move(settings)),
      shell_(std::move(shell)),
      surroundings_{*settings_, *shell_, std::move(resources)},
      application_(std::make_unique<Application>(*backend_)),
      dataModule_(std::make_unique<TDataModule1>(*application_, session_))
{
}

HoofdMainWindow::~HoofdMainWindow() = default;

void HoofdMainWindow::CreateMainWindow()
{
    application_->ReadAutomationSettings();
    session_.SetAliasFile(AliasFileSetting());
    window_ = std::make_unique<TFrm_Hoofd>(*application_, *dataModule_, surroundings_);
    window_->SetCallValues(previousCall_);
    window_->Created();
}

void HoofdMainWindow::ShowMainWindowModal(const CallValues& call)
{
    previousCall_ = call;
    if (call.aangeverNr < 0 || call.aangeverNr > 9) {
        application_->Show("Aangevernummer " + std::to_string(call.aangeverNr) +
                               " is ongeldig: verwacht wordt 1 (belastingplichtige) of 2 (partner). "
                               "Er is niets gewijzigd.",
                           MessageIcon::Error, MessageButtons::Ok);
    } else {
        window_->SetCallValues(call);
        window_->ShowModal();
    }
    // The call's automation ends with it: the host may read or remove the files at once.
    application_->SetPlayback(nullptr);
    application_->SetTranscript(nullptr);
    // Nothing reads the window of an earlier call; its data-aware controls must not hear
    // the next call's tables.
    window_.reset();
}

}  // namespace scholing
