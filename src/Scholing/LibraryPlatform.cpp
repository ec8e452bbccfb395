#include "Scholing/LibraryPlatform.h"

#include "environment/SettingsStore.h"
#include "environment/Shell.h"
#include "forms/Backend.h"

#ifdef _WIN32
#include "platform/win32/Win32BackendFactory.h"
#include "platform/win32/Win32LibraryResource.h"
#include "platform/win32/Win32SettingsStore.h"
#include "platform/win32/Win32Shell.h"
#else
#include "Scholing/EmbeddedResources.h"
#include "platform/cairo/CairoSurface.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/posix/PosixSettingsStore.h"
#include "platform/posix/PosixShell.h"
#include "platform/x11/X11BackendFactory.h"
#endif

namespace scholing {

#ifdef _WIN32

std::unique_ptr<Backend> MakeLibraryBackend()
{
    return MakeWin32Backend();
}

std::unique_ptr<SettingsStore> MakeLibrarySettingsStore()
{
    return std::make_unique<Win32SettingsStore>();
}

std::unique_ptr<Shell> MakeLibraryShell()
{
    return std::make_unique<Win32Shell>();
}

std::vector<std::uint8_t> ReadLibraryResource(const std::string& name)
{
    return ReadWin32LibraryResource(name);
}

#else

std::unique_ptr<Backend> MakeLibraryBackend()
{
    if (auto backend = MakeX11Backend()) return backend;
    // Without a window system the library paints into memory; cairo draws the text, so
    // screenshots read as the window would.
    return std::make_unique<HeadlessBackend>(Size{1024, 768}, CairoSurface::Create);
}

std::unique_ptr<SettingsStore> MakeLibrarySettingsStore()
{
    return std::make_unique<PosixSettingsStore>();
}

std::unique_ptr<Shell> MakeLibraryShell()
{
    return std::make_unique<PosixShell>();
}

std::vector<std::uint8_t> ReadLibraryResource(const std::string& name)
{
    return ReadEmbeddedResource(name);
}

#endif

}  // namespace scholing
