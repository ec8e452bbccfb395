#include "Scholing/LibraryPlatform.h"

#include <cstdio>
#include <cstdlib>

#include "environment/SettingsStore.h"
#include "environment/Shell.h"
#include "forms/Backend.h"
#include "tablestore/AliasRegistry.h"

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

std::optional<Size> ScreenSizeSetting()
{
    const char* text = std::getenv("SCHOLING_SCREEN");
    if (!text) return std::nullopt;
    int width = 0;
    int height = 0;
    char x = 0;
    char rest = 0;
    // "1280x1024"; anything else is no setting.
    if (std::sscanf(text, "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x') return std::nullopt;
    if (width < 1 || height < 1 || width > 32767 || height > 32767) return std::nullopt;
    return Size{width, height};
}

std::string AliasFileSetting()
{
    const auto value = [](const char* name) {
        const char* text = std::getenv(name);
        return std::string(text ? text : "");
    };
    return AliasFilePath({value("SCHOLING_ALIASES"), value("APPDATA"), value("XDG_CONFIG_HOME"), value("HOME")});
}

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
    const std::optional<Size> screen = ScreenSizeSetting();
    if (auto backend = MakeX11Backend(screen)) return backend;
    // Without a window system the library paints into memory; cairo draws the text, so
    // screenshots read as the window would.
    return std::make_unique<HeadlessBackend>(screen.value_or(Size{1024, 768}), CairoSurface::Create);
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
