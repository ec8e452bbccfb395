#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace scholing {

class SettingsStore;
class Shell;

// What the main window takes from the platform; the entry point wires the real ones in.
struct HoofdSurroundings {
    const SettingsStore& settings;  // the host product's window settings
    Shell& shell;                   // the help file and the calculators
    // The raw-data resource of that name that the library carries; empty when it has none.
    using ResourceReader = std::function<std::vector<std::uint8_t>(const std::string& name)>;
    ResourceReader rawResource;
};

}  // namespace scholing
