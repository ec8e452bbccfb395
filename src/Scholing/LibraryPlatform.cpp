/*
 * Takes a snapshot of a fixed list of environment variables and derives from it what a call runs
 * on: screen size, alias file, backend and settings store. The four Make and Read functions exist
 * twice, one set for Windows and one for other systems, under the same signatures, so callers need
 * no platform test. Outside Windows the choice of backend falls through from X11 to the headless
 * one.
 */
#include "Scholing/LibraryPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <map>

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

Environment ReadEnvironment()
{
    Environment::Values values;
    // A variable missing from this list stays invisible to everything that is handed the
    // Environment, so a newly read variable has to be added here too.
    for (const char* name : {"SCHOLING_PLAYBACK", "SCHOLING_TRANSCRIPT", "SCHOLING_SCREEN", "SCHOLING_SETTINGS",
                             "SCHOLING_ALIASES", "APPDATA", "XDG_CONFIG_HOME", "HOME", "DISPLAY",
                             "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"})
        if (const char* value = std::getenv(name)) values.emplace(name, value);
    // An unset variable has no entry, while one set to empty text keeps an entry: Find tells the
    // two apart, Value does not.
    return Environment(std::move(values));
}

std::optional<Size> ScreenSizeSetting(const Environment& environment)
{
    const std::string* setting = environment.Find("SCHOLING_SCREEN");
    if (!setting) return std::nullopt;
    const char* text = setting->c_str();
    int width = 0;
    int height = 0;
    char x = 0;
    // Catches trailing text: "1280x1024" fills three conversions, "1280x1024a" fills this one as
    // well and gives four, "1280" gives one. Only exactly three passes.
    char rest = 0;
    // "1280x1024"; anything else is no setting.
    if (std::sscanf(text, "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x') return std::nullopt;
    // Signs and zeros get through the scan, so "0x600" (read as 0, x, 600) and "1280x-5" are
    // turned down here.
    if (width < 1 || height < 1 || width > 32767 || height > 32767) return std::nullopt;
    return Size{width, height};
}

std::string AliasFileSetting(const Environment& environment)
{
    // The four values go by position. Value gives empty text for an unset variable, so unset and
    // empty look the same from here on.
    return AliasFilePath({environment.Value("SCHOLING_ALIASES"), environment.Value("APPDATA"),
                          environment.Value("XDG_CONFIG_HOME"), environment.Value("HOME")});
}

#ifdef _WIN32

// The environment goes unread here, so SCHOLING_SCREEN has no effect on this backend.
std::unique_ptr<Backend> MakeLibraryBackend(const Environment&)
{
    return MakeWin32Backend();
}

std::unique_ptr<SettingsStore> MakeLibrarySettingsStore(const Environment&)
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

std::unique_ptr<Backend> MakeLibraryBackend(const Environment& environment)
{
    // Kept optional for X11, so that no setting stays distinct from a chosen size; the headless
    // backend needs a definite size and takes 1024 by 768 instead.
    const std::optional<Size> screen = ScreenSizeSetting(environment);
    if (auto backend = MakeX11Backend(environment, screen)) return backend;
    // Without a window system the library paints into memory; cairo draws the text, so
    // screenshots read as the window would.
    return std::make_unique<HeadlessBackend>(screen.value_or(Size{1024, 768}), CairoSurface::Create);
}

std::unique_ptr<SettingsStore> MakeLibrarySettingsStore(const Environment& environment)
{
    // The path comes from the snapshot passed in, so a call made with a changed environment can
    // use another settings file.
    return std::make_unique<PosixSettingsStore>(PosixSettingsStore::FilePath(environment));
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
