#pragma once
// The platform a call runs on: real windows on Windows, an X11 window elsewhere when DISPLAY
// names a server that opens, else the headless backend; the host product's settings store, the
// system's shell, and the library's raw-data resources.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Environment.h"
#include "forms/Geometry.h"

namespace scholing {

class Backend;
class SettingsStore;
class Shell;

// The environment variables the library reads, as they are now: once when the library
// starts, for its backend, and once when a call starts, for the call's files.
Environment ReadEnvironment();
// SCHOLING_SCREEN ("1280x1024"): the screen size the window opens on where the platform lets a
// tester choose it (the headless and the X11 backends); nothing when unset or unreadable.
std::optional<Size> ScreenSizeSetting(const Environment& environment);
// SCHOLING_ALIASES, else the per-user default: the alias file the call's tables are found by.
std::string AliasFileSetting(const Environment& environment);
std::unique_ptr<Backend> MakeLibraryBackend(const Environment& environment);
// The host product's settings as a call finds them.
std::unique_ptr<SettingsStore> MakeLibrarySettingsStore(const Environment& environment);
std::unique_ptr<Shell> MakeLibraryShell();
// The raw-data resource of that name the library carries; empty when it has none.
std::vector<std::uint8_t> ReadLibraryResource(const std::string& name);

}  // namespace scholing
