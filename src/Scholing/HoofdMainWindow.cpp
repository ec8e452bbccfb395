#include "Scholing/HoofdMainWindow.h"

#include "DataModule/TDataModule1.h"
#include "Hoofd/TFrm_Hoofd.h"
#include "Scholing/LibraryPlatform.h"
#include "base/Declarant.h"
#include "environment/SettingsStore.h"
#include "environment/Shell.h"
#include "forms/Application.h"
#include "forms/Backend.h"
#include "forms/Playback.h"
#include "forms/Transcript.h"

namespace scholing {

HoofdMainWindow::HoofdMainWindow(std::unique_ptr<Backend> backend, SettingsFactory settings,
                                 std::unique_ptr<Shell> shell, HoofdSurroundings::ResourceReader resources)
    : backend_(std::move(backend)),
      makeSettings_(std::move(settings)),
      shell_(std::move(shell)),
      resources_(std::move(resources)),
      application_(std::make_unique<Application>(*backend_)),
      dataModule_(std::make_unique<TDataModule1>(*application_, session_))
{
}

HoofdMainWindow::~HoofdMainWindow() = default;

void HoofdMainWindow::CreateMainWindow(const Environment& environment)
{
    application_->StartAutomation(environment.Value("SCHOLING_PLAYBACK"), environment.Value("SCHOLING_TRANSCRIPT"));
    // The window that read the previous call's settings is gone before they go.
    window_.reset();
    settings_ = makeSettings_(environment);
    session_.SetAliasFile(AliasFileSetting(environment));
    window_ = std::make_unique<TFrm_Hoofd>(*application_, *dataModule_, HoofdSurroundings{*settings_, *shell_, resources_});
    window_->SetCallValues(previousCall_);
    window_->Created();
}

void HoofdMainWindow::ShowMainWindowModal(const CallValues& call)
{
    previousCall_ = call;
    if (!DeclarantFitsItsField(call.aangeverNr)) {
        application_->Show(DeclarantRefusal(call.aangeverNr), MessageIcon::Error, MessageButtons::Ok);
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
