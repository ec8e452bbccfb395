/*
 * Turns one host call into two steps on the main window service: create with a fresh environment
 * snapshot, then show modally with the call's values. The shared instance is built on first use
 * and keeps its backend for later calls.
 */
#include "Scholing/ScholingLibrary.h"

#include "Scholing/HoofdMainWindow.h"
#include "Scholing/LibraryPlatform.h"
#include "environment/SettingsStore.h"
#include "environment/Shell.h"
#include "forms/Backend.h"

namespace scholing {

ScholingLibrary::ScholingLibrary(std::unique_ptr<MainWindowService> mainWindow) : mainWindow_(std::move(mainWindow))
{
}

void ScholingLibrary::Call(std::int32_t aangeverNr, std::int32_t belastingplichtigeId,
                           std::uintptr_t hostWindowHandle, HostPlacement placement, std::int32_t& result)
{
    // The window's creation steps still see the previous call's values.
    if (mainWindow_) mainWindow_->CreateMainWindow(ReadEnvironment());

    // Only left and top of the placement are carried on.
    const CallValues call{aangeverNr, belastingplichtigeId, hostWindowHandle, placement.left, placement.top};
    if (mainWindow_) mainWindow_->ShowMainWindowModal(call);

    // Written after the modal window has closed, and also when there is no window service; an
    // exception from either step leaves result untouched.
    result = call.aangeverNr;
}

ScholingLibrary& TheLibrary()
{
    static ScholingLibrary library(std::make_unique<HoofdMainWindow>(
        MakeLibraryBackend(ReadEnvironment()), MakeLibrarySettingsStore, MakeLibraryShell(), ReadLibraryResource));
    return library;
}

}  // namespace scholing
